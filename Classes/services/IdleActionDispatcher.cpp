/*
 * Counts idle time per listener and calls onIdle once a listener's limit is passed. The scheduler
 * drives update() each frame, while a touch listener sets all the counters back to zero through
 * onUserInteraction(). Both hooks are installed by start() on the first shared() call and taken
 * out by releaseShared().
 */
#include "services/IdleActionDispatcher.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scheduler.h"

namespace Game {
namespace {

IdleActionDispatcher* sharedDispatcher = nullptr;

}  // namespace

IdleActionDispatcher* IdleActionDispatcher::shared() {
    if (!sharedDispatcher) {
        // The reference taken by construction is the one the process-wide pointer holds.
        sharedDispatcher = new IdleActionDispatcher();
        sharedDispatcher->start();
    }
    return sharedDispatcher;
}

void IdleActionDispatcher::start() {
    engine::Director* director = engine::Director::getInstance();
    director->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, false);
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->retain();
    // Not swallowing, and ahead of the scene graph: screens still get every touch.
    touchListener->setSwallowTouches(false);
    touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        onUserInteraction();
        // Claiming the touch is what makes the dispatcher deliver its end too, so a long press
        // restarts the count when the finger lifts.
        return true;
    };
    touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) { onUserInteraction(); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, -1);
}

void IdleActionDispatcher::releaseShared() {
    IdleActionDispatcher* dispatcher = sharedDispatcher;
    if (!dispatcher) return;
    sharedDispatcher = nullptr;
    engine::Director* director = engine::Director::getInstance();
    // Both hooks hold callbacks that capture the dispatcher, so they are removed before its
    // reference is released.
    director->getScheduler()->unscheduleUpdate(dispatcher);
    director->getEventDispatcher()->removeEventListener(dispatcher->touchListener);
    dispatcher->release();
}

IdleActionDispatcher::~IdleActionDispatcher() {
    if (touchListener) touchListener->release();
}

void IdleActionDispatcher::addListener(IdleActionListener* listener, float limit) {
    // Adding a listener again replaces its record: the count restarts at zero and a pause is lost.
    listeners[listener] = std::make_shared<ListenerTimerInfo>(limit);
}

void IdleActionDispatcher::removeListener(IdleActionListener* listener) {
    listeners.erase(listener);
}

void IdleActionDispatcher::setIdleLimit(IdleActionListener* listener, float limit) {
    auto it = listeners.find(listener);
    if (it != listeners.end()) it->second->limit = limit;
}

void IdleActionDispatcher::setListenerPaused(IdleActionListener* listener, bool paused) {
    auto it = listeners.find(listener);
    if (it != listeners.end()) it->second->paused = paused;
}

void IdleActionDispatcher::onUserInteraction() {
    for (auto& entry : listeners) entry.second->elapsed = 0.0f;
}

// Compares the record as well as the pointer, so a listener removed and added again during a tick
// is not called through its old entry.
bool IdleActionDispatcher::isRegistered(IdleActionListener* listener,
                                        const std::shared_ptr<ListenerTimerInfo>& timer) const {
    auto it = listeners.find(listener);
    return it != listeners.end() && it->second == timer;
}

void IdleActionDispatcher::update(float dt) {
    // A copy, so that call-backs may add or remove listeners; the timer records are shared.
    // A listener removed by an earlier call-back of this tick may be gone: it is not called.
    const auto snapshot = listeners;
    for (const auto& entry : snapshot) {
        ListenerTimerInfo& timer = *entry.second;
        timer.elapsed += dt;
        // The limit must be exceeded: with a limit of 5 and ticks of 0.5, the tenth reaches 5.0
        // and stays quiet, the eleventh fires. A paused listener already past its limit fires on
        // the first tick after resuming.
        if (timer.elapsed > timer.limit && !timer.paused && isRegistered(entry.first, entry.second)) {
            entry.first->onIdle(this);
            // The snapshot still holds the record, so this is valid even if onIdle removed the
            // listener.
            timer.elapsed = 0.0f;
        }
    }
}

}  // namespace Game
