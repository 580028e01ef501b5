#pragma once
// The first and last steps of the launch: the advertising and analytics
// networks, and the store-review service.
namespace gamemetadata {

// Initialises Flurry, AdMob and Google Analytics with the identifiers of the build settings,
// sets the delay between ad events, attaches the interstitial network to "Event 1" and listens
// for the "new_game_url" push key.
void initVxAds();
// Initialises the plug-in kit's store-review service.
void initStoreReview();

}  // namespace gamemetadata
