#pragma once
// Per-frame updates and keyed timers. Targets are plain addresses: a node, a
// service or anything else that outlives its schedules (nodes unschedule
// themselves on cleanup and destruction). Every change may be made from
// inside a callback: removed entries are skipped and purged after the pass.
#include <climits>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Repeat count of a timer that never stops.
constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    // The action manager's update runs before every other per-frame update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One frame: per-frame updates by ascending priority (equal priorities in order of
    // scheduling), then timers in order of scheduling, then work queued from other threads.
    void update(float dt);

    // --- per-frame updates (one per target) -------------------------------------
    // Scheduling a target again replaces its callback and priority.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool hasUpdate(void* target) const;

    // --- keyed timers -----------------------------------------------------------
    // The callback first runs once `delay` seconds have accumulated, then every `interval`
    // seconds (0: every frame), `repeat` more times (REPEAT_FOREVER: without end). Scheduling a
    // key that the target already has replaces that timer (its time starts again).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Everything of one target, or of all targets (the system update of the action manager stays).
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target keeps its schedules; its callbacks do not run and its timers do not advance.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Runs `work` on the thread that calls update(), at the end of the next frame. Thread-safe.
    void performInMainThread(std::function<void()> work);
    // Runs the work queued so far (update() ends with it; the director calls it on frames that do
    // not update, so that work that resumes a paused or stopped loop still arrives).
    void runMainThreadWork();

    // Multiplies every frame time (1: normal speed).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

private:
    struct UpdateEntry {
        Callback callback;
        void* target;
        int priority;
        bool paused;
        bool removed;
    };
    struct Timer {
        Callback callback;
        std::string key;
        double interval;
        double delay;
        double elapsed = 0;
        unsigned repeat;
        unsigned timesRun = 0;
        bool delayPending;
        bool removed = false;
    };
    struct TargetTimers {
        void* target;
        bool paused;
        std::vector<Timer*> timers;
    };

    UpdateEntry* findUpdate(void* target) const;
    TargetTimers* findTimers(void* target) const;
    TargetTimers& timersOf(void* target, bool paused);
    // Returns true when the timer is used up.
    static bool tick(Timer& timer, double dt);
    void purge();

    std::vector<UpdateEntry*> updates_;
    std::vector<UpdateEntry*> updatesRunning_;
    std::vector<TargetTimers*> timerTargets_;
    std::unordered_map<void*, TargetTimers*> timersByTarget_;
    int updating_ = 0;
    bool needsPurge_ = false;
    float timeScale_ = 1.f;

    std::mutex workMutex_;
    std::vector<std::function<void()>> work_;
    std::vector<std::function<void()>> workRunning_;
};

}  // namespace engine
