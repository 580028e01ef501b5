/*
 * Runs callbacks once per frame and keeps the lists behind them: per-frame updates sorted by
 * priority, and one record per target that holds its timers. update() walks both while updating_
 * is above zero, and during that time unscheduling only marks entries as removed. purge() frees
 * the marked ones once the pass is over, so pointers held by the loops stay valid whatever a
 * callback unschedules. Work from other threads crosses through a queue guarded by workMutex_; the
 * rest of the state is used without a lock.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {
// Frame times are sums of floats: a timer due at exactly its interval must not slip a frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (UpdateEntry* e : updates_) delete e;
    for (TargetTimers* t : timerTargets_) {
        for (Timer* timer : t->timers) delete timer;
        delete t;
    }
}

// --- per-frame updates ------------------------------------------------------------

Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) const {
    // Marked entries are passed over, so a target can have one live entry beside old ones waiting
    // for the purge.
    for (UpdateEntry* e : updates_)
        if (e->target == target && !e->removed) return e;
    return nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    if (!target || !callback) return;
    // Entries are never changed in place: the old one may be running right now.
    if (UpdateEntry* old = findUpdate(target)) {
        old->removed = true;
        needsPurge_ = true;
    }
    auto* entry = new UpdateEntry{std::move(callback), target, priority, paused, false};
    // After every entry of lower or equal priority.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const UpdateEntry* e) { return p < e->priority; });
    // Keeps the list sorted: with priorities 0, 0, 5 a new 0 goes in at index 2. A running pass
    // iterates over updatesRunning_, so the insertion does not disturb it.
    updates_.insert(at, entry);
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* e = findUpdate(target)) {
        e->removed = true;
        needsPurge_ = true;
    }
    // Inside a pass the entry may be the one now running, so the purge is left to the end of
    // update().
    if (!updating_) purge();
}

bool Scheduler::hasUpdate(void* target) const { return findUpdate(target) != nullptr; }

// --- timers -----------------------------------------------------------------------

Scheduler::TargetTimers* Scheduler::findTimers(void* target) const {
    auto it = timersByTarget_.find(target);
    return it == timersByTarget_.end() ? nullptr : it->second;
}

// `paused` counts only when the record is created; a target that already has one keeps its present
// state.
Scheduler::TargetTimers& Scheduler::timersOf(void* target, bool paused) {
    if (TargetTimers* t = findTimers(target)) return *t;
    auto* t = new TargetTimers{target, paused, {}};
    timerTargets_.push_back(t);
    timersByTarget_.emplace(target, t);
    return *t;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key) {
    if (!target || !callback) return;
    TargetTimers& owner = timersOf(target, paused);
    for (Timer* timer : owner.timers) {
        if (timer->removed || timer->key != key) continue;
        timer->removed = true;  // replaced by a fresh timer under the same key
        needsPurge_ = true;
    }
    // Negative intervals and delays become 0. With a delay of 0 the first run waits for one
    // interval instead.
    auto* timer = new Timer{std::move(callback), key, std::max(0.f, interval), std::max(0.f, delay), 0, repeat, 0,
                            delay > 0.f, false};
    owner.timers.push_back(timer);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetTimers* owner = findTimers(target);
    if (!owner) return;
    for (Timer* timer : owner->timers) {
        if (!timer->removed && timer->key == key) {
            timer->removed = true;
            needsPurge_ = true;
        }
    }
    if (!updating_) purge();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    const TargetTimers* owner = findTimers(target);
    if (!owner) return false;
    for (const Timer* timer : owner->timers)
        if (!timer->removed && timer->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    if (UpdateEntry* e = findUpdate(target)) {
        e->removed = true;
        needsPurge_ = true;
    }
    if (TargetTimers* owner = findTimers(target)) {
        for (Timer* timer : owner->timers) timer->removed = true;
        needsPurge_ = true;
    }
    if (!updating_) purge();
}

void Scheduler::unscheduleAll() {
    // Updates at PRIORITY_SYSTEM survive, while timers are marked whatever target they belong to.
    for (UpdateEntry* e : updates_)
        if (e->priority != PRIORITY_SYSTEM) e->removed = true;
    for (TargetTimers* owner : timerTargets_)
        for (Timer* timer : owner->timers) timer->removed = true;
    needsPurge_ = true;
    if (!updating_) purge();
}

void Scheduler::pauseTarget(void* target) {
    if (UpdateEntry* e = findUpdate(target)) e->paused = true;
    if (TargetTimers* owner = findTimers(target)) owner->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (UpdateEntry* e = findUpdate(target)) e->paused = false;
    if (TargetTimers* owner = findTimers(target)) owner->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    if (const UpdateEntry* e = findUpdate(target)) return e->paused;
    if (const TargetTimers* owner = findTimers(target)) return owner->paused;
    return false;
}

void Scheduler::performInMainThread(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(workMutex_);
    work_.push_back(std::move(work));
}

// --- the frame --------------------------------------------------------------------

bool Scheduler::tick(Timer& timer, double dt) {
    // With delay 1, interval 0.5 and frames of 0.4 s, elapsed reaches 1.2 on the third frame: the
    // first run, leaving 0.2. The next frame makes 0.6: the second run, leaving 0.1. Carrying the
    // rest over keeps the average rate.
    timer.elapsed += dt;
    if (timer.delayPending) {
        if (timer.elapsed + kTimeEpsilon < timer.delay) return false;
        timer.delayPending = false;
        timer.elapsed -= timer.delay;
    } else {
        if (timer.elapsed + kTimeEpsilon < timer.interval) return false;
        timer.elapsed -= timer.interval;
    }
    // The tolerance lets a run start slightly early, which can leave a tiny negative remainder.
    if (timer.elapsed < 0) timer.elapsed = 0;
    // Large frames do not replay missed runs: at most one call per frame.
    if (timer.interval > 0 && timer.elapsed > timer.interval) timer.elapsed = timer.interval;
    ++timer.timesRun;
    // `repeat` counts the runs after the first: with 2, the third run makes timesRun 3 and ends
    // the timer.
    const bool usedUp = timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat;
    // Marked before the callback runs, so that the callback can schedule the same key again
    // without this timer counting as live.
    if (usedUp) timer.removed = true;
    timer.callback(float(dt));  // the timer lives until the purge, whatever the callback does
    return usedUp;
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    ++updating_;
    // Entries scheduled during the pass first run in the next frame.
    updatesRunning_.assign(updates_.begin(), updates_.end());
    for (UpdateEntry* e : updatesRunning_) {
        if (e->removed || e->paused) continue;
        e->callback(dt);
    }
    // Indices rather than iterators, since a callback may add targets or timers and make the
    // vectors reallocate. Each count is taken before its loop, so a target first added by a timer
    // waits for the next frame.
    const std::size_t targets = timerTargets_.size();
    for (std::size_t i = 0; i < targets; ++i) {
        TargetTimers* owner = timerTargets_[i];
        const std::size_t count = owner->timers.size();
        for (std::size_t j = 0; j < count && !owner->paused; ++j) {
            Timer* timer = owner->timers[j];
            if (timer->removed) continue;
            if (tick(*timer, dt)) needsPurge_ = true;
        }
    }
    --updating_;
    purge();
    runMainThreadWork();
}

void Scheduler::runMainThreadWork() {
    {
        std::lock_guard<std::mutex> lock(workMutex_);
        // The swap empties the queue under a short lock. The work then runs unlocked, so it may
        // call performInMainThread() itself; what it adds waits for the next call.
        workRunning_.swap(work_);
    }
    for (auto& work : workRunning_) work();
    workRunning_.clear();
}

void Scheduler::purge() {
    if (updating_ || !needsPurge_) return;
    needsPurge_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](UpdateEntry* e) {
                                      if (!e->removed) return false;
                                      // remove_if tests each element once, so an entry is deleted
                                      // once; erase then drops the leftover slots.
                                      delete e;
                                      return true;
                                  }),
                   updates_.end());
    for (auto it = timerTargets_.begin(); it != timerTargets_.end();) {
        TargetTimers* owner = *it;
        owner->timers.erase(std::remove_if(owner->timers.begin(), owner->timers.end(),
                                           [](Timer* t) {
                                               if (!t->removed) return false;
                                               delete t;
                                               return true;
                                           }),
                            owner->timers.end());
        if (owner->timers.empty()) {
            timersByTarget_.erase(owner->target);
            delete owner;
            it = timerTargets_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
