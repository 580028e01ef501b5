#pragma once
// The application object: one for the life of the process. It runs the
// launch, stops and restarts the loop for background and foreground, and
// listens to the ads bridge (interstitials suspend the game; a push message
// may name a new game's address). It stands above every folder of the game:
// it alone knows which screen follows the splash.
#include <string>

#include "bridges/Ads.h"
#include "engine/Application.h"
#include "shell/SplashScene.h"

namespace Game {

class AppDelegate : public engine::Application, public vx::AdsObserver {
public:
    // Registers with the ads bridge; the destructor unregisters.
    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    // Ads and analytics, the engine's set-up, the splash scene, the store review. Always true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // These arrive on the Java side's thread: each hands its work to the main thread, where the
    // director and the audio engine live.
    void onWillPresentInterstitial() override;
    void onDidDismissInterstitial() override;
    void onPushKeyReceived(std::string key, std::string value) override;

    // The home screen, as the splash hands over to it at launch.
    static SplashScene::NextScreen firstScreen();
};

}  // namespace Game
