/*
 * Builds the home screen and routes its taps, buttons, sounds and download notices. A tap on the
 * skeleton is matched to an icon slot by getTouchResult, and openView opens the screen that
 * Interruptions lists for that icon; the back key, the exit window and entry events go to the same
 * flow object. Being shown starts the sound loop, while being uncovered only informs the flow.
 * Download callbacks are observed from construction to destruction, and they drive a progress bar
 * on this layer and a wheel on the running scene.
 */
#include "phone/HomeScene.h"

#include <string>
#include <vector>

#include "Controls.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "ui/AreaTaps.h"
#include "ui/DownloadProgressbar.h"

namespace Game {

namespace {

// The voice-pack download progress bar.
engine::Node* makeProgressBar() { return DownloadProgressbar::create(); }
void watchDownloads(HomeScene* home) { DownloadManager::shared()->addObserver(home); }
// Uses the manager only if one exists, so destroying a home screen does not create one.
void stopWatchingDownloads(HomeScene* home) {
    if (auto manager = DownloadManager::sharedIfCreated()) manager->removeObserver(home);
}

// The skeletons the screen is built from.
const char* const kSkeletonFiles[] = {"bg", "home_screen", "bird"};

constexpr float kPressEffectScale = 1.4f;
constexpr float kLoopDelay = 0.25f;
// Orders the warning among the children of this layer's parent, where it is added, not among the
// layer's own.
constexpr int kWarningZ = 10;
// Over the boy and the phone, under the top bar's buttons and every window laid over the screen.
constexpr int kBirdZ = 1;
constexpr int kExitButtonZ = 2;
// Above the header (z-order 1), which would hide it: both sit at the top of the window.
constexpr int kProgressBarZ = 2;
constexpr float kExitButtonScale = 1.2f;

const char* const kTapSound = "home/button_tap";
const char* const kLoadingSound = "home/home_screen_loading";
const char* const kLoopSound = "home/home_screen_default";
const char* const kLongPressKey = "Long press and hold for 3 seconds to open";

skeleton::SkeletonNode* addSkeleton(engine::Node* parent, const std::string& name, const char* skin, float scale,
                                    int z) {
    skeleton::SkeletonNode* node = createNamedSkeleton(name, scale);
    parent->addChild(node, z);
    node->setSkin(skin);
    return node;
}

}  // namespace

engine::Scene* HomeScene::createScene(bool firstEntry) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create(firstEntry));
    return scene;
}

HomeScene* HomeScene::create(bool firstEntry) { return createScreen<HomeScene>(firstEntry); }

std::vector<std::string> HomeScene::atlasFiles() {
    std::vector<std::string> atlases;
    for (const char* name : kSkeletonFiles) atlases.push_back(std::string("animations/") + name + ".atlas");
    for (const std::string& atlas : Interruptions::warmUpAtlases()) atlases.push_back(atlas);
    return atlases;
}

HomeScene::HomeScene() { watchDownloads(this); }

// The wheel hangs on the scene that was running when it was made, which need not be this screen's,
// so it is taken down here instead of being left to go with the layer's children.
HomeScene::~HomeScene() {
    stopWatchingDownloads(this);
    onUnpackingFinished();
}

bool HomeScene::init(bool firstEntry) {
    if (!BaseLayer::init()) return false;
    launchEntry = firstEntry;
    const engine::Size win = ViewSettings::getScreenSize();
    const float g = ViewSettings::getGuiScale();

    // Skeletons go first, so that textures only they were using can be dropped in the next step.
    // Both come before this screen creates its own skeletons below.
    dropUnusedSkeletons();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    SoundManager::shared()->unloadAllEffects();
    Interruptions::warmUpScreens();
    SoundManager::shared()->stopAllEffects();
    placeScreenLayer(this);

    addScreenBackground(this, "boy_home");
    addScreenHeader(this);
    homeSkeleton = addSkeleton(this, "home_screen", "boy", g, 0);
    skeleton::SkeletonNode* bird = addSkeleton(this, "bird", "bird", g, kBirdZ);
    bird->setAnimation(0, "idle1", true);

    languageButton = IconButton::create(IconButtonType::LanguageMenu,
                                        [this](IconButton*, bool held) { onLanguageButton(held); });
    languageButton->setScale(g);
    languageButton->setAnchorPoint(engine::Vec2(1.f, 0.f));
    languageButton->setPosition(engine::Vec2(win.width - 20.f * g, 280.f * g));
    addChild(languageButton, 0);

    exitButton = IconButton::create(
        IconButtonType::Close, [this](IconButton*, bool held) { onExitButton(held); }, true);
    exitButton->setScale(kExitButtonScale * g);
    exitButton->setAnchorPoint(engine::Vec2(1.f, 1.f));
    exitButton->setPosition(ViewSettings::getExitPos());
    addChild(exitButton, kExitButtonZ);

    listenForAreaTaps(
        this, HomeTouchType::None, [this](engine::Touch* touch) { return getTouchResult(touch); },
        [this](HomeTouchType type) { openView(type); });

    updateAnim();
    return true;
}

HomeTouchType HomeScene::getTouchResult(engine::Touch* touch) const { return getTouchResult(touch->getLocation()); }

// The first icon in the flow's order wins where slots overlap. Without a skeleton, as before init
// has built it, each point counts as off the icons.
HomeTouchType HomeScene::getTouchResult(const engine::Vec2& location) const {
    if (!homeSkeleton) return HomeTouchType::None;
    for (const HomeIcon& icon : Interruptions::icons()) {
        if (getSlotContainsPoint(homeSkeleton, icon.slots, location)) return icon.type;
    }
    return HomeTouchType::None;
}

// The press effect and tap sound follow a successful opening only: a type with no icon or a
// refused openScreen returns before them.
void HomeScene::openView(HomeTouchType type) {
    const HomeIcon* icon = Interruptions::iconOf(type);
    if (!icon || !openScreen(icon->makeScene, icon->from)) return;
    playPressEffectByBone(this, homeSkeleton, icon->bone, kPressEffectScale);
    SoundManager::shared()->playEffectByName(kTapSound, false);
}

void HomeScene::updateAnim() {
    homeSkeleton->setAnimation(0, "boy_entry", false);
    homeSkeleton->addAnimation(0, "boy_default", true, 0.f);
}

// The launch flag stored by init is passed on here; a later return to the screen goes through
// onUncovered with false.
void HomeScene::onShown() {
    flow.onHomeEntered(launchEntry);
    homeLoop.playAfter(kLoopDelay, kLoopSound, kLoadingSound);
}

// The loop stopped by the cover comes back by itself.
void HomeScene::onUncovered() { flow.onHomeEntered(false); }

// The exit window test must come before the base call, since removing the child may destroy it.
// Other children go straight to the base class, without restarting the boy's entry or the loop.
void HomeScene::removeChild(engine::Node* child, bool cleanup) {
    if (Interruptions::isExitWindow(child)) {
        updateAnim();
        // A window closed over the running home screen (not in exit mode, which stopped every
        // sound) comes here with the loop playing or still waiting for the jingle: it starts anew.
        homeLoop.play(kLoopSound);
    }
    BaseLayer::removeChild(child, cleanup);
}

void HomeScene::onLanguageButton(bool heldLongEnough) {
    if (heldLongEnough) {
        Interruptions::showLanguageWindow(getParent());
    } else {
        showLongPressWarning();
    }
}

void HomeScene::onExitButton(bool heldLongEnough) {
    if (heldLongEnough) {
        onAndroidExit(this);
    } else {
        showLongPressWarning();
    }
}

void HomeScene::showLongPressWarning() {
    if (engine::Node* parent = getParent()) parent->addChild(WarningMessageBox::create(kLongPressKey, false), kWarningZ);
}

void HomeScene::backAction() { flow.onBack(); }

void HomeScene::onDownloadingStarted() { addProgressBar(); }

void HomeScene::onDownloadingFinished() { removeProgressBar(); }

void HomeScene::onUnpackingStarted() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // One wheel at a time: a second start while one is up adds nothing, and without a running
    // scene there is nowhere to put it.
    if (busyWheel || !scene) return;
    busyWheel = Spinwheel::create();
    if (!busyWheel) return;
    // The screen's own reference keeps the pointer valid even if the scene carrying the wheel is
    // destroyed before the unpacking ends.
    busyWheel->retain();
    scene->addChild(busyWheel);
}

// Runs on the callback and again from the destructor; the null test makes a repeated call do
// nothing. The node leaves its parent before the release, so it is still alive when removed.
void HomeScene::onUnpackingFinished() {
    if (!busyWheel) return;
    busyWheel->removeFromParent();
    busyWheel->release();
    busyWheel = nullptr;
}

void HomeScene::addProgressBar() {
    if (progressBar) return;
    engine::Node* bar = makeProgressBar();
    if (!bar) return;
    const engine::Size win = ViewSettings::getScreenSize();
    const float g = ViewSettings::getGuiScale();
    bar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // Hung just under the top bar (its back-button corner sits 15 below it), clear of its dots.
    bar->setPosition(engine::Vec2(win.width * 0.5f, ViewSettings::getExitPos().y + 15.f * g - 8.f * g));
    bar->setScale(g);
    addChild(bar, kProgressBarZ);
    progressBar = bar;
}

void HomeScene::removeProgressBar() {
    if (!progressBar) return;
    progressBar->removeFromParent();
    // The bar is not retained and may be gone after its removal, so the pointer is cleared; that
    // also lets the next download add a new one.
    progressBar = nullptr;
}

void onAndroidExit(HomeScene* home) { home->getFlow().showExitWindow(); }

bool onIOSLaunch(engine::Node* layer) { return Interruptions::showLaunchWindow(layer); }

}  // namespace Game
