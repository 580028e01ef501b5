#include "shell/BaseLayer.h"

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/LoopingSound.h"
#include "shell/PressSparkle.h"

namespace Game {

namespace {
constexpr engine::EventKeyboard::KeyCode kBackKey = engine::EventKeyboard::KeyCode::KEY_BACK;
// The answer to an untaken tap: smaller than a control's sparkle, over the screen's art.
constexpr const char* kUntakenTapSound = "effects/misc/empty_tap";
constexpr float kUntakenTapScale = 0.6f;
constexpr int kUntakenTapZ = 50;
// A drumming finger gets a sparkle every so often, not a pile of them and a buzz of sounds.
constexpr int64_t kUntakenTapGapMs = 200;
}

BaseLayer::BaseLayer(SlideFrom from, CloseSounds sounds) : closeFrom(from), closeSounds(sounds) {}

BaseLayer::~BaseLayer() = default;

bool BaseLayer::init() {
    const bool initialised = engine::Layer::init();
    if (!initialised) {
        return false;
    }
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
        onKeyboardReleased(keyCode, event);
    };
    // Bound to this layer, so a screen covered by another gets no back key.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    // Hears only the touches no control, window or screen listener took; bound to this layer, so it
    // falls silent with the screen's other listeners while it leaves or is covered.
    auto* untaken = engine::EventListenerTouchOneByOne::create();
    untaken->setFallback(true);
    untaken->onTouchBegan = [this](engine::Touch*, engine::Event*) { return isActive(); };
    untaken->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { answerUntakenTap(touch->getLocation()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(untaken, this);

    // A covered screen hears nothing: its loops come back with its return anyway.
    auto* soundSwitch = engine::EventListenerCustom::create(SoundManager::kSoundSwitchedEvent,
                                                           [this](engine::EventCustom* event) {
                                                               const bool on = *static_cast<bool*>(event->getUserData());
                                                               if (acceptsSounds()) soundSwitched(on);
                                                           });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(soundSwitch, this);
    return initialised;
}

void BaseLayer::answerUntakenTap(const engine::Vec2& worldLocation) {
    if (!isActive()) return;
    const int64_t now = engine::Clock::nowMillis();
    if (lastUntakenTapMs >= 0 && now - lastUntakenTapMs < kUntakenTapGapMs) return;
    lastUntakenTapMs = now;
    showPressSparkle(this, convertToNodeSpace(worldLocation), kUntakenTapScale, kUntakenTapZ);
    SoundManager::shared()->playEffectByName(kUntakenTapSound, false);
}

void BaseLayer::onKeyboardReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*) {
    // Once the screen is on its way out (a tap in the same frame), the back key has nothing to do.
    if (keyCode == kBackKey && isActive()) {
        backAction();
    }
}

bool BaseLayer::canLeave() const {
    // A second leave in one frame or during the slide would take the screen beneath with it, or
    // leave a pushed screen in the stack that never showed.
    return isActive() && !gone && !screenChangePending();
}

bool BaseLayer::beginLeave(bool forGood) {
    if (!canLeave()) return false;
    leaving = true;
    leavingForGood = forGood;
    // Fingers still held on the screen are let go now: their ends would never reach it. The rest
    // of this frame's touches (another finger, the same event's later listeners) would start a
    // second change.
    getEventDispatcher()->cancelTouchesForTarget(this, true);
    getEventDispatcher()->pauseEventListenersForTarget(this, true);
    return true;
}

bool BaseLayer::openScreen(const SceneMaker& make, SlideFrom from) {
    if (!canLeave()) return false;
    engine::Scene* scene = make ? make() : nullptr;
    if (!scene || !beginLeave(false)) return false;
    pushScreen(scene, from);
    return true;
}

bool BaseLayer::replaceScreen(const SceneMaker& make, SlideFrom from) {
    if (!canLeave()) return false;
    engine::Scene* scene = make ? make() : nullptr;
    if (!scene || !beginLeave(true)) return false;
    engine::Director::getInstance()->replaceScene(engine::SlideInTransition::create(kScreenSlideSeconds, scene, from));
    return true;
}

bool BaseLayer::popThisScreen(SlideFrom from, CloseSounds sounds) {
    if (!beginLeave(true)) return false;
    if (sounds != CloseSounds::None) {
        stopLoops(false);
    }
    if (sounds == CloseSounds::AllEffects) {
        SoundManager::shared()->stopAllEffects();
    }
    popScreen(from);
    return true;
}

void BaseLayer::close() { close(closeSounds); }

void BaseLayer::close(CloseSounds sounds) { popThisScreen(closeFrom, sounds); }

void BaseLayer::onEnter() {
    engine::Layer::onEnter();
    const bool first = !shown;
    const bool returning = covered;
    shown = true;
    if (leaving) getEventDispatcher()->resumeEventListenersForTarget(this, true);
    leaving = false;
    leavingForGood = false;
    covered = false;
    if (first) {
        onShown();
    } else if (returning) {
        onUncovered();
        for (LoopingSound* loop : std::vector<LoopingSound*>(loops)) loop->resume();
    }
}

void BaseLayer::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    if (gone || covered) return;
    if (leaving && leavingForGood) {
        gone = true;
        onLeft();
        stopLoops(false);
        return;
    }
    covered = true;
    coveredOnce = true;
    // A finger held on this screen lifts over the one on top: its end would never come here.
    getEventDispatcher()->cancelTouchesForTarget(this, true);
    onCovered();
    stopLoops(true);
}

void BaseLayer::onExit() {
    engine::Layer::onExit();
    stopLoops(covered && !gone);
}

void BaseLayer::cleanup() {
    stopLoops(false);
    engine::Layer::cleanup();
}

void BaseLayer::soundSwitched(bool on) {
    for (LoopingSound* loop : std::vector<LoopingSound*>(loops)) loop->soundSwitched(on);
}

void BaseLayer::stopLoops(bool toResume) {
    for (LoopingSound* loop : std::vector<LoopingSound*>(loops)) loop->suspend(toResume);
}

}  // namespace Game
