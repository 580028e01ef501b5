/*
 * Passes the build's identifiers to the shared ads object network by network, then sets the event
 * delay, ties an interstitial network to an event and registers a push key; the store-review start
 * is a single forwarded call.
 */
#include "shell/StartupConfig.h"

#include "bridges/Ads.h"
#include "data/GameTables.h"
#include "plugins/StoreReview.h"

namespace gamemetadata {

namespace {
constexpr unsigned kMinDelayBetweenEvents = 40;
// Cast to vx::InterstitialNetworks below, so the compiler will not notice if that enumeration is
// reordered.
constexpr int kInterstitialNetwork = 0;
// An index into adEventNames: it has to follow any change in that table's order.
constexpr int kInterstitialEvent = 2;  // "Event 1"
const char* const kNewGamePushKey = "new_game_url";
}  // namespace

void initVxAds() {
    // The identifiers are build settings, read when needed and never logged.
    vx::FlurryParams flurry;
    flurry.apiKey = flurryApiKey();
    vx::AdMobParams adMob;
    adMob.bannerUnitId = adMobUnitId();
    adMob.interstitialUnitId = adMobUnitId();
    vx::GoogleAnalyticsParams analytics;
    analytics.trackingId = googleAnalyticsTrackingId();

    std::shared_ptr<vx::Ads> ads = vx::Ads::shared();
    ads->initNetwork(vx::Flurry, &flurry);
    ads->initNetwork(vx::AdMob, &adMob);
    ads->initNetwork(vx::GoogleAnalytics, &analytics);
    ads->setMinDelayBetweenEvents(kMinDelayBetweenEvents);
    ads->addNetworkToEvent(static_cast<vx::InterstitialNetworks>(kInterstitialNetwork),
                           adEventNames[kInterstitialEvent]);
    ads->listenForPushKey(kNewGamePushKey);
}

void initStoreReview() { engine::StoreReview::init(); }

}  // namespace gamemetadata
