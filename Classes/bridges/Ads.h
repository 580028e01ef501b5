#pragma once
// The native face of the app's Java ads class: advertising and analytics
// networks and push messages. Interstitial, reward and push events come back
// through the exported entry points to the registered observers.
#include <map>
#include <memory>
#include <string>

namespace vx {

enum AdNetworks : int {
    AdMob = 0,
    Chartboost = 1,
    AppLovin = 2,
    AdColony = 3,
    TapJoy = 4,
    Flurry = 5,
    GoogleAnalytics = 6,
    UnityAds = 7,
    AmazonViaAdMob = 8,
};

// Selectors numbered by the Java side, passed to it unchanged.
enum BannerNetworks : int {};
enum InterstitialNetworks : int {};
enum RewardedVideoNetworks : int {};

// Network parameters: secrets of the build, never logged or traced.
struct AdNetworkParams {
    virtual ~AdNetworkParams() = default;
};

struct AdMobParams : AdNetworkParams {
    std::string bannerUnitId;
    std::string interstitialUnitId;
    bool firstFlag = false;
    bool secondFlag = false;
    bool thirdFlag = false;
};

struct ChartboostParams : AdNetworkParams {
    std::string first;
    std::string second;
};

struct AppLovinParams : AdNetworkParams {
    std::string key;
};

struct AdColonyParams : AdNetworkParams {
    std::string first;
    std::string second;
};

struct TapJoyParams : AdNetworkParams {
    std::string first;
    std::string second;
};

struct FlurryParams : AdNetworkParams {
    std::string apiKey;
};

struct GoogleAnalyticsParams : AdNetworkParams {
    std::string trackingId;
};

struct UnityAdsParams : AdNetworkParams {
    std::string gameId;
};

struct AmazonViaAdMobParams : AdNetworkParams {
    std::string appKey;
    bool flag = false;
};

class AdsObserver {
public:
    virtual ~AdsObserver() = default;
    virtual void onWillPresentInterstitial() {}
    virtual void onDidDismissInterstitial() {}
    virtual void onVideoRewardReceived(RewardedVideoNetworks, unsigned int) {}
    virtual void onPushKeyReceived(std::string, std::string) {}
};

class Ads {
public:
    static std::shared_ptr<Ads> shared();

    // params must be the record of that network; a null or mismatched
    // record is refused with a log line. Unknown networks do nothing.
    void initNetwork(AdNetworks network, const AdNetworkParams* params);
    void setMinDelayBetweenEvents(unsigned int delay);
    void setDelayBetweenAdRequestsAfterFail(unsigned int delay);
    void showBanner(BannerNetworks network);
    void hideBanner(BannerNetworks network);
    float getBannerHeight(BannerNetworks network);
    void addNetworkToEvent(InterstitialNetworks network, std::string eventName);
    void onEvent(std::string eventName, bool flag);
    void showRewardedVideo(RewardedVideoNetworks network);
    bool isRewardedVideoAvailable(RewardedVideoNetworks network);
    void logFlurry(std::string text);
    void listenForPushKey(std::string key);
    std::string getAdvertisingID();

    void addObserver(AdsObserver* observer);
    void removeObserver(AdsObserver* observer);

    // Reports from the Java side, passed to every observer in address order.
    void onWillPresentInterstitial();
    void onDidDismissInterstitial();
    void onVideoRewardReceived(RewardedVideoNetworks network, unsigned int amount);
    void onPushKeyReceived(std::string key, std::string value);

private:
    std::map<AdsObserver*, AdsObserver*> observers;
};

}  // namespace vx
