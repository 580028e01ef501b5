// The Java side calling the exported entry points: each reaches the bridge's
// singleton and, through it, every registered observer once, in address order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JavaTestSupport.h"
#include "bridges/Ads.h"
#include "bridges/Helper.h"

namespace {

// callJava passes these names to FindClass and then runs a static method of the class, which
// reports back into the C++ bridge.
constexpr const char* kHelper = "com/velmora/vxhelper/Helper";
constexpr const char* kAds = "com/velmora/vxads/Ads";

// One report as an observer saw it. The untyped pointer serves for identity only and lets ads and
// helper observers share the type.
struct Event {
    const void* observer;
    std::string what;
    bool operator==(const Event& o) const { return observer == o.observer && what == o.what; }
};
using Events = std::vector<Event>;

// gtest prints events with this when a comparison fails; without it the message would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.observer << ":" << e.what; }

// Writes each report as a line of text to a list shared by all observers of a test, so the list
// also shows the order in which they were called. The list is not owned, and it must be set before
// a report arrives, since add dereferences it.
class RecordingAdsObserver : public vx::AdsObserver {
public:
    explicit RecordingAdsObserver(Events* events = nullptr) : events(events) {}
    void onWillPresentInterstitial() override { add("present"); }
    void onDidDismissInterstitial() override { add("dismiss"); }
    void onVideoRewardReceived(vx::RewardedVideoNetworks network, unsigned int amount) override {
        // The network is written as its number, so network 3 with an amount of 250 gives "reward 3
        // 250".
        add("reward " + std::to_string(network) + " " + std::to_string(amount));
    }
    void onPushKeyReceived(std::string key, std::string value) override {
        add("push " + key + "=" + value);
        key = "changed";  // its own copies: the next observer still sees the original
        value.clear();
    }
    void add(const std::string& what) { events->push_back({this, what}); }
    Events* events;
};

class RecordingHelperObserver : public vx::HelperObserver {
public:
    explicit RecordingHelperObserver(Events* events = nullptr) : events(events) {}
    void onLocalNotificationPermissionGranted() override { events->push_back({this, "granted"}); }
    Events* events;
};

// The expected events: each observer once per event, ordered by address.
template <class Observer>
Events inAddressOrder(std::vector<Observer*> observers, const std::vector<std::string>& whats) {
    // Sorts the function's own copy of the pointers; the caller's vector keeps its order.
    std::sort(observers.begin(), observers.end());
    Events out;
    // The events form the outer loop, because one report reaches all observers before the next is
    // made. Observers a and b with "x" and "y" give a:x, b:x, a:y, b:y.
    for (const std::string& what : whats) {
        for (Observer* o : observers) out.push_back({o, what});
    }
    return out;
}

class EntryPoints : public ::testing::Test {
protected:
    static void SetUpTestSuite() { javatest::startJava(TOYPHONE_TEST_JAR); }
    void SetUp() override {
        env = engine::JniHelper::getEnv();
        ASSERT_NE(env, nullptr);
    }
    JNIEnv* env = nullptr;
};

TEST_F(EntryPoints, AdsReportsReachEveryObserverOnceInAddressOrder) {
    Events events;
    // Four copies of one observer, all writing to the same list. The bridge is given the addresses
    // of the elements, so the vector must not grow while they are registered.
    std::vector<RecordingAdsObserver> observers(4, RecordingAdsObserver(&events));
    RecordingAdsObserver removed(&events);
    auto ads = vx::Ads::shared();
    // Registered out of order, one twice, one removed again, one never added is removed.
    for (int i : {2, 0, 3, 0, 1}) ads->addObserver(&observers[i]);
    ads->addObserver(&removed);
    ads->removeObserver(&removed);
    // Removing an observer that was never added must leave the registered ones alone.
    RecordingAdsObserver stranger(&events);
    ads->removeObserver(&stranger);

    jstring key = javatest::rawNewJavaString(env, u"new_game_url");
    jstring value = javatest::rawNewJavaString(env, u"https://example.org/مرحبا/😀");
    javatest::callJava(env, kAds, "fireWillPresentInterstitial", "()V");
    javatest::callJava(env, kAds, "fireDidDismissInterstitial", "()V");
    javatest::callJava(env, kAds, "fireVideoReward", "(II)V", jint(3), jint(250));
    javatest::callJava(env, kAds, "firePushKey", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
    env->DeleteLocalRef(key);
    env->DeleteLocalRef(value);

    std::vector<RecordingAdsObserver*> pointers;
    for (auto& o : observers) pointers.push_back(&o);
    EXPECT_EQ(events, inAddressOrder(pointers, {"present", "dismiss", "reward 3 250",
                                                "push new_game_url=https://example.org/مرحبا/😀"}));
    // The shared Ads object outlives the test but the observers do not, so they are taken out
    // before they are destroyed.
    for (auto& o : observers) ads->removeObserver(&o);
}

TEST_F(EntryPoints, PushKeysNobodyListenedForStillReachObservers) {
    Events events;
    RecordingAdsObserver observer(&events);
    vx::Ads::shared()->addObserver(&observer);
    jstring key = javatest::rawNewJavaString(env, u"other");
    jstring value = javatest::rawNewJavaString(env, u"");
    javatest::callJava(env, kAds, "firePushKey", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
    // A null key and a null value both arrive as empty strings, which gives the event "push =".
    javatest::callJava(env, kAds, "firePushKey", "(Ljava/lang/String;Ljava/lang/String;)V", nullptr, nullptr);
    env->DeleteLocalRef(key);
    env->DeleteLocalRef(value);
    vx::Ads::shared()->removeObserver(&observer);
    EXPECT_EQ(events, (Events{{&observer, "push other="}, {&observer, "push ="}}));
}

TEST_F(EntryPoints, NoObserverIsCalledAfterRemoval) {
    Events events;
    RecordingAdsObserver observer(&events);
    auto ads = vx::Ads::shared();
    ads->addObserver(&observer);
    ads->addObserver(&observer);
    // One removal is enough although the observer was added twice, as a repeated add does not
    // register it again.
    ads->removeObserver(&observer);
    javatest::callJava(env, kAds, "fireWillPresentInterstitial", "()V");
    EXPECT_TRUE(events.empty());
}

// Showing a dialog replaces the stored callback, so "first" never runs, and a press does not use
// the callback up. The button number is passed on unchecked: 7 arrives as 7. The shared helper
// keeps the callback after the test, with references to its locals, so a later test must show its
// own dialog before it presses a button.
TEST_F(EntryPoints, DialogButtonRunsTheLastDialogsCallbackEachTimeItIsReported) {
    auto helper = vx::Helper::shared();
    std::vector<std::string> pressed;
    helper->showDialogBox("t", "m", "ok", [&](vx::Helper::DialogBoxButtons b) {
        pressed.push_back("first " + std::to_string(b));
    });
    helper->showDialogBox("t", "m", "ok", "cancel", [&](vx::Helper::DialogBoxButtons b) {
        pressed.push_back("second " + std::to_string(b));
    });
    javatest::callJava(env, kHelper, "pressDialogButton", "(I)V", jint(1));
    javatest::callJava(env, kHelper, "pressDialogButton", "(I)V", jint(7));
    EXPECT_EQ(pressed, (std::vector<std::string>{"second 1", "second 7"}));
}

// A callback that shows the next dialog replaces itself while it runs.
TEST_F(EntryPoints, DialogCallbackMayShowTheNextDialog) {
    auto helper = vx::Helper::shared();
    std::vector<int> pressed;
    // Pressing 2 records 2, stores the second dialog's callback and records 2 again; pressing 0
    // then runs the new callback, which records 100 + 0. The helper has to keep the running
    // callback alive while its stored one is replaced.
    helper->showDialogBox("first", "m", "ok", [&, helper](vx::Helper::DialogBoxButtons b) {
        pressed.push_back(b);
        helper->showDialogBox("second", "m", "ok", [&](vx::Helper::DialogBoxButtons c) { pressed.push_back(100 + c); });
        pressed.push_back(b);  // the captures of the running callback are still alive
    });
    javatest::callJava(env, kHelper, "pressDialogButton", "(I)V", jint(2));
    javatest::callJava(env, kHelper, "pressDialogButton", "(I)V", jint(0));
    EXPECT_EQ(pressed, (std::vector<int>{2, 2, 100}));
}

TEST_F(EntryPoints, DialogReportWithoutADialogDoesNothing) {
    vx::Helper helper;  // a fresh instance: the shared one has shown dialogs
    // Called directly, since the Java entry point reports to the shared helper and not to this
    // instance. With no dialog shown yet there is no callback to run, so only the later report
    // counts.
    helper.onDialogBoxCallback(vx::Helper::FirstButton);
    int runs = 0;
    helper.showDialogBox("t", "m", "ok", [&](vx::Helper::DialogBoxButtons) { ++runs; });
    helper.onDialogBoxCallback(vx::Helper::FirstButton);
    EXPECT_EQ(runs, 1);
}

TEST_F(EntryPoints, NotificationTextIsStoredAsUtf8) {
    auto helper = vx::Helper::shared();
    // The empty text comes second, so reading "" back shows that it replaced the greeting.
    for (const std::u16string& text : {std::u16string(u"Call Grandma! 👵📞 اتصل"), std::u16string()}) {
        jstring javaText = javatest::rawNewJavaString(env, text);
        javatest::callJava(env, kHelper, "reportNotificationText", "(Ljava/lang/String;)V", javaText);
        env->DeleteLocalRef(javaText);
        EXPECT_EQ(helper->getLastLocalNotificationText(), text.empty() ? "" : "Call Grandma! 👵📞 اتصل");
    }
    // A null text is stored as an empty string.
    javatest::callJava(env, kHelper, "reportNotificationText", "(Ljava/lang/String;)V", nullptr);
    EXPECT_EQ(helper->getLastLocalNotificationText(), "");
}

// The observers are called within requestPermissionForLocalNotification itself, so the events can
// be compared as soon as it returns. Observer 1 is added twice but is told once.
TEST_F(EntryPoints, PermissionRequestNotifiesEachObserverOnceAtOnce) {
    Events events;
    std::vector<RecordingHelperObserver> observers(3, RecordingHelperObserver(&events));
    auto helper = vx::Helper::shared();
    for (int i : {1, 2, 1, 0}) helper->addObserver(&observers[i]);
    helper->requestPermissionForLocalNotification();
    std::vector<RecordingHelperObserver*> pointers;
    for (auto& o : observers) pointers.push_back(&o);
    EXPECT_EQ(events, inAddressOrder(pointers, {"granted"}));
    for (auto& o : observers) helper->removeObserver(&o);
    events.clear();
    // A second request after the removals shows that each observer was really taken out.
    helper->requestPermissionForLocalNotification();
    EXPECT_TRUE(events.empty());
}

}  // namespace
