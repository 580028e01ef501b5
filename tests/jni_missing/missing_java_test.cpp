// Without the Java classes, without their methods, or without a VM at all,
// every bridge operation takes its stated default and logs the failed lookup.
#include <gtest/gtest.h>

#include <functional>

#include "../jni/JavaTestSupport.h"
#include "bridges/Ads.h"
#include "bridges/Helper.h"
#include "bridges/SocialUtl.h"

namespace {

// One row of the table: the Java method name expected in the log and trace, the call that leads to
// it, and the default it must return as text.
struct Operation {
    const char* method;
    std::function<std::string()> run;  // the result as text; "-" for none
    std::string expected;
};

std::string text(bool value) { return value ? "true" : "false"; }

std::vector<Operation> everyOperation() {
    auto helper = vx::Helper::shared();
    auto ads = vx::Ads::shared();
    auto social = SocialUtl::getInstance();
    // The row's lambda runs after everyOperation() has returned, so the parameters it points to
    // must outlive the function.
    static vx::FlurryParams flurry;
    // Turns a call without a result into one that returns "-", so that all rows can be compared in
    // the same way.
    auto none = [](std::function<void()> f) {
        return [f] {
            f();
            return std::string("-");
        };
    };
    auto noButton = [](vx::Helper::DialogBoxButtons) {};
    // Each row pairs the bridge call with the Java name it looks up; the two can differ, as
    // isDeviceTabled and sharedIsDeviceTablet do. The advertising ID is put in brackets so that an
    // empty one reads "[]", and the banner height is compared in to_string's form, "0.000000".
    return {
        {"sharedCanSendEmail", [=] { return text(helper->canSendEmail()); }, "false"},
        {"sharedPresentEmailComposer", none([=] { helper->presentEmailComposer({"a", "b", "c", {"d"}}); }), "-"},
        {"sharedOpenUrl", none([=] { helper->openUrl("https://example.org"); }), "-"},
        {"sharedIsDeviceTablet", [=] { return text(helper->isDeviceTabled()); }, "false"},
        {"sharedHasNetworkConnection", [=] { return text(helper->hasNetworkConnection()); }, "false"},
        {"sharedCopyToClipboard", none([=] { helper->copyToClipboard("x"); }), "-"},
        {"sharedScheduleDailyNotificationWithText",
         none([=] { helper->scheduleDailyNotificationWithText("a", "b", 1, 2); }), "-"},
        {"sharedUnscheduleDailyNotification", none([=] { helper->unscheduleDailyNotificaton(); }), "-"},
        {"sharedNativeShareText", none([=] { helper->nativeShareText("x"); }), "-"},
        {"sharedIsWhatsAppInstalled", [=] { return text(helper->isWhatsAppInstalled()); }, "false"},
        {"sharedNativeShareWhatsApp", none([=] { helper->nativeShareWhatsApp("x"); }), "-"},
        {"sharedShowDialogBox", none([=] { helper->showDialogBox("a", "b", "c", noButton); }), "-"},
        {"sharedInitFlurry", none([=] { ads->initNetwork(vx::Flurry, &flurry); }), "-"},
        {"sharedSetMinDelayBetweenEvents", none([=] { ads->setMinDelayBetweenEvents(40); }), "-"},
        {"sharedSetDelayBetweenAdRequestsAfterFail", none([=] { ads->setDelayBetweenAdRequestsAfterFail(1); }), "-"},
        {"sharedShowBanner", none([=] { ads->showBanner(vx::BannerNetworks(0)); }), "-"},
        {"sharedHideBanner", none([=] { ads->hideBanner(vx::BannerNetworks(0)); }), "-"},
        {"sharedGetBannerHeight", [=] { return std::to_string(ads->getBannerHeight(vx::BannerNetworks(0))); },
         std::to_string(0.0f)},
        {"sharedAddNetworkToEvent", none([=] { ads->addNetworkToEvent(vx::InterstitialNetworks(0), "Event 1"); }),
         "-"},
        {"sharedOnEvent", none([=] { ads->onEvent("Event 1", true); }), "-"},
        {"sharedShowRewardedVideo", none([=] { ads->showRewardedVideo(vx::RewardedVideoNetworks(0)); }), "-"},
        {"sharedIsRewardedVideoAvailable",
         [=] { return text(ads->isRewardedVideoAvailable(vx::RewardedVideoNetworks(0))); }, "false"},
        {"sharedLogFlurry", none([=] { ads->logFlurry("x"); }), "-"},
        {"sharedListenForPushKey", none([=] { ads->listenForPushKey("new_game_url"); }), "-"},
        {"sharedGetAdvertisingID", [=] { return "[" + ads->getAdvertisingID() + "]"; }, "[]"},
        {"shareFacebook", none([=] { social->shareFacebook("t", "l", "i"); }), "-"},
        {"shareTwitter", none([=] { social->shareTwitter("t", "l"); }), "-"},
        {"shareGP", none([=] { social->shareGP("t", "l"); }), "-"},
    };
}

// The VM runs for the whole suite, but with a jar that lacks the classes or methods the bridges
// look for. The log capture belongs to the fixture, so it is new for each test.
class MissingJava : public ::testing::Test {
protected:
    static void SetUpTestSuite() { javatest::startJava(TOYPHONE_TEST_JAR); }
    void SetUp() override {
        env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
    }
    void TearDown() override {
        // Only the lines still held are looked at. After expectDefaults() that is the last
        // operation's line, as the log is cleared before each one.
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find("JavaHost:"), std::string::npos) << "the VM reported: " << line;
        }
    }

    // Runs every operation; each must give its default with one log line
    // that begins with the expected text.
    void expectDefaults(const std::function<std::string(const char* method)>& expectedLine) {
        for (const Operation& op : everyOperation()) {
            SCOPED_TRACE(op.method);
            // Clearing the log and starting a new trace in each round makes the counts of one
            // belong to this operation alone.
            log.lines.clear();
            javatest::TraceCapture trace;
            EXPECT_EQ(op.run(), op.expected);
            // The asserts on size guard the [0] that follows. A failure leaves only this function,
            // so the calling test still carries on.
            ASSERT_EQ(log.lines.size(), 1u);
            // rfind with position 0 can match only at the start, which makes this a prefix test;
            // the rest of the line is left open.
            EXPECT_EQ(log.lines[0].rfind(expectedLine(op.method), 0), 0u) << log.lines[0];
            ASSERT_EQ(trace.events.size(), 1u);
            EXPECT_NE(trace.events[0].find(std::string("\"method\":\"") + op.method + "\",\"found\":false"),
                      std::string::npos)
                << trace.events[0];
            // A failed JNI lookup leaves a Java exception pending. It has to be cleared by the
            // bridge, or the next operation would start with it.
            EXPECT_FALSE(env->ExceptionCheck());
        }
    }

    JNIEnv* env = nullptr;
    javatest::LogCapture log;
};

// Gives the Java class that a method name belongs to. "shareFacebook" begins with "share" but not
// "shared", so it is the activity's; "sharedOpenUrl" is found in the list; "sharedShowBanner" is
// in neither group and falls to the ads class. A new helper method must be added to the list, or
// its failure would be expected from the wrong class.
const char* classOf(const std::string& method) {
    if (method.rfind("share", 0) == 0 && method.rfind("shared", 0) != 0) {
        return "com/orvin/vudivividu/tootleberry/AppActivity";
    }
    static const std::vector<std::string> helperMethods = {
        "sharedCanSendEmail",   "sharedPresentEmailComposer", "sharedOpenUrl",
        "sharedIsDeviceTablet", "sharedHasNetworkConnection", "sharedCopyToClipboard",
        "sharedScheduleDailyNotificationWithText", "sharedUnscheduleDailyNotification",
        "sharedNativeShareText", "sharedIsWhatsAppInstalled", "sharedNativeShareWhatsApp", "sharedShowDialogBox"};
    for (const std::string& m : helperMethods) {
        if (m == method) return "com/velmora/vxhelper/Helper";
    }
    return "com/velmora/vxads/Ads";
}

// Two kinds of failure are covered: the helper class is found but lacks the methods, while the ads
// and activity classes are not found at all. The "(" closes the method name, so a longer name with
// the same beginning does not match.
TEST_F(MissingJava, MissingClassesAndMethodsGiveTheDefaults) {
    expectDefaults([](const char* method) {
        const std::string cls = classOf(method);
        if (cls == "com/velmora/vxhelper/Helper") {
            return "JniHelper: static method " + cls + "." + method + "(";
        }
        return "JniHelper: class " + cls + " not found";
    });
}

TEST_F(MissingJava, WithoutAVmEveryCallGivesItsDefault) {
    // Only the bridge's pointer is taken away; the VM keeps running, so the fixture's env still
    // works for the exception checks.
    JavaVM* vm = engine::JniHelper::getJavaVM();
    engine::JniHelper::setJavaVM(nullptr);
    expectDefaults([](const char* method) {
        return std::string("JniHelper: no Java VM for ") + classOf(method) + "." + method;
    });
    // The pointer must come back because the suite starts its VM once and later tests use it. This
    // line is reached even if an assert in expectDefaults() fails.
    engine::JniHelper::setJavaVM(vm);
}

// The answer is given by calling onDialogBoxCallback() directly, as no dialog can show. The second
// callback adds 10, so SecondButton arrives as 11; a 1 in the list would mean that the first
// callback was still in place.
TEST_F(MissingJava, DialogCallbackIsReplacedEvenWhenTheDialogCannotShow) {
    auto helper = vx::Helper::shared();
    std::vector<int> pressed;
    helper->showDialogBox("a", "b", "c", [&](vx::Helper::DialogBoxButtons b) { pressed.push_back(b); });
    helper->showDialogBox("a", "b", "c", [&](vx::Helper::DialogBoxButtons b) { pressed.push_back(10 + b); });
    helper->onDialogBoxCallback(vx::Helper::SecondButton);
    EXPECT_EQ(pressed, std::vector<int>{11});
}

TEST_F(MissingJava, FailedLookupsNeverShowNetworkIdentifiers) {
    javatest::NetworkSecrets secrets;
    javatest::TraceCapture trace;
    secrets.initEveryNetwork();
    // Each of the nine network starts makes one failed lookup, with one log line and one trace
    // event. The counts ensure that the leak checks below have something to search.
    EXPECT_EQ(log.lines.size(), 9u);
    EXPECT_EQ(trace.events.size(), 9u);
    EXPECT_EQ(secrets.leaks(log.lines), std::vector<std::string>{});
    EXPECT_EQ(secrets.leaks(trace.events), std::vector<std::string>{});
}

}  // namespace
