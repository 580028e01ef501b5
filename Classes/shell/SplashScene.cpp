/*
 * Plays one animation with its sound while the next screen's atlases are decoded, then replaces
 * itself. init() keeps the scene factory, builds the skeleton and starts the preloader; the
 * completion listener or, without an animation, a one-shot timer calls onAnimationComplete(),
 * which builds the next scene only at that moment.
 */
#include "shell/SplashScene.h"

#include <new>
#include <utility>

#include "engine/Director.h"
#include "engine/Log.h"
#include "services/SoundManager.h"
#include "shell/Model.h"
#include "shell/ScreenFlow.h"
#include "shell/SkeletonLoading.h"
#include "shell/TexturePreloader.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

namespace {
const char* const kJson = "animations/splash_screen.json";
const char* const kAtlas = "animations/splash_screen.atlas";
const char* const kSkin = "boy";
const char* const kAnimation = "default";
const char* const kSound = "splash/splash_screen";
}  // namespace

SplashScene* SplashScene::create(NextScreen next) {
    SplashScene* splash = new (std::nothrow) SplashScene();
    if (!splash) return nullptr;
    splash->autorelease();
    splash->init(std::move(next));
    return splash;
}

SplashScene::~SplashScene() {
    if (preloader) preloader->release();
}

bool SplashScene::init(NextScreen next) {
    if (!engine::Layer::init()) return false;
    // Only the function is moved out of `next`; its atlas list is still needed for the preloader
    // below.
    createNext = std::move(next.createScene);
    const float g = ViewSettings::getGuiScale();
    placeScreenLayer(this);

    splashSkeleton = createScrambledSkeleton(kJson, kAtlas, g);
    addChild(splashSkeleton);
    splashSkeleton->setSkin(kSkin);

    Model::init();
    // The hand-over then only builds the next screen; its pictures are decoded by now.
    preloader = TexturePreloader::create(next.atlases, {});
    // The preloader comes autoreleased, so without this it would go with the pool; the destructor
    // gives the reference back.
    if (preloader) preloader->retain();

    skeleton::TrackEntry* entry = splashSkeleton->setAnimation(0, kAnimation, false);
    SoundManager::shared()->playEffectByName(kSound, false);
    if (entry) {
        splashSkeleton->setTrackCompleteListener(entry, [this](int, int) { onAnimationComplete(); });
    } else {
        // Without its animation the splash would stay for ever: go on to the next screen.
        engine::log("SplashScene: no animation %s, going on to the next screen", kAnimation);
        // Scheduled, not called directly: init() is still running inside create(), before the
        // splash has been returned to be placed in a scene.
        scheduleOnce([this](float) { onAnimationComplete(); }, 0.f, "splashMissing");
    }
    return true;
}

void SplashScene::onAnimationComplete() {
    SoundManager::shared()->stopAllEffects();
    // Calling an empty std::function would throw, so a missing factory is treated like one that
    // returns null: the splash stays.
    engine::Scene* next = createNext ? createNext() : nullptr;
    if (!next) {
        engine::log("SplashScene: no screen to go on to");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

}  // namespace Game
