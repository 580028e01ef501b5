// The desktop's Java side: addresses reach the desktop opener only with a
// safe scheme, mail and share pages are well-formed, dialogs and
// notifications report back, and the ads class never shows an identifier.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../jni/JavaTestSupport.h"
#include "bridges/Ads.h"
#include "bridges/Helper.h"
#include "bridges/SocialUtl.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Collects what the process writes to stdout and stderr (the VM's System.out
// and System.err included) between construction and finish().
class OutputCapture {
public:
    // Points descriptors 1 and 2 at the file, which also catches the VM's own writes, as these
    // bypass the C++ streams. Flushing first sends text already buffered to the old destination.
    explicit OutputCapture(const std::string& path) : path_(path) {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = dup(1);
        savedErr_ = dup(2);
        std::FILE* file = std::fopen(path.c_str(), "w");
        dup2(fileno(file), 1);
        dup2(fileno(file), 2);
        // Descriptors 1 and 2 keep the file open after this close. As copies of one descriptor
        // they share a write position, so stdout and stderr do not overwrite each other.
        std::fclose(file);
    }
    // The old destinations come back only here, so a capture needs exactly one finish() call, made
    // before the checks whose messages should reach the console. The flush comes first, or
    // buffered text would miss the file.
    std::string finish() {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(savedOut_, 1);
        dup2(savedErr_, 2);
        close(savedOut_);
        close(savedErr_);
        return readFile(path_);
    }

private:
    std::string path_;
    int savedOut_;
    int savedErr_;
};

// The VM is started once for the whole suite, because a process can hold only one. The opener's
// path is a system property given at that start, so the script has to exist beforehand and stays
// the same for all tests.
class DesktopJava : public ::testing::Test {
protected:
    // The opener is a script that writes down every address it is given.
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/toyphone-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        opened = dir + "/opened.txt";
        const std::string opener = dir + "/opener.sh";
        // Appending with >> lets separate runs of the script add a line each to the same file.
        // Quoting "$1" keeps an address with spaces or & in one piece.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened << "'\n";
        ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
        javatest::startJava(TOYPHONE_APP_JAR, {"-Dtoyphone.opener=" + opener});
    }

    static void TearDownTestSuite() { std::system(("rm -rf '" + dir + "'").c_str()); }

    void SetUp() override {
        env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // Drops the addresses of the test before, so that openedAddresses counts from zero.
        std::remove(opened.c_str());
    }

    // A Java exception left pending is blamed on the test that caused it, not on the next one to
    // use the VM.
    void TearDown() override { EXPECT_FALSE(env->ExceptionCheck()); }

    // The opener runs on its own; waits until it has written `count` lines.
    static std::vector<std::string> openedAddresses(size_t count) {
        // Rereads the whole file every 20 ms for up to 20 seconds. On a timeout it returns what is
        // there, so the caller's comparison fails and shows the lines that did arrive.
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            lines.clear();
            std::istringstream text(readFile(opened));
            for (std::string line; std::getline(text, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // The scripts run as separate processes and may finish in any order, so callers compare
        // against lists sorted by byte value.
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static std::string dir;
    static std::string opened;
    JNIEnv* env = nullptr;
};

std::string DesktopJava::dir;
std::string DesktopJava::opened;

TEST_F(DesktopJava, OnlyWebAndMailAddressesReachTheOpener) {
    const std::vector<std::string> allowed = {
        "https://example.org/apps?id=1&lang=ar",
        "http://example.org/",
        "mailto:kid@example.org",
        "HTTPS://EXAMPLE.ORG/CAPS",
    };
    // Besides foreign schemes, the list holds an empty text, a word that reads as a command
    // option, a relative path, and web addresses with a space in front or inside.
    const std::vector<std::string> refused = {
        "file:///etc/passwd", "javascript:alert(1)", "--help", "", " https://example.org/space",
        "ftp://example.org/", "intent://scan/#Intent;end", "relative/path", "https://exa mple.org/",
    };
    OutputCapture output(dir + "/out.txt");
    // The refused addresses go first. One wrongly let through thus has a head start and can show
    // up in the file while the allowed ones are awaited.
    for (const std::string& url : refused) vx::Helper::shared()->openUrl(url);
    for (const std::string& url : allowed) vx::Helper::shared()->openUrl(url);
    const std::string printed = output.finish();

    // Byte order puts capitals first, so the HTTPS address leads the expected list. It must also
    // arrive with its capitals unchanged.
    std::vector<std::string> expected = allowed;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(openedAddresses(allowed.size()), expected);
    size_t refusals = 0;
    // Searching on from one past the last match counts every refusal line, and nine refused
    // addresses must give nine of them.
    for (size_t at = printed.find("Helper: refused"); at != std::string::npos; at = printed.find("Helper: refused", at + 1)) {
        ++refusals;
    }
    EXPECT_EQ(refusals, refused.size()) << printed;
    EXPECT_EQ(printed.find("passwd"), std::string::npos) << "addresses are not printed";
}

TEST_F(DesktopJava, EmailComposerOpensAMailtoAddress) {
    auto helper = vx::Helper::shared();
    EXPECT_TRUE(helper->canSendEmail());
    helper->presentEmailComposer(
        {"help@example.org", "Idea & wish 😀", "<p>Hi, 100%?</p>\nمرحبا", {"a@example.org", "b+c@example.org"}});
    // Without a recipient or copies the address keeps its empty recipient and has no cc part. It
    // is expected first although it was sent second, because '?' sorts before 'h'.
    helper->presentEmailComposer({"", "s", "", {}});
    EXPECT_EQ(openedAddresses(2),
              (std::vector<std::string>{
                  "mailto:?subject=s&body=",
                  "mailto:help@example.org?cc=a@example.org,b+c@example.org&subject=Idea%20%26%20wish%20%F0%9F%98%80"
                  "&body=%3Cp%3EHi%2C%20100%25%3F%3C%2Fp%3E%0A%D9%85%D8%B1%D8%AD%D8%A8%D8%A7"}));
}

TEST_F(DesktopJava, ShareMethodsOpenTheNetworksSharePages) {
    auto social = SocialUtl::getInstance();
    OutputCapture output(dir + "/out.txt");
    // The image name appears in neither expected address: the Facebook page gets just the link and
    // the text.
    social->shareFacebook("Play & sing 🎵", "https://example.org/app?id=7", "image.png");
    social->shareTwitter("العب", "https://example.org/t");
    // This call opens no page and only prints a line, which is why two addresses are awaited for
    // three calls.
    social->shareGP("text", "https://example.org/g");
    const std::string printed = output.finish();
    EXPECT_EQ(openedAddresses(2),
              (std::vector<std::string>{
                  "https://twitter.com/intent/tweet?text=%D8%A7%D9%84%D8%B9%D8%A8&url=https%3A%2F%2Fexample.org%2Ft",
                  "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fexample.org%2Fapp%3Fid%3D7"
                  "&quote=Play%20%26%20sing%20%F0%9F%8E%B5"}));
    EXPECT_NE(printed.find("AppActivity: Google+ has closed"), std::string::npos) << printed;
}

TEST_F(DesktopJava, DialogIsAnsweredWithItsFirstButtonBeforeShowReturns) {
    std::vector<int> pressed;
    OutputCapture output(dir + "/out.txt");
    vx::Helper::shared()->showDialogBox("Title", "Really?", "Yes", "No",
                                        [&](vx::Helper::DialogBoxButtons b) { pressed.push_back(b); });
    const std::string printed = output.finish();
    // Comparing the whole list checks the button and also that the callback ran just once. It is
    // read right after the call, without waiting.
    EXPECT_EQ(pressed, std::vector<int>{vx::Helper::FirstButton});
    EXPECT_NE(printed.find("Dialog: Title: Really? [Yes] [No]"), std::string::npos) << printed;
}

TEST_F(DesktopJava, ScheduledNotificationTextComesBack) {
    auto helper = vx::Helper::shared();
    helper->scheduleDailyNotificationWithText("Toy phone", "Your friends are calling 📞", 17, 30);
    // The emoji lies outside the 16-bit range, so the comparison also shows that such text
    // survives the way into Java and back.
    EXPECT_EQ(helper->getLastLocalNotificationText(), "Your friends are calling 📞");
}

TEST_F(DesktopJava, AdsNeverShowNetworkIdentifiers) {
    javatest::NetworkSecrets secrets;
    javatest::LogCapture log;
    javatest::TraceCapture trace;
    // Printed text, log lines and trace events are collected separately, since an identifier could
    // show in any of the three.
    OutputCapture output(dir + "/out.txt");
    secrets.initEveryNetwork();
    auto ads = vx::Ads::shared();
    ads->setMinDelayBetweenEvents(40);
    ads->addNetworkToEvent(vx::InterstitialNetworks(0), "Event 1");
    ads->listenForPushKey("new_game_url");
    const std::string advertisingId = ads->getAdvertisingID();
    const std::string printed = output.finish();

    EXPECT_EQ(advertisingId, "");
    // This check and the next prove that something was captured; without them, empty captures
    // would pass the leak checks. Nine network starts and the four calls after them make 9 + 4 =
    // 13 events.
    EXPECT_NE(printed.find("Ads: Flurry not started"), std::string::npos) << "the Java side printed: " << printed;
    EXPECT_EQ(trace.events.size(), 13u);
    EXPECT_EQ(secrets.leaks(log.lines), std::vector<std::string>{});
    EXPECT_EQ(secrets.leaks(trace.events), std::vector<std::string>{});
    EXPECT_EQ(secrets.leaks({printed}), std::vector<std::string>{});
}

}  // namespace

// The VM of a desktop host is small: its heap may not grow past 64 MB, and one collector thread
// (the serial collector) does the work.
TEST_F(DesktopJava, TheVmRunsLean) {
    jclass runtimeClass = env->FindClass("java/lang/Runtime");
    ASSERT_NE(runtimeClass, nullptr);
    jobject runtime = env->CallStaticObjectMethod(
        runtimeClass, env->GetStaticMethodID(runtimeClass, "getRuntime", "()Ljava/lang/Runtime;"));
    const jlong maxHeap = env->CallLongMethod(runtime, env->GetMethodID(runtimeClass, "maxMemory", "()J"));
    EXPECT_GT(maxHeap, 0);
    // 64 shifted left by 20 is 67,108,864 bytes. The shift is done in jlong, the type that
    // maxMemory returns.
    EXPECT_LE(maxHeap, jlong(64) << 20);

    jclass factory = env->FindClass("java/lang/management/ManagementFactory");
    ASSERT_NE(factory, nullptr);
    jobject beans = env->CallStaticObjectMethod(
        factory, env->GetStaticMethodID(factory, "getGarbageCollectorMXBeans", "()Ljava/util/List;"));
    ASSERT_NE(beans, nullptr);
    jclass list = env->FindClass("java/util/List");
    // getName is declared in this parent interface of the collector beans, so the method is looked
    // up here.
    jclass bean = env->FindClass("java/lang/management/MemoryManagerMXBean");
    std::vector<std::string> names;
    const jint count = env->CallIntMethod(beans, env->GetMethodID(list, "size", "()I"));
    for (jint i = 0; i < count; ++i) {
        jobject b = env->CallObjectMethod(beans, env->GetMethodID(list, "get", "(I)Ljava/lang/Object;"), i);
        auto name = static_cast<jstring>(env->CallObjectMethod(b, env->GetMethodID(bean, "getName", "()Ljava/lang/String;")));
        const char* chars = env->GetStringUTFChars(name, nullptr);
        // push_back copies the characters into a std::string, so they outlast the release on the
        // next line.
        names.push_back(chars);
        env->ReleaseStringUTFChars(name, chars);
    }
    // The serial collector's two generations.
    EXPECT_EQ(names, (std::vector<std::string>{"Copy", "MarkSweepCompact"}));
}
