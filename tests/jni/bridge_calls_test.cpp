// Every bridge operation reaches its Java method (recording doubles on a real
// VM) with the exact name, signature and values, and brings the answer back.
#include <gtest/gtest.h>

#include <functional>

#include "JavaTestSupport.h"
#include "bridges/Ads.h"
#include "bridges/Helper.h"
#include "bridges/SocialUtl.h"

namespace {

using Call = std::vector<std::u16string>;

// Slash-separated names are the form FindClass takes. runCases also expects the same text in the
// "class" field of the trace event.
constexpr const char* kHelper = "com/velmora/vxhelper/Helper";
constexpr const char* kAds = "com/velmora/vxads/Ads";
constexpr const char* kActivity = "com/orvin/vudivividu/tootleberry/AppActivity";

// Runs the bridges against a recording Java class. Each test begins with the recorder's answers
// reset and its list of calls emptied, and ends with a check that no exception is pending and the
// VM reported no misuse.
class JavaBridge : public ::testing::Test {
protected:
    // A process can hold only one Java VM, so it is started once for the suite and not in SetUp.
    static void SetUpTestSuite() { javatest::startJava(TOYPHONE_TEST_JAR); }

    void SetUp() override {
        env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
        // The recorder keeps its state in Java statics, which outlive a test. Both steps are
        // needed: the first replaces the last test's answers, the second drops calls that test
        // recorded and never took.
        answer(false, 0.0f, nullptr);
        takeCalls();
    }

    void TearDown() override {
        EXPECT_FALSE(env->ExceptionCheck());
        // A VM report does not fail a call by itself; it only shows up as a log line, so the lines
        // are searched here. Other lines are let through, as a test may provoke them, such as the
        // "Ads: initNetwork" ones.
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find("JavaHost:"), std::string::npos) << "the VM reported: " << line;
        }
    }

    // Gives a new local reference that the caller must delete. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    jclass recorder() {
        jclass cls = env->FindClass("toyphone/testing/Recorder");
        EXPECT_NE(cls, nullptr);
        return cls;
    }

    // Empties the Java recording and returns it, oldest call first. Each call is a row of strings,
    // the method name and then its arguments as text: an int 18 is u"18", a boolean is u"true", a
    // string array is u"[a,b]", and a null string is u"<null>".
    std::vector<Call> takeCalls() {
        jclass cls = recorder();
        jmethodID take = env->GetStaticMethodID(cls, "take", "()[[Ljava/lang/String;");
        auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(cls, take));
        EXPECT_FALSE(env->ExceptionCheck());
        std::vector<Call> out;
        // Each element fetched is a new local reference, so it is deleted within the loop. With
        // the 600 calls of the repeated-calls test they would otherwise pile up in this one native
        // frame, and TearDown would see the VM's warning.
        for (jsize i = 0; i < env->GetArrayLength(calls); ++i) {
            auto call = static_cast<jobjectArray>(env->GetObjectArrayElement(calls, i));
            Call parts;
            for (jsize j = 0; j < env->GetArrayLength(call); ++j) {
                auto part = static_cast<jstring>(env->GetObjectArrayElement(call, j));
                parts.push_back(javatest::rawJavaString(env, part));
                env->DeleteLocalRef(part);
            }
            env->DeleteLocalRef(call);
            out.push_back(parts);
        }
        env->DeleteLocalRef(calls);
        env->DeleteLocalRef(cls);
        return out;
    }

    // Sets what the Java doubles return from now on: b for boolean queries, f for float ones and s
    // for string ones, with a null s giving a Java null. The values stay until the next call of
    // this method.
    void answer(bool b, float f, const std::u16string* s) {
        jclass cls = recorder();
        jmethodID method = env->GetStaticMethodID(cls, "answer", "(ZFLjava/lang/String;)V");
        jstring text = s ? javatest::rawNewJavaString(env, *s) : nullptr;
        env->CallStaticVoidMethod(cls, method, jboolean(b), jfloat(f), text);
        EXPECT_FALSE(env->ExceptionCheck());
        if (text) env->DeleteLocalRef(text);
        env->DeleteLocalRef(cls);
    }

    JNIEnv* env = nullptr;
    // As a member it listens from before SetUp until after TearDown, so VM reports from the
    // fixture's own JNI calls count too.
    javatest::LogCapture log;
};

// One bridge call and what must come of it. For canSendEmail the signature is "()Z" and expected
// holds just u"sharedCanSendEmail", as there are no arguments.
struct BridgeCase {
    const char* className;
    const char* signature;  // as the Java side declares it
    // These lambdas capture the test's locals by reference, so they must run before the test body
    // returns.
    std::function<void()> run;
    Call expected;          // method name, then the values Java received
};

// Runs each case and compares the Java call and the trace event it causes. The recording is read
// through a function passed in, because takeCalls is a protected member of the fixture and this is
// a free function.
void runCases(JNIEnv* env, const std::vector<BridgeCase>& cases,
              const std::function<std::vector<Call>()>& take) {
    for (const BridgeCase& c : cases) {
        // Copying unit by unit narrows char16_t to char, which keeps the name intact only because
        // Java method names here are plain ASCII.
        const std::string method(c.expected[0].begin(), c.expected[0].end());
        SCOPED_TRACE(method + c.signature);
        jclass cls = env->FindClass(c.className);
        ASSERT_NE(cls, nullptr);
        // Looks the method up without the bridge, so that a failure tells a Java double that lacks
        // the method from a bridge that calls the wrong one.
        EXPECT_NE(env->GetStaticMethodID(cls, method.c_str(), c.signature), nullptr) << "double out of step";
        env->DeleteLocalRef(cls);
        // Made anew for each case, so the event count below covers this one call; leaving the loop
        // body removes the sink again.
        javatest::TraceCapture trace;
        c.run();
        // Compares the whole recording with a list of one, so a missing call, a second call and a
        // wrong value all fail.
        EXPECT_EQ(take(), std::vector<Call>{c.expected});
        // An ASSERT, because the next check reads element 0.
        ASSERT_EQ(trace.events.size(), 1u);
        // The event holds the class, the method and whether it was found, but no argument values.
        // For canSendEmail it is: jni
        // {"class":"com/velmora/vxhelper/Helper","method":"sharedCanSendEmail","found":true}.
        EXPECT_EQ(trace.events[0], std::string("jni {\"class\":\"") + c.className + "\",\"method\":\"" + method +
                                       "\",\"found\":true}");
    }
}

// Return values are ignored here; QueriesReturnWhatJavaAnswers checks them. Some C++ names are
// spelled differently from the Java ones they reach, such as isDeviceTabled and
// sharedIsDeviceTablet, so renaming one side does not rename the other.
TEST_F(JavaBridge, HelperOperationsReachTheirMethodsWithTheirValuesInOrder) {
    auto helper = vx::Helper::shared();
    // The callback stays on the C++ side: the expected rows for showDialogBox hold only its
    // strings.
    auto noButton = [](vx::Helper::DialogBoxButtons) {};
    // The dialog overloads share one Java method with five strings, and a text the caller does not
    // give arrives as u"", never as null. With "1", "2", "3" the row ends in two empty strings.
    // Numbered texts make a swapped argument visible.
    const std::vector<BridgeCase> cases = {
        {kHelper, "()Z", [&] { helper->canSendEmail(); }, {u"sharedCanSendEmail"}},
        {kHelper, "(Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [&] {
             // The list is last in the C++ record but second in the Java call, so the order of the
             // fields is not the order of the arguments.
             helper->presentEmailComposer(
                 {"kid@example.org", "Hi 😀", "<p>مرحبا بك</p>", {"a@example.org", "b@example.org"}});
         },
         {u"sharedPresentEmailComposer", u"kid@example.org", u"[a@example.org,b@example.org]", u"Hi 😀",
          u"<p>مرحبا بك</p>"}},
        {kHelper, "(Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [&] { helper->presentEmailComposer({"", "s", "b", {}}); },
         {u"sharedPresentEmailComposer", u"", u"[]", u"s", u"b"}},
        {kHelper, "(Ljava/lang/String;)V", [&] { helper->openUrl(""); }, {u"sharedOpenUrl", u""}},
        {kHelper, "(Ljava/lang/String;)V", [&] { helper->openUrl("https://example.org/ü?q=🎈"); },
         {u"sharedOpenUrl", u"https://example.org/ü?q=🎈"}},
        {kHelper, "()Z", [&] { helper->isDeviceTabled(); }, {u"sharedIsDeviceTablet"}},
        {kHelper, "()Z", [&] { helper->hasNetworkConnection(); }, {u"sharedHasNetworkConnection"}},
        {kHelper, "(Ljava/lang/String;)V", [&] { helper->copyToClipboard("نسخ 📋"); },
         {u"sharedCopyToClipboard", u"نسخ 📋"}},
        {kHelper, "(Ljava/lang/String;Ljava/lang/String;II)V",
         [&] { helper->scheduleDailyNotificationWithText("Title", "Time to call! 📞", 18, -5); },
         {u"sharedScheduleDailyNotificationWithText", u"Title", u"Time to call! 📞", u"18", u"-5"}},
        {kHelper, "()V", [&] { helper->unscheduleDailyNotificaton(); }, {u"sharedUnscheduleDailyNotification"}},
        {kHelper, "(Ljava/lang/String;)V", [&] { helper->nativeShareText("Share 🐘 شارك"); },
         {u"sharedNativeShareText", u"Share 🐘 شارك"}},
        {kHelper, "()Z", [&] { helper->isWhatsAppInstalled(); }, {u"sharedIsWhatsAppInstalled"}},
        {kHelper, "(Ljava/lang/String;)V", [&] { helper->nativeShareWhatsApp("wa"); },
         {u"sharedNativeShareWhatsApp", u"wa"}},
        {kHelper, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [&] { helper->showDialogBox("1", "2", "3", "4", "5", noButton); },
         {u"sharedShowDialogBox", u"1", u"2", u"3", u"4", u"5"}},
        {kHelper, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [&] { helper->showDialogBox("1", "2", "3", "4", noButton); },
         {u"sharedShowDialogBox", u"1", u"2", u"3", u"4", u""}},
        {kHelper, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [&] { helper->showDialogBox("1", "2", "3", noButton); },
         {u"sharedShowDialogBox", u"1", u"2", u"3", u"", u""}},
    };
    runCases(env, cases, [this] { return takeCalls(); });
}

TEST_F(JavaBridge, AdsOperationsReachTheirMethodsWithTheirValuesInOrder) {
    auto ads = vx::Ads::shared();
    vx::AdMobParams adMob;
    adMob.bannerUnitId = "banner";
    adMob.interstitialUnitId = "inter";
    // Only the first and third flags are set, so the expected row true, false, true also shows
    // that the second one defaults to false.
    adMob.firstFlag = true;
    adMob.thirdFlag = true;
    // Records with two strings get two different values, so passing them in the wrong order fails
    // the case.
    vx::ChartboostParams chartboost;
    chartboost.first = "cb1";
    chartboost.second = "cb2";
    vx::AppLovinParams appLovin;
    appLovin.key = "al";
    vx::AdColonyParams adColony;
    adColony.first = "ac1";
    adColony.second = "ac2";
    vx::TapJoyParams tapJoy;
    tapJoy.first = "tj1";
    tapJoy.second = "tj2";
    vx::FlurryParams flurry;
    flurry.apiKey = "fl";
    vx::GoogleAnalyticsParams analytics;
    analytics.trackingId = "ga";
    vx::UnityAdsParams unity;
    unity.gameId = "ua";
    vx::AmazonViaAdMobParams amazon;
    amazon.appKey = "am";
    amazon.flag = true;
    const char* oneString = "(Ljava/lang/String;)V";
    const char* twoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
    const char* oneInt = "(I)V";
    // Network enumerators cross as their plain numbers, so BannerNetworks(2) arrives as u"2".
    // Booleans cross in two ways: the flags of initNetwork are Java booleans and read u"true",
    // while onEvent passes its flag as an int and reads u"1" or u"0".
    const std::vector<BridgeCase> cases = {
        {kAds, "(Ljava/lang/String;Ljava/lang/String;ZZZ)V", [&] { ads->initNetwork(vx::AdMob, &adMob); },
         {u"sharedInitAdMob", u"banner", u"inter", u"true", u"false", u"true"}},
        {kAds, twoStrings, [&] { ads->initNetwork(vx::Chartboost, &chartboost); },
         {u"sharedInitChartboost", u"cb1", u"cb2"}},
        {kAds, oneString, [&] { ads->initNetwork(vx::AppLovin, &appLovin); }, {u"sharedInitAppLovin", u"al"}},
        {kAds, twoStrings, [&] { ads->initNetwork(vx::AdColony, &adColony); },
         {u"sharedInitAdColony", u"ac1", u"ac2"}},
        {kAds, twoStrings, [&] { ads->initNetwork(vx::TapJoy, &tapJoy); }, {u"sharedInitTapJoy", u"tj1", u"tj2"}},
        {kAds, oneString, [&] { ads->initNetwork(vx::Flurry, &flurry); }, {u"sharedInitFlurry", u"fl"}},
        {kAds, oneString, [&] { ads->initNetwork(vx::GoogleAnalytics, &analytics); },
         {u"sharedInitGoogleAnalytics", u"ga"}},
        {kAds, oneString, [&] { ads->initNetwork(vx::UnityAds, &unity); }, {u"sharedInitUnityAds", u"ua"}},
        {kAds, "(Ljava/lang/String;Z)V", [&] { ads->initNetwork(vx::AmazonViaAdMob, &amazon); },
         {u"sharedInitAmazonViaAdMob", u"am", u"true"}},
        {kAds, oneInt, [&] { ads->setMinDelayBetweenEvents(40); }, {u"sharedSetMinDelayBetweenEvents", u"40"}},
        {kAds, oneInt, [&] { ads->setDelayBetweenAdRequestsAfterFail(7); },
         {u"sharedSetDelayBetweenAdRequestsAfterFail", u"7"}},
        {kAds, oneInt, [&] { ads->showBanner(vx::BannerNetworks(2)); }, {u"sharedShowBanner", u"2"}},
        {kAds, oneInt, [&] { ads->hideBanner(vx::BannerNetworks(3)); }, {u"sharedHideBanner", u"3"}},
        {kAds, "(I)F", [&] { ads->getBannerHeight(vx::BannerNetworks(1)); }, {u"sharedGetBannerHeight", u"1"}},
        {kAds, "(ILjava/lang/String;)V", [&] { ads->addNetworkToEvent(vx::InterstitialNetworks(0), "Event 1"); },
         {u"sharedAddNetworkToEvent", u"0", u"Event 1"}},
        {kAds, "(Ljava/lang/String;I)V", [&] { ads->onEvent("Event 1", true); },
         {u"sharedOnEvent", u"Event 1", u"1"}},
        {kAds, "(Ljava/lang/String;I)V", [&] { ads->onEvent("Event 2", false); },
         {u"sharedOnEvent", u"Event 2", u"0"}},
        {kAds, oneInt, [&] { ads->showRewardedVideo(vx::RewardedVideoNetworks(4)); },
         {u"sharedShowRewardedVideo", u"4"}},
        {kAds, "(I)Z", [&] { ads->isRewardedVideoAvailable(vx::RewardedVideoNetworks(5)); },
         {u"sharedIsRewardedVideoAvailable", u"5"}},
        {kAds, oneString, [&] { ads->logFlurry("level ✓ ٣"); }, {u"sharedLogFlurry", u"level ✓ ٣"}},
        {kAds, oneString, [&] { ads->listenForPushKey("new_game_url"); },
         {u"sharedListenForPushKey", u"new_game_url"}},
        {kAds, "()Ljava/lang/String;", [&] { ads->getAdvertisingID(); }, {u"sharedGetAdvertisingID"}},
    };
    runCases(env, cases, [this] { return takeCalls(); });
}

// shareFacebook takes a picture as its third argument, which is not among the values Java
// receives.
TEST_F(JavaBridge, SocialSharesReachTheActivityWithTextAndLinkOnly) {
    auto social = SocialUtl::getInstance();
    const char* signature = "(Ljava/lang/String;Ljava/lang/String;)V";
    const std::vector<BridgeCase> cases = {
        {kActivity, signature, [&] { social->shareFacebook("Play 🎵", "https://example.org/app", "pic.png"); },
         {u"shareFacebook", u"Play 🎵", u"https://example.org/app"}},
        {kActivity, signature, [&] { social->shareTwitter("العب", "https://example.org/t"); },
         {u"shareTwitter", u"العب", u"https://example.org/t"}},
        {kActivity, signature, [&] { social->shareGP("", ""); }, {u"shareGP", u"", u""}},
    };
    runCases(env, cases, [this] { return takeCalls(); });
}

// There are two kinds of refusal, and neither makes a Java call. A number that is no network is
// dropped silently; a known network with another network's record, or with null, is dropped with a
// log line that gives its number.
TEST_F(JavaBridge, InitNetworkRefusesUnknownNetworksAndForeignRecords) {
    auto ads = vx::Ads::shared();
    vx::FlurryParams flurry;
    flurry.apiKey = "fl";
    ads->initNetwork(vx::AdNetworks(9), &flurry);
    ads->initNetwork(vx::AdNetworks(-1), &flurry);
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(log.lines.empty());

    ads->initNetwork(vx::AdMob, &flurry);
    ads->initNetwork(vx::Flurry, nullptr);
    EXPECT_TRUE(takeCalls().empty());
    // Compares all captured lines, in order. The numbers are the enumerators' values: AdMob is 0
    // and Flurry is 5.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Ads: initNetwork 0 without that network's parameters",
                                                   "Ads: initNetwork 5 without that network's parameters"}));
}

TEST_F(JavaBridge, QueriesReturnWhatJavaAnswers) {
    auto helper = vx::Helper::shared();
    auto ads = vx::Ads::shared();
    // Both values are tried, so a query that gives a fixed result fails in one of the two rounds.
    for (bool value : {true, false}) {
        SCOPED_TRACE(value);
        answer(value, 0.0f, nullptr);
        EXPECT_EQ(helper->canSendEmail(), value);
        EXPECT_EQ(helper->isDeviceTabled(), value);
        EXPECT_EQ(helper->hasNetworkConnection(), value);
        EXPECT_EQ(helper->isWhatsAppInstalled(), value);
        EXPECT_EQ(ads->isRewardedVideoAvailable(vx::RewardedVideoNetworks(0)), value);
    }
    // 52.5 has an exact binary form, so it passes through the Java float unchanged.
    answer(false, 52.5f, nullptr);
    EXPECT_FLOAT_EQ(ads->getBannerHeight(vx::BannerNetworks(0)), 52.5f);
}

// Each text goes out through openUrl and comes back through getAdvertisingID. The emoji and the
// zero character are the telling rows: JNI's own modified UTF-8 encodes both differently from
// standard UTF-8, so a bridge built on its UTF functions would change them. The last row gives its
// length, 3, as a plain literal would end at the zero.
TEST_F(JavaBridge, StringsSurviveBothWays) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Case> cases = {
        {"", u""},
        {"plain", u"plain"},
        {"😀🎈🐘", u"😀🎈🐘"},
        {"مرحبا بالعالم", u"مرحبا بالعالم"},
        {"สวัสดี 你好 こんにちは", u"สวัสดี 你好 こんにちは"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    auto helper = vx::Helper::shared();
    auto ads = vx::Ads::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        helper->openUrl(c.utf8);
        EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"sharedOpenUrl", c.utf16}}));
        answer(false, 0.0f, &c.utf16);
        EXPECT_EQ(ads->getAdvertisingID(), c.utf8);
        // Drops the sharedGetAdvertisingID call, so the next round finds only its own openUrl.
        takeCalls();
    }
}

TEST_F(JavaBridge, MalformedTextBecomesReplacementCharacters) {
    // 0xFF can never occur in UTF-8, and 0xC3 needs a continuation byte, which "(" is not. Each
    // bad byte becomes one U+FFFD and the "(" is kept, so the five bytes give five units.
    vx::Helper::shared()->openUrl("ok\xff\xc3(");
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"sharedOpenUrl", u"ok\uFFFD\uFFFD("}}));
    // 0xD83D is the first half of a surrogate pair, here with no second half after it.
    const std::u16string lone = {u'a', char16_t(0xD83D), u'b'};
    jstring fromJava = javatest::rawNewJavaString(env, lone);
    // EF BF BD is U+FFFD in UTF-8. The literal is split because b is a hex digit and would
    // otherwise be read as part of the last escape.
    EXPECT_EQ(engine::JniHelper::jstring2string(env, fromJava), "a\xEF\xBF\xBD" "b");
    env->DeleteLocalRef(fromJava);
    EXPECT_EQ(engine::JniHelper::jstring2string(env, nullptr), "");
}

// A null where a string is expected gives "" rather than a crash.
TEST_F(JavaBridge, NullAdvertisingIdGivesEmptyString) {
    answer(false, 0.0f, nullptr);
    EXPECT_EQ(vx::Ads::shared()->getAdvertisingID(), "");
    // Shows that the method was called, so the empty string stands for Java's null and not for a
    // call that never took place.
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"sharedGetAdvertisingID"}}));
}

// Under -Xcheck:jni the VM reports local references that outlive their use
// (caught by TearDown); many calls in one native frame would pile them up.
TEST_F(JavaBridge, RepeatedCallsLeaveNoLocalReferencesBehind) {
    auto helper = vx::Helper::shared();
    auto ads = vx::Ads::shared();
    javatest::NetworkSecrets secrets;
    // JNI promises room for only 16 local references in a native frame, so even one leaked
    // reference per pass goes well beyond that in 40.
    for (int i = 0; i < 40; ++i) {
        helper->presentEmailComposer({"r", "s", "b", {"x", "y", "z"}});
        helper->showDialogBox("a", "b", "c", [](vx::Helper::DialogBoxButtons) {});
        helper->scheduleDailyNotificationWithText("a", "b", 1, 2);
        ads->addNetworkToEvent(vx::InterstitialNetworks(0), "Event 1");
        ads->getAdvertisingID();
        secrets.initEveryNetwork();
        SocialUtl::getInstance()->shareFacebook("t", "l", "i");
    }
    // One pass makes 15 calls: three on the helper, two on the ads, nine from initEveryNetwork and
    // one share, 600 in all.
    EXPECT_EQ(takeCalls().size(), 40u * 15u);
}

}  // namespace
