/*
 * Pushes the call, charger and sleep screens over whatever scene shows, and hangs the exit, launch
 * and language windows on a given node. The constructor registers an idle listener and two timers,
 * which drive the call, the charger and the sleep; the destructor has to undo all three. Before
 * these push anything they look at the scene on top and at any change still waiting, and skip or
 * put off their turn if it does not suit. The shared play clock links them: tickPlayClock() feeds
 * it, and calls and the charger are held back when it is nearly used up. The launch count picks
 * the runs with a missed call and the kind of exit or launch window.
 */
#include "phone/Interruptions.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/MoreAppsLayer.h"
#include "overlays/RequestReviewLayer.h"
#include "phone/ChargerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/DialerScene.h"
#include "phone/MessageScene.h"
#include "phone/CallerScene.h"
#include "phone/RingerScene.h"
#include "phone/SleepScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"
#include "services/PlayClock.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"

namespace Game {

namespace {

engine::Scene* makeDialerScene() { return DialerScene::createScene(0, ""); }
engine::Scene* makeMessagesScene() { return MessageScene::createScene(); }
engine::Scene* makeGamesScene() { return GameSelectionScene::createScene(); }
// The music screen opens on the first instrument.
engine::Scene* makeMusicScene() { return MusicScene::createScene(0); }
// ContactsListScene::create() gives a layer, so it is wrapped in a scene here before it can be
// pushed. A failed create passes on as null.
engine::Scene* makeContactsScene() {
    ContactsListScene* list = ContactsListScene::create();
    if (!list) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(list);
    return scene;
}

// The slot and bone strings are looked up in the home skeleton, so their spelling has to stay as
// the skeleton has it.
const std::vector<HomeIcon> kIcons = {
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

// The contact list and the dialer are built ahead.
const char* const kWarmUpSkeletons[] = {"contactlist", "dialer_screen"};

// Both timers hang on the same target, and the key is what tells them apart.
const char* const kChargerKey = "chargerKey";
const char* const kPlayClockKey = "playClockKey";
constexpr int kExitWindowZ = 3;
// Launch counts 4, 8 and 12 bring a missed call, counts 3, 6, 9 and 12 the review window; at 12
// both apply.
constexpr int kMissedCallEvery = 4;
constexpr int kReviewEvery = 3;
constexpr float kNoInterruptionBeforeSleep = 30.f;

int32_t launchCount() { return SettingsManager::shared()->getLaunchCount(); }

// The review window (`review`) or the more-apps window, in exit mode or not.
engine::Node* makeExitWindow(bool review, bool exitMode) {
    if (review) return RequestReviewLayer::create(exitMode);
    return MoreAppsLayer::create(exitMode);
}

}  // namespace

// The dispatcher keeps a pointer to this object and both timer lambdas capture `this`, so none of
// the three registrations may outlive it.
Interruptions::Interruptions(engine::Node* homeScreen) : home(homeScreen) {
    IdleActionDispatcher::shared()->addListener(this, kIdleSeconds);
    // Not tied to the home screen being shown: the charger also comes over the other screens.
    chargerTimerTarget = engine::Sprite::create();
    // The sprite gets no parent, so this reference is what keeps the timer target alive until the
    // destructor.
    chargerTimerTarget->retain();
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { showCharger(); }, chargerTimerTarget,
                                                              kChargerSeconds, engine::REPEAT_FOREVER, 0.f, false,
                                                              kChargerKey);
    // An interval of 0 runs the callback each frame, with the frame's time as `dt`.
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { tickPlayClock(dt); },
                                                              chargerTimerTarget, 0.f, engine::REPEAT_FOREVER, 0.f,
                                                              false, kPlayClockKey);
}

// The timers go before the release, because the target is needed to find them and may be gone
// afterwards.
Interruptions::~Interruptions() {
    IdleActionDispatcher::shared()->removeListener(this);
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(chargerTimerTarget);
    chargerTimerTarget->release();
}

const std::vector<HomeIcon>& Interruptions::icons() { return kIcons; }

// The pointer leads into the static table and stays valid for the whole run. A type without a row,
// such as None, gives null.
const HomeIcon* Interruptions::iconOf(HomeTouchType type) {
    for (const HomeIcon& icon : kIcons) {
        if (icon.type == type) return &icon;
    }
    return nullptr;
}

// "dialer_screen" becomes "animations/dialer_screen.atlas".
std::vector<std::string> Interruptions::warmUpAtlases() {
    std::vector<std::string> atlases;
    for (const char* name : kWarmUpSkeletons) atlases.push_back(std::string("animations/") + name + ".atlas");
    return atlases;
}

void Interruptions::warmUpScreens() {
    ContactsListScene::create();
    DialerScene::create(0, "");
}

// A charger on top does not stop the call, which then covers it; showCharger() in turn refuses to
// cover either of the two.
void Interruptions::onIdle(IdleActionDispatcher*) {
    if (isOnTop<RingerScene>() || screenChangePending() || sleepDue()) return;
    pushScreen(RingerScene::createScene(IncomingCall, -1, ""), SlideFrom::Right);
}

// A refused charger is not kept for later: the next try is the timer's next run, 600 s on.
void Interruptions::showCharger() {
    if (isOnTop<RingerScene>() || isOnTop<ChargerScene>() || screenChangePending() || sleepDue()) return;
    pushScreen(ChargerScene::createScene(), SlideFrom::Top);
}

bool Interruptions::isAsleep() { return isOnTop<SleepScene>(); }

// The comparison is strict: with exactly 30 s left an interruption may still start, with 29 s left
// it may not.
bool Interruptions::sleepDue() {
    // An interruption the sleep would cut short within moments is not started either.
    return isAsleep() || PlayClock::shared()->secondsLeft() < kNoInterruptionBeforeSleep;
}

// False only puts the sleep off, since tickPlayClock() asks again on the next frame.
bool Interruptions::canFallAsleep() {
    if (screenChangePending() || isOnTop<CallerScene>()) return false;
    // A call being made connects by itself and is then waited for; a ringing call or a missed-call
    // notice waits for a child and would keep the phone awake for ever: the sleep comes over it.
    engine::Node* top = screenOnTop();
    auto* ringer = dynamic_cast<RingerScene*>(top);
    if (ringer && (ringer->getType() == CallingContact || ringer->getType() == CallingNumber)) return false;
    // A screen that is no BaseLayer has no active state to ask and does not block the sleep;
    // having no screen at all does.
    auto* screen = dynamic_cast<BaseLayer*>(top);
    if (!top || (screen && !screen->isActive())) return false;
    // A grown-up window (or the exit window) over the screen is a grown-up at the phone.
    if (overlayOver(top)) return false;
    for (engine::Node* child : top->getChildren()) {
        if (isExitWindow(child)) return false;
    }
    return true;
}

void Interruptions::tickPlayClock(float dt) {
    // Time asleep is not counted, and this return also keeps a second sleep screen from being
    // pushed over the first.
    if (isAsleep()) return;
    std::shared_ptr<PlayClock> clock = PlayClock::shared();
    clock->add(dt);
    if (!clock->isUp() || !canFallAsleep()) return;
    engine::log("Interruptions: the play time is up; the phone falls asleep");
    pushScreen(SleepScene::createScene(), SlideFrom::Top);
}

void Interruptions::onHomeEntered(bool launchEntry) {
    if (missedCallShown || launchEntry) return;
    const int32_t count = launchCount();
    // Zero needs its own test, because 0 % 4 is 0 as well.
    if (count == 0 || count % kMissedCallEvery != 0) return;
    missedCallShown = true;
    // This goes straight to the director, without a slide and without asking whether another
    // screen change waits.
    engine::Director::getInstance()->pushScene(RingerScene::createScene(MissedCall, -1, ""));
}

void Interruptions::showExitWindow() {
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    sound->stopAllEffects();
    sound->stopTrack();
    // Nothing unpauses it: after the exit window no incoming call rings for the rest of the run.
    IdleActionDispatcher::shared()->setListenerPaused(this, true);
    const int32_t count = launchCount();
    // Count 6 gives the review window; counts 0 and 4 give the more-apps window.
    const bool review = count != 0 && count % kReviewEvery == 0;
    if (engine::Node* window = makeExitWindow(review, true)) addOnWindow(home, window, kExitWindowZ);
}

void Interruptions::onBack() {
    if (engine::Node* window = overlayOver(home)) {
        window->removeFromParentAndCleanup(true);
        return;
    }
    // The flag is never reset: it says that the exit window has been shown in this run, not that
    // it is still open. From then on, a back that finds no window over the home screen ends the
    // app.
    if (exitWindowShown) engine::Director::getInstance()->end();
    showExitWindow();
    exitWindowShown = true;
}

// Count 0 shows nothing, 1 and 2 give the more-apps window, 3 the review window. False also covers
// a window that could not be created.
bool Interruptions::showLaunchWindow(engine::Node* layer) {
    const int32_t count = launchCount();
    if (count == 0) return false;
    engine::Node* window = makeExitWindow(count % kReviewEvery == 0, false);
    if (!window) return false;
    addOnWindow(layer, window, kExitWindowZ);
    return true;
}

// Null is allowed and gives false.
bool Interruptions::isExitWindow(engine::Node* node) {
    return dynamic_cast<RequestReviewLayer*>(node) || dynamic_cast<MoreAppsLayer*>(node);
}

void Interruptions::showLanguageWindow(engine::Node* scene) {
    if (!scene) return;
    LanguagesLayer* window = LanguagesLayer::create();
    scene->addChild(window);
    window->show();
}

}  // namespace Game
