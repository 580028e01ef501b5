/*
 * Calls run both ways here. The public methods open a JniCall on a method of the Java ads class,
 * and the exported functions at the end bring Java's reports to the shared instance, which passes
 * them on to its observers. Starting a network goes through a table indexed by the network's
 * number, whose entries check the type of the parameter record before anything is sent. The last
 * string given to each JniCall is a JNI signature, so it has to agree with the Java declaration
 * and with the arguments of the call that follows.
 */
#include "bridges/Ads.h"

#include "engine/Log.h"
#include "jni/JniCall.h"

namespace vx {
namespace {

// The class name in JNI's slash form. The exported functions at the end spell the same package and
// class with underscores, so a rename on the Java side has to be followed in both places.
constexpr const char* kAdsClass = "com/velmora/vxads/Ads";
constexpr const char* kOneString = "(Ljava/lang/String;)V";
constexpr const char* kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";

// The cast gives null for a null record as well as for another network's record, so one test in
// the callers refuses both.
template <class Params>
const Params* paramsAs(const AdNetworkParams* params) {
    return dynamic_cast<const Params*>(params);
}

// The member pointer picks the string to send and also settles Params: &FlurryParams::apiKey makes
// it FlurryParams. The result tells whether the record fitted, not whether Java was reached.
template <class Params>
bool initWithOne(const char* method, const AdNetworkParams* any, std::string Params::*field) {
    const Params* params = paramsAs<Params>(any);
    if (!params) return false;
    engine::JniCall call(kAdsClass, method, kOneString);
    call.callVoid(call.string(params->*field));
    return true;
}

// For records whose strings are named first and second. Params appears in no argument, so the
// caller has to name it.
template <class Params>
bool initWithTwo(const char* method, const AdNetworkParams* any) {
    const Params* params = paramsAs<Params>(any);
    if (!params) return false;
    engine::JniCall call(kAdsClass, method, kTwoStrings);
    // True although nothing was sent: false is kept for a wrong record, and initNetwork would log
    // that as the reason.
    if (!call) return true;
    // Separate statements fix the order in which the strings are made; C++ leaves the order of
    // evaluation within one argument list open.
    jstring first = call.string(params->first);
    jstring second = call.string(params->second);
    call.callVoid(first, second);
    return true;
}

// The signature's ZZZ are the three flags, passed in the order first, second, third after the two
// unit ids.
bool initAdMob(const AdNetworkParams* any) {
    const AdMobParams* params = paramsAs<AdMobParams>(any);
    if (!params) return false;
    engine::JniCall call(kAdsClass, "sharedInitAdMob", "(Ljava/lang/String;Ljava/lang/String;ZZZ)V");
    if (!call) return true;
    jstring banner = call.string(params->bannerUnitId);
    jstring interstitial = call.string(params->interstitialUnitId);
    call.callVoid(banner, interstitial, jboolean(params->firstFlag), jboolean(params->secondFlag),
                  jboolean(params->thirdFlag));
    return true;
}

bool initAmazon(const AdNetworkParams* any) {
    const AmazonViaAdMobParams* params = paramsAs<AmazonViaAdMobParams>(any);
    if (!params) return false;
    engine::JniCall call(kAdsClass, "sharedInitAmazonViaAdMob", "(Ljava/lang/String;Z)V");
    if (!call) return true;
    jstring key = call.string(params->appKey);
    call.callVoid(key, jboolean(params->flag));
    return true;
}

// Indexed by AdNetworks; false when the record is not that network's.
using NetworkInit = bool (*)(const AdNetworkParams*);
// The order has to follow AdNetworks, which counts from 0 without gaps: Flurry is 5 and finds the
// sixth entry. A new network needs its entry at the place of its number.
const NetworkInit kNetworkInits[] = {
    initAdMob,
    [](const AdNetworkParams* p) { return initWithTwo<ChartboostParams>("sharedInitChartboost", p); },
    [](const AdNetworkParams* p) { return initWithOne("sharedInitAppLovin", p, &AppLovinParams::key); },
    [](const AdNetworkParams* p) { return initWithTwo<AdColonyParams>("sharedInitAdColony", p); },
    [](const AdNetworkParams* p) { return initWithTwo<TapJoyParams>("sharedInitTapJoy", p); },
    [](const AdNetworkParams* p) { return initWithOne("sharedInitFlurry", p, &FlurryParams::apiKey); },
    [](const AdNetworkParams* p) {
        return initWithOne("sharedInitGoogleAnalytics", p, &GoogleAnalyticsParams::trackingId);
    },
    [](const AdNetworkParams* p) { return initWithOne("sharedInitUnityAds", p, &UnityAdsParams::gameId); },
    initAmazon,
};

// The network selectors are unscoped enums, so they convert to int on their own when passed here.
void callWithInt(const char* method, int value) {
    engine::JniCall call(kAdsClass, method, "(I)V");
    call.callVoid(static_cast<jint>(value));
}

void callWithText(const char* method, const std::string& text) {
    engine::JniCall call(kAdsClass, method, kOneString);
    call.callVoid(call.string(text));
}

}  // namespace

// Built on the first call, and only once even if two threads arrive together. The exported
// functions report to this instance, so observers have to be registered on it to hear from Java.
std::shared_ptr<Ads> Ads::shared() {
    static std::shared_ptr<Ads> instance = std::make_shared<Ads>();
    return instance;
}

void Ads::initNetwork(AdNetworks network, const AdNetworkParams* params) {
    const int index = static_cast<int>(network);
    // The enum can hold any int, so the range is tested before the lookup: 8 still reaches
    // initAmazon, while 9 or -1 ends here without a log line.
    if (index < 0 || index >= static_cast<int>(std::size(kNetworkInits))) return;
    if (!kNetworkInits[index](params)) engine::log("Ads: initNetwork %d without that network's parameters", index);
}

// The signature takes a Java int, which is signed, so a delay keeps its value up to 2147483647.
void Ads::setMinDelayBetweenEvents(unsigned int delay) {
    callWithInt("sharedSetMinDelayBetweenEvents", static_cast<int>(delay));
}

void Ads::setDelayBetweenAdRequestsAfterFail(unsigned int delay) {
    callWithInt("sharedSetDelayBetweenAdRequestsAfterFail", static_cast<int>(delay));
}

void Ads::showBanner(BannerNetworks network) { callWithInt("sharedShowBanner", network); }

void Ads::hideBanner(BannerNetworks network) { callWithInt("sharedHideBanner", network); }

float Ads::getBannerHeight(BannerNetworks network) {
    engine::JniCall call(kAdsClass, "sharedGetBannerHeight", "(I)F");
    return call.callFloat(0.0f, static_cast<jint>(network));
}

void Ads::addNetworkToEvent(InterstitialNetworks network, std::string eventName) {
    engine::JniCall call(kAdsClass, "sharedAddNetworkToEvent", "(ILjava/lang/String;)V");
    if (!call) return;
    jstring name = call.string(eventName);
    call.callVoid(static_cast<jint>(network), name);
}

// The flag travels as 1 or 0 because the signature declares an int for it, not a boolean.
void Ads::onEvent(std::string eventName, bool flag) {
    engine::JniCall call(kAdsClass, "sharedOnEvent", "(Ljava/lang/String;I)V");
    if (!call) return;
    jstring name = call.string(eventName);
    call.callVoid(name, static_cast<jint>(flag ? 1 : 0));
}

void Ads::showRewardedVideo(RewardedVideoNetworks network) { callWithInt("sharedShowRewardedVideo", network); }

bool Ads::isRewardedVideoAvailable(RewardedVideoNetworks network) {
    engine::JniCall call(kAdsClass, "sharedIsRewardedVideoAvailable", "(I)Z");
    return call.callBoolean(false, static_cast<jint>(network));
}

void Ads::logFlurry(std::string text) { callWithText("sharedLogFlurry", text); }

void Ads::listenForPushKey(std::string key) { callWithText("sharedListenForPushKey", key); }

std::string Ads::getAdvertisingID() {
    engine::JniCall call(kAdsClass, "sharedGetAdvertisingID", "()Ljava/lang/String;");
    return call.callString();
}

// Adding an observer twice leaves one entry, so a single removal is enough. The map holds plain
// pointers and owns nothing: an observer has to be removed before it is destroyed.
void Ads::addObserver(AdsObserver* observer) { observers.emplace(observer, observer); }

void Ads::removeObserver(AdsObserver* observer) { observers.erase(observer); }

// Looping over a copy lets a handler add or remove observers without upsetting the loop. One added
// meanwhile first hears the next event; one removed meanwhile is still called if its turn is to
// come, so it has to stay alive until the round ends.
void Ads::onWillPresentInterstitial() {
    const auto snapshot = observers;
    for (const auto& entry : snapshot) entry.second->onWillPresentInterstitial();
}

void Ads::onDidDismissInterstitial() {
    const auto snapshot = observers;
    for (const auto& entry : snapshot) entry.second->onDidDismissInterstitial();
}

void Ads::onVideoRewardReceived(RewardedVideoNetworks network, unsigned int amount) {
    const auto snapshot = observers;
    for (const auto& entry : snapshot) entry.second->onVideoRewardReceived(network, amount);
}

// The handlers take their strings by value, so each observer gets copies of its own.
void Ads::onPushKeyReceived(std::string key, std::string value) {
    const auto snapshot = observers;
    for (const auto& entry : snapshot) entry.second->onPushKeyReceived(key, value);
}

}  // namespace vx

extern "C" {

// Java finds this function by its name, which is built from package, class and method and has to
// change with them.
JNIEXPORT void JNICALL Java_com_velmora_vxads_Ads_sharedOnWillPresentInterstitial(JNIEnv*, jclass) {
    vx::Ads::shared()->onWillPresentInterstitial();
}

JNIEXPORT void JNICALL Java_com_velmora_vxads_Ads_sharedOnDidDismissInterstitial(JNIEnv*, jclass) {
    vx::Ads::shared()->onDidDismissInterstitial();
}

JNIEXPORT void JNICALL Java_com_velmora_vxads_Ads_sharedOnVideoRewardReceived(JNIEnv*, jclass, jint network,
                                                                              jint amount) {
    vx::Ads::shared()->onVideoRewardReceived(static_cast<vx::RewardedVideoNetworks>(network),
                                             static_cast<unsigned int>(amount));
}

// The Java strings are converted before the report is passed on, so observers deal with
// std::string only.
JNIEXPORT void JNICALL Java_com_velmora_vxads_Ads_sharedOnPushKeyReceived(JNIEnv* env, jclass, jstring key,
                                                                          jstring value) {
    vx::Ads::shared()->onPushKeyReceived(engine::JniHelper::jstring2string(env, key),
                                         engine::JniHelper::jstring2string(env, value));
}

}  // extern "C"
