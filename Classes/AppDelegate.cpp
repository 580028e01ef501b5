/*
 * Brings the game up, then stops and restarts it as the app changes between background and
 * foreground or an interstitial covers it. Launch prepares ads, view, search path and memory
 * budgets before building the splash scene, which is given the home screen as its successor. The
 * ads callbacks pass their work through one helper to the scheduler, so they touch neither
 * director nor audio themselves.
 */
#include "AppDelegate.h"

#include "bridges/Helper.h"
#include "data/BuildSettings.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "phone/HomeScene.h"
#include "shell/MemoryBudgets.h"
#include "shell/SplashScene.h"
#include "shell/StartupConfig.h"

namespace Game {

namespace {
const char* const kWindowTitle = "Toy phone";
const char* const kSearchPath = "assets";
const char* const kNewGamePushKey = "new_game_url";
constexpr double kFrameInterval = 1.0 / 60.0;

// The work may run after the caller has returned, so it must own what it uses: the callbacks below
// capture nothing or move their strings in.
void onMainThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performInMainThread(std::move(work));
}
}  // namespace

// The scene is given as a function, so no home scene exists until that function is called.
SplashScene::NextScreen AppDelegate::firstScreen() {
    // The first home screen after the launch (it rings no incoming call on entering).
    return {HomeScene::atlasFiles(), [] { return HomeScene::createScene(true); }};
}

AppDelegate::AppDelegate() { vx::Ads::shared()->addObserver(this); }

// The bridge keeps a raw pointer to this object; without this call it would report to a destroyed
// observer.
AppDelegate::~AppDelegate() { vx::Ads::shared()->removeObserver(this); }

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    gamemetadata::initVxAds();

    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        director->setOpenGLView(engine::GLView::create(kWindowTitle));
    }
    // Added before the splash is built, so asset names can already resolve under this folder.
    engine::FileUtils::getInstance()->addSearchPath(kSearchPath);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    setKeepScreenOn(true);
    applyMemoryBudgets(BuildSettings::current());
    releasePicturesOnLeavingScreens();

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(SplashScene::create(firstScreen()));
    director->runWithScene(scene);

    gamemetadata::initStoreReview();
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

void AppDelegate::onWillPresentInterstitial() {
    onMainThread([] {
        engine::log("AppDelegate: onWillPresentInterstitial");
        engine::Director* director = engine::Director::getInstance();
        // The dismissal handler undoes these three steps, so a step added to one handler needs its
        // counterpart in the other.
        director->stopAnimation();
        director->pause();
        engine::AudioEngine::getInstance()->pauseAllEffects();
    });
}

void AppDelegate::onDidDismissInterstitial() {
    onMainThread([] {
        engine::log("AppDelegate: onDidDismissInterstitial");
        engine::Director* director = engine::Director::getInstance();
        director->startAnimation();
        director->resume();
        engine::AudioEngine::getInstance()->resumeAllEffects();
    });
}

void AppDelegate::onPushKeyReceived(std::string key, std::string value) {
    onMainThread([key = std::move(key), value = std::move(value)] {
        // The value is an address from outside: it is handed on, never logged.
        engine::log("AppDelegate: onPushKeyReceived %s", key.c_str());
        // Other keys are logged and otherwise ignored.
        if (key == kNewGamePushKey) vx::Helper::shared()->openUrl(value);
    });
}

}  // namespace Game
