#include "phone/HomeScene.h"

#include <string>
#include <vector>

#include "Controls.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/MoreAppsLayer.h"
#include "overlays/RequestReviewLayer.h"
#include "phone/ChargerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/DialerScene.h"
#include "phone/MessageScene.h"
#include "phone/RingerScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "ui/DownloadProgressbar.h"

namespace Game {

namespace {

// --- Screens and windows opened from here ------------------------------------------------

engine::Scene* makeDialerScene() { return DialerScene::createScene(0, ""); }
engine::Scene* makeMessagesScene() { return MessageScene::createScene(); }
engine::Scene* makeGamesScene() { return GameSelectionScene::createScene(); }
// The music screen opens on the first instrument.
engine::Scene* makeMusicScene() { return MusicScene::createScene(0); }
engine::Scene* makeContactsScene() {
    ContactsListScene* list = ContactsListScene::create();
    if (!list) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(list);
    return scene;
}

// The skeletons of the contact list and the dialer: their pictures are decoded ahead with the
// home screen's.
const char* const kWarmUpSkeletons[] = {"contactlist", "dialer_screen"};
// Warms up the contact list and the dialer, whose layers are dropped again at the frame's end.
void createThrowAwayLayers() {
    ContactsListScene::create();
    DialerScene::create(0, "");
}

// The ringing screen blocks the incoming call and the charger; the charger screen another charger.
bool isRingingScreen(engine::Node* screen) { return dynamic_cast<RingerScene*>(screen) != nullptr; }
bool isChargerScreen(engine::Node* screen) { return dynamic_cast<ChargerScene*>(screen) != nullptr; }

void showIncomingCall() { pushScreen(RingerScene::createScene(IncomingCall, -1, ""), SlideFrom::Right); }
void showMissedCall() { engine::Director::getInstance()->pushScene(RingerScene::createScene(MissedCall, -1, "")); }
void pushChargerScreen() { pushScreen(ChargerScene::createScene(), SlideFrom::Top); }
// The language window, added to the running scene and shown.
void showLanguageWindow(engine::Node* scene) {
    if (!scene) return;
    LanguagesLayer* window = LanguagesLayer::create();
    scene->addChild(window);
    window->show();
}
// The review window (`review`) or the more-apps window, in exit mode or not.
engine::Node* makeExitWindow(bool review, bool exitMode) {
    if (review) return RequestReviewLayer::create(exitMode);
    return MoreAppsLayer::create(exitMode);
}
// The review and more-apps windows: their removal brings the boy and his sound back.
bool isExitWindow(engine::Node* node) {
    return dynamic_cast<RequestReviewLayer*>(node) || dynamic_cast<MoreAppsLayer*>(node);
}
// The voice-pack download progress bar.
engine::Node* makeProgressBar() { return DownloadProgressbar::create(); }
void watchDownloads(HomeScene* home) { DownloadManager::shared()->addObserver(home); }
void stopWatchingDownloads(HomeScene* home) {
    if (auto manager = DownloadManager::sharedIfCreated()) manager->removeObserver(home);
}

// --- The screen's fixed data ----------------------------------------------------------------

struct IconGroup {
    HomeTouchType type;
    std::vector<std::string> slots;
    const char* bone;
    engine::Scene* (*makeScene)();
    SlideFrom from;
};

// In hit-test order.
const IconGroup kIconGroups[] = {
    {HomeTouchType::Contacts,
     {"cotact_list", "cotact_list2", "cotact_list3", "cotact_list4"},
     "cotact_button",
     makeContactsScene,
     SlideFrom::Left},
    {HomeTouchType::Music,
     {"musical_icon", "musical_icon2", "musical_icon3", "musical_icon4"},
     "music_button",
     makeMusicScene,
     SlideFrom::Right},
    {HomeTouchType::Games,
     {"game_icon", "game_icon2", "game_icon3", "game_icon4"},
     "game_button",
     makeGamesScene,
     SlideFrom::Left},
    {HomeTouchType::Messages,
     {"sms_icon", "sms_icon2", "sms_icon3", "sms_icon4"},
     "message_button",
     makeMessagesScene,
     SlideFrom::Top},
    {HomeTouchType::Dialer,
     {"calling_icon", "calling_icon2", "calling_icon3", "calling_icon4"},
     "dialer_button",
     makeDialerScene,
     SlideFrom::Left},
};

const IconGroup* findGroup(HomeTouchType type) {
    for (const IconGroup& group : kIconGroups) {
        if (group.type == type) return &group;
    }
    return nullptr;
}

// The skeletons the screen is built from.
const char* const kSkeletonFiles[] = {"bg", "home_screen", "bird"};

constexpr float kIdleSeconds = 180.f;
constexpr float kChargerSeconds = 600.f;
const char* const kChargerKey = "chargerKey";
constexpr float kPressEffectScale = 1.4f;
constexpr float kLoopDelay = 0.25f;
constexpr int kLoopDelayTag = 0x4853;  // the delayed start of the home loop
constexpr int kWarningZ = 10;
constexpr int kExitWindowZ = 3;
constexpr int kBirdZ = 10;
constexpr int kExitButtonZ = 2;
// Above the header (z-order 1), which would hide it: both sit at the top of the window.
constexpr int kProgressBarZ = 2;
constexpr float kExitButtonScale = 1.2f;
constexpr int kMissedCallEvery = 4;
constexpr int kReviewEvery = 3;

const char* const kTapSound = "home/button_tap";
const char* const kLoadingSound = "home/home_screen_loading";
const char* const kLoopSound = "home/home_screen_default";
const char* const kLongPressKey = "Long press and hold for 3 seconds to open";

// The screen layer of the scene on top is its child after the camera. A screen still sliding in
// counts as on top already: the transition is what runs, the screen is its incoming scene.
bool ringingOrChargerOnTop(bool orCharger) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (engine::TransitionScene* slide = scene ? scene->asTransition() : nullptr) scene = slide->getInScene();
    if (!scene || scene->getChildrenCount() < 2) return false;
    engine::Node* screen = scene->getChildren()[1];
    return isRingingScreen(screen) || (orCharger && isChargerScreen(screen));
}

// A screen already pushed or popped in this frame: a second push then would leave the first
// screen in the stack without ever having been shown, and it could not be left afterwards.
bool screenChangePending() {
    engine::Director* director = engine::Director::getInstance();
    const std::vector<engine::Scene*>& stack = director->getSceneStack();
    return !stack.empty() && stack.back() != director->getRunningScene();
}

int32_t launchCount() { return SettingsManager::shared()->getLaunchCount(); }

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
    for (const char* name : kWarmUpSkeletons) atlases.push_back(std::string("animations/") + name + ".atlas");
    return atlases;
}

HomeScene::HomeScene() {
    IdleActionDispatcher::shared()->addListener(this, kIdleSeconds);
    watchDownloads(this);
}

HomeScene::~HomeScene() {
    stopWatchingDownloads(this);
    IdleActionDispatcher::shared()->removeListener(this);
    if (chargerTimerTarget) {
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(chargerTimerTarget);
        chargerTimerTarget->release();
    }
}

bool HomeScene::init(bool firstEntry_) {
    if (!BaseLayer::init()) return false;
    firstEntry = firstEntry_;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float g = ViewSettings::getGuiScale();

    dropUnusedSkeletons();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    SoundManager::shared()->unloadAllEffects();
    createThrowAwayLayers();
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

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!heldTouch.isFree()) return false;
        touchedType = getTouchResult(touch);
        return touchedType != HomeTouchType::None && heldTouch.take(touch);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (!heldTouch.release(touch)) return;
        if (getTouchResult(touch) == touchedType) openView(touchedType);
        touchedType = HomeTouchType::None;
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        if (heldTouch.release(touch)) touchedType = HomeTouchType::None;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    updateAnim();

    // Not tied to this screen being shown: the charger also comes over the other screens.
    chargerTimerTarget = engine::Sprite::create();
    chargerTimerTarget->retain();
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { showCharger(); }, chargerTimerTarget,
                                                              kChargerSeconds, engine::REPEAT_FOREVER, 0.f, false,
                                                              kChargerKey);
    return true;
}

HomeTouchType HomeScene::getTouchResult(engine::Touch* touch) const { return getTouchResult(touch->getLocation()); }

HomeTouchType HomeScene::getTouchResult(const engine::Vec2& location) const {
    if (!homeSkeleton) return HomeTouchType::None;
    for (const IconGroup& group : kIconGroups) {
        if (getSlotContainsPoint(homeSkeleton, group.slots, location)) return group.type;
    }
    return HomeTouchType::None;
}

void HomeScene::openView(HomeTouchType type) {
    if (opening || type == HomeTouchType::None) return;
    const IconGroup* group = findGroup(type);
    if (!group) return;
    engine::Scene* scene = group->makeScene();
    if (!scene) return;
    opening = true;
    pushScreen(scene, group->from);
    playPressEffectByBone(this, homeSkeleton, group->bone, kPressEffectScale);
    SoundManager::shared()->playEffectByName(kTapSound, false);
}

void HomeScene::updateAnim() {
    homeSkeleton->setAnimation(0, "boy_entry", false);
    homeSkeleton->addAnimation(0, "boy_default", true, 0.f);
}

void HomeScene::updateSound() {
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    if (!loadingSoundPending) {
        // A window closed over the running home screen (not in exit mode, which stopped every
        // sound) comes here with the loop still playing: a second would play on, never stopped.
        // Within the jingle the loop has not started: it starts now instead of after the jingle.
        if (getActionByTag(kLoopDelayTag)) {
            stopActionByTag(kLoopDelayTag);
        } else {
            sound->stopEffect(homeSoundId);
        }
        homeSoundId = sound->playEffectByName(kLoopSound, true);
        return;
    }
    loadingSoundPending = false;
    homeSoundId = sound->playEffectByName(kLoadingSound, false);
    engine::Action* startLoop =
        engine::Sequence::create(engine::DelayTime::create(kLoopDelay), engine::CallFunc::create([this] {
                                     homeSoundId = SoundManager::shared()->playEffectByName(kLoopSound, true);
                                 }));
    startLoop->setTag(kLoopDelayTag);
    runAction(startLoop);
}

void HomeScene::onEnter() {
    BaseLayer::onEnter();
    opening = false;
    if (!missedCallShown && !firstEntry) {
        const int32_t count = launchCount();
        if (count != 0 && count % kMissedCallEvery == 0) {
            missedCallShown = true;
            showMissedCall();
        }
    }
    updateSound();
}

void HomeScene::onExitTransitionDidStart() {
    BaseLayer::onExitTransitionDidStart();
    // A screen opened within the loading jingle: its delayed loop must not start under the new
    // screen (and then again on return, leaving one loop nobody stops).
    stopActionByTag(kLoopDelayTag);
    SoundManager::shared()->stopEffect(homeSoundId);
    opening = true;
    firstEntry = false;
}

void HomeScene::removeChild(engine::Node* child, bool cleanup) {
    if (isExitWindow(child)) {
        updateAnim();
        updateSound();
    }
    BaseLayer::removeChild(child, cleanup);
}

void HomeScene::onIdle(IdleActionDispatcher*) {
    if (ringingOrChargerOnTop(false) || screenChangePending()) return;
    showIncomingCall();
}

void HomeScene::showCharger() {
    if (ringingOrChargerOnTop(true) || screenChangePending()) return;
    pushChargerScreen();
}

void HomeScene::onLanguageButton(bool heldLongEnough) {
    if (opening) return;
    if (heldLongEnough) {
        showLanguageWindow(getParent());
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

void HomeScene::backAction() {
    // A screen opened in this frame is on its way: the back press must not show the exit window
    // on the home screen under it.
    if (opening) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (child == scene->getDefaultCamera() || child == this) continue;
            child->removeFromParentAndCleanup(true);
            return;
        }
    }
    if (exitWindowShown) engine::Director::getInstance()->end();
    onAndroidExit(this);
    exitWindowShown = true;
}

void HomeScene::onDownloadingStarted() { addProgressBar(); }

void HomeScene::onDownloadingFinished() { removeProgressBar(); }

void HomeScene::addProgressBar() {
    if (progressBar) return;
    engine::Node* bar = makeProgressBar();
    if (!bar) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float g = ViewSettings::getGuiScale();
    bar->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    bar->setPosition(engine::Vec2(win.width * 0.5f, win.height - 10.f * g));
    bar->setScale(g);
    addChild(bar, kProgressBarZ);
    progressBar = bar;
}

void HomeScene::removeProgressBar() {
    if (!progressBar) return;
    progressBar->removeFromParent();
    progressBar = nullptr;
}

void onAndroidExit(HomeScene* home) {
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    sound->stopAllEffects();
    sound->stopTrack();
    // Nothing unpauses it: after the exit window no incoming call rings for the rest of the run.
    IdleActionDispatcher::shared()->setListenerPaused(home, true);
    const int32_t count = launchCount();
    const bool review = count != 0 && count % kReviewEvery == 0;
    if (engine::Node* window = makeExitWindow(review, true)) home->addChild(window, kExitWindowZ);
}

bool onIOSLaunch(engine::Node* layer) {
    const int32_t count = launchCount();
    if (count == 0) return false;
    engine::Node* window = makeExitWindow(count % kReviewEvery == 0, false);
    if (!window) return false;
    layer->addChild(window, kExitWindowZ);
    return true;
}

}  // namespace Game
