/*
 * Drives the scheduler through a harness that advances the director in frames of 1/60 s, or by a
 * span of seconds, and records when callbacks run. Timers are identified by a key together with a
 * target pointer, so several tests use the address of a local int as the target. Callbacks capture
 * locals by reference, and the tests compare the recorded frames, order or counts with values
 * worked out from the intervals.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/Actions.h"
#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

struct SchedulerTest : ::testing::Test {
    Harness h{Size(400, 800)};
    Scheduler& scheduler() { return *h.director().getScheduler(); }
    // Runs one frame before returning, so a test starts counting after the scene is in place.
    Scene* runScene() {
        Scene* s = Scene::create();
        h.director().runWithScene(s);
        h.frame();
        return s;
    }
};

TEST_F(SchedulerTest, TimersFireWhenTheirTimeHasAccumulated) {
    // frames of 1/60 s; fire frames counted from the first frame after scheduling
    const struct {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        // Frames at 60 per second: 0.25 s is frame 15. Repeats come on top of the first firing, so
        // 2 repeats at 0.5 s give 30, 60 and 90. A delay takes the place of the first interval:
        // 0.1 s gives frame 6, and the next is 30 frames later, at 36.
        std::vector<int> fireFrames;
    } cases[] = {
        {"once after 0.25 s", 0.f, 0, 0.25f, {15}},
        {"every 0.5 s, 2 repeats", 0.5f, 2, 0.f, {30, 60, 90}},
        {"delay 0.1 then every 0.5", 0.5f, 1, 0.1f, {6, 36}},
        {"every frame, 3 repeats", 0.f, 3, 0.f, {1, 2, 3, 4}},
    };
    int target = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> fired;
        int frame = 0;
        scheduler().schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false,
                             "key");
        // 120 frames go well past the last expected firing at 90, so an extra one would show up in
        // the list.
        for (frame = 1; frame <= 120; ++frame) h.frame();
        EXPECT_EQ(fired, c.fireFrames);
        // A finished timer must remove itself; that also frees the key and target for the next
        // row.
        EXPECT_FALSE(scheduler().isScheduled("key", &target));
    }
}

TEST_F(SchedulerTest, DelayThenCallbackSequenceFiresInTheFrameTheDelayIsReached) {
    Scene* s = runScene();
    int frame = 0, firedAt = -1;
    s->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { firedAt = frame; })));
    for (frame = 1; frame <= 30; ++frame) h.frame();
    EXPECT_EQ(firedAt, 15);
}

TEST_F(SchedulerTest, KeyedRepeatForeverWithATargetInNoSceneSurvivesSceneChanges) {
    runScene();
    RefPtr<Node> loose(Node::create());  // never added to any scene
    int fired = 0;
    scheduler().schedule([&](float) { ++fired; }, loose.get(), 1.f, REPEAT_FOREVER, 0.f, false, "chargerKey");
    // A round changes the scene twice and advances 1 s in two halves, so five rounds fire a 1 s
    // timer five times. A timer paused or dropped with a scene would fall short.
    for (int second = 0; second < 5; ++second) {
        h.director().replaceScene(Scene::create());
        h.step(0.5f);
        h.director().pushScene(Scene::create());
        h.step(0.5f);
    }
    EXPECT_EQ(fired, 5);
    EXPECT_TRUE(scheduler().isScheduled("chargerKey", loose.get()));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInOrderOfScheduling) {
    std::string order;
    // Never read or set; their addresses serve as four distinct targets.
    int a, b, c, d;
    scheduler().scheduleUpdate([&](float) { order += 'a'; }, &a, 5, false);
    scheduler().scheduleUpdate([&](float) { order += 'b'; }, &b, -3, false);
    scheduler().scheduleUpdate([&](float) { order += 'c'; }, &c, 5, false);
    scheduler().scheduleUpdate([&](float) { order += 'd'; }, &d, 0, false);
    h.frame();
    // Lower numbers run first: -3, then 0, then the two at 5 in the order they were scheduled.
    EXPECT_EQ(order, "bdac");
}

TEST_F(SchedulerTest, UnschedulingFromInsideACallbackIsSafe) {
    int selfTarget, otherTarget;
    std::vector<std::string> calls;
    // Removes itself and two entries of another target while the scheduler is working through its
    // timers, so the walk must cope with entries vanishing during the call.
    scheduler().schedule(
        [&](float) {
            calls.push_back("self");
            scheduler().unschedule("k", &selfTarget);
            scheduler().unscheduleAllForTarget(&otherTarget);
            scheduler().unscheduleUpdate(&otherTarget);
        },
        &selfTarget, 0.f, false, "k");
    scheduler().schedule([&](float) { calls.push_back("other"); }, &otherTarget, 0.f, false, "k");
    scheduler().scheduleUpdate([&](float) { calls.push_back("update"); }, &otherTarget, 0, false);
    h.frames(3);
    // The update ran before the timers in the first frame; the other timer was removed before its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "self"}));
}

TEST_F(SchedulerTest, ACallbackMayRescheduleItsOwnKey) {
    int target;
    std::vector<int> fired;
    int frame = 0;
    // A named std::function lets the lambda schedule itself again by reference; it has to outlive
    // the frames that may call it.
    std::function<void(float)> again = [&](float) {
        fired.push_back(frame);
        // One-shot that schedules the next shot after 0.1 s under the same key.
        scheduler().schedule(again, &target, 0.f, 0, 0.1f, false, "shot");
    };
    scheduler().schedule(again, &target, 0.f, 0, 0.1f, false, "shot");
    for (frame = 1; frame <= 20; ++frame) h.frame();
    // 0.1 s is six frames, counted anew from each shot. The loop ends at 20, before a fourth shot
    // would be due at 24.
    EXPECT_EQ(fired, (std::vector<int>{6, 12, 18}));
}

TEST_F(SchedulerTest, PausedTargetsNeitherRunNorAdvance) {
    int target, fired = 0;
    scheduler().schedule([&](float) { ++fired; }, &target, 0.5f, false, "k");
    h.step(0.25f);
    scheduler().pauseTarget(&target);
    h.step(1.f);
    EXPECT_EQ(fired, 0);
    scheduler().resumeTarget(&target);
    // 0.25 s before the pause and 0.25 s after it make up the 0.5 s interval; the second spent
    // paused adds nothing.
    h.step(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST_F(SchedulerTest, NodeSchedulesRunOnlyWhileTheNodeRuns) {
    Scene* s = runScene();
    RefPtr<Node> n(Node::create());  // kept across frames before it joins the scene
    int ticks = 0;
    struct Ticking : Node {
        // A local class cannot use the enclosing function's local variables, so the counter is
        // reached through a pointer.
        int* ticks;
        void update(float) override { ++*ticks; }
    };
    RefPtr<Ticking> t(createAutoreleased<Ticking>());
    t->ticks = &ticks;
    // Both schedules are made while the nodes are outside the scene, so they must wait, paused,
    // until addChild makes the nodes run.
    t->scheduleUpdate();
    int timers = 0;
    n->schedule([&](float) { ++timers; }, "every");
    h.frames(2);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(timers, 0);
    s->addChild(t.get());
    s->addChild(n.get());
    h.frames(2);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timers, 2);
    n->removeFromParentAndCleanup(false);  // exits: paused, not unscheduled
    h.frames(2);
    EXPECT_EQ(timers, 2);
    EXPECT_TRUE(n->isScheduled("every"));
    s->addChild(n.get());
    h.frame();
    // The timer resumes without being scheduled again, since leaving without cleanup kept it.
    EXPECT_EQ(timers, 3);
    t->removeFromParent();  // with cleanup: gone for good
    EXPECT_FALSE(scheduler().hasUpdate(t.get()));
}

TEST_F(SchedulerTest, WorkFromAnotherThreadRunsOnTheNextFrame) {
    int ran = 0;
    std::thread worker([&] { scheduler().performInMainThread([&] { ++ran; }); });
    // Joining first means the work is surely queued, and that ran is not read while the worker
    // could touch it. Zero then shows that the work waits for the main loop.
    worker.join();
    EXPECT_EQ(ran, 0);
    h.frame();
    EXPECT_EQ(ran, 1);
}

}  // namespace
