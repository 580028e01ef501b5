/*
 * Measures how IdleActionDispatcher counts idle time for each listener and calls it once the count
 * passes its limit. Time comes in by calling update directly, where exact sums matter, or through
 * the harness's frames, where the scheduler and touches take part. A touch sets the counts back,
 * and so does firing. The dispatcher is one shared object and the listeners are locals of the
 * tests, so a test takes them out, or drops the dispatcher, before they go out of scope.
 */
#include <functional>
#include <vector>

#include "FrameTest.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "services/IdleActionDispatcher.h"

using Game::IdleActionDispatcher;

namespace {

// Records what the dispatcher reports and can run a hook from inside the callback, which lets a
// test change the set of listeners in the middle of a tick.
class CountingListener : public Game::IdleActionListener {
public:
    void onIdle(IdleActionDispatcher* dispatcher) override {
        ++fired;
        lastDispatcher = dispatcher;
        if (onFire) onFire();
    }
    int fired = 0;
    IdleActionDispatcher* lastDispatcher = nullptr;
    // Empty unless a test sets it; calling an empty std::function throws, hence the check in
    // onIdle.
    std::function<void()> onFire;
};

class IdleActionDispatcherTest : public FrameTest {
protected:
    void TearDown() override {
        // Released before the base teardown, while the harness with its director still exists.
        IdleActionDispatcher::releaseShared();
        FrameTest::TearDown();
    }
    static IdleActionDispatcher* idle() { return IdleActionDispatcher::shared(); }
};

// Frames of half a second add up exactly, so "more than the limit" can be seen precisely.
TEST_F(IdleActionDispatcherTest, FiresStrictlyAfterTheLimitThenCountsAgain) {
    CountingListener listener;
    idle()->addListener(&listener, 180.0f);
    for (int i = 0; i < 360; ++i) idle()->update(0.5f);  // exactly 180 s
    EXPECT_EQ(listener.fired, 0);
    idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 1);
    EXPECT_EQ(listener.lastDispatcher, idle());
    // Firing sets the count to zero, so 360 more halves reach exactly 180 s and stay silent. Had
    // the extra half second been carried over, the count would be 180.5 s and the listener would
    // fire here.
    for (int i = 0; i < 360; ++i) idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 1);
    idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 2);
    idle()->removeListener(&listener);
}

TEST_F(IdleActionDispatcherTest, SchedulerTicksItEveryFrame) {
    CountingListener listener;
    idle()->addListener(&listener, 3.0f);
    harness->step(2.9f);
    EXPECT_EQ(listener.fired, 0);
    harness->step(0.2f);
    EXPECT_EQ(listener.fired, 1);
    // Dropped dispatchers tick no more.
    IdleActionDispatcher::releaseShared();
    // Over three times the limit, so a dispatcher still being ticked would have fired again.
    harness->step(10.0f);
    EXPECT_EQ(listener.fired, 1);
}

TEST_F(IdleActionDispatcherTest, TouchBeginAndEndResetEveryListener) {
    CountingListener home, other;
    idle()->addListener(&home, 180.0f);
    idle()->addListener(&other, 100.0f);
    idle()->setListenerPaused(&other, true);
    harness->step(90.0f);
    harness->touchDown(100, 100);
    harness->step(89.0f);  // held for 89 s: the down reset the count, the hold does not
    harness->touchUp(100, 100);
    // Counted from the touch up. Without that reset the 89 s of holding would be added, giving
    // 268.9 s, and home would have fired long before.
    harness->step(179.9f);
    EXPECT_EQ(home.fired, 0);
    harness->step(0.2f);
    EXPECT_EQ(home.fired, 1);
    // The paused one was reset by the same touches: unpausing now does not fire it at once.
    harness->touchDown(10, 10);
    harness->touchUp(10, 10);
    // By the second touch the paused listener had counted about 180 s since the first one ended,
    // well over its limit of 100 s. Only the reset keeps it silent in the next second.
    idle()->setListenerPaused(&other, false);
    harness->step(1.0f);
    EXPECT_EQ(other.fired, 0);
    idle()->removeListener(&home);
    idle()->removeListener(&other);
}

TEST_F(IdleActionDispatcherTest, PausedListenerKeepsCountingAndFiresOnceUnpaused) {
    CountingListener listener;
    idle()->addListener(&listener, 180.0f);
    for (int i = 0; i < 200; ++i) idle()->update(0.5f);  // 100 s
    idle()->setListenerPaused(&listener, true);
    for (int i = 0; i < 400; ++i) idle()->update(0.5f);  // 300 s
    EXPECT_EQ(listener.fired, 0);
    // Pausing holds back the call but not the count: 100 s and 300 s make 400 s, over the limit of
    // 180 s, so the first update after unpausing fires.
    idle()->setListenerPaused(&listener, false);
    idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 1);
    idle()->removeListener(&listener);
}

TEST_F(IdleActionDispatcherTest, ReAddingRestartsAndLimitChangesKeepTheCount) {
    CountingListener listener;
    idle()->addListener(&listener, 10.0f);
    for (int i = 0; i < 18; ++i) idle()->update(0.5f);  // 9 s
    idle()->addListener(&listener, 4.0f);                 // fresh timer: 0 of 4 s
    // Eight halves make exactly 4 s, which is not yet over the new limit. Had the earlier 9 s been
    // kept, the first of these updates would have fired.
    for (int i = 0; i < 8; ++i) idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 0);
    idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 1);

    for (int i = 0; i < 6; ++i) idle()->update(0.5f);  // 3 s
    idle()->setIdleLimit(&listener, 2.0f);              // the 3 s stay
    // The count goes from 3 s to 3.5 s, over the new limit of 2 s. If changing the limit cleared
    // the count, it would stand at 0.5 s and nothing would fire.
    idle()->update(0.5f);
    EXPECT_EQ(listener.fired, 2);

    CountingListener stranger;  // unknown listeners are ignored
    idle()->setIdleLimit(&stranger, 1.0f);
    idle()->setListenerPaused(&stranger, true);
    idle()->removeListener(&stranger);
    idle()->update(5.0f);
    EXPECT_EQ(stranger.fired, 0);
    idle()->removeListener(&listener);
}

TEST_F(IdleActionDispatcherTest, CallbacksMayAddAndRemoveListeners) {
    CountingListener first, second, added;
    // The roles go by address, not by order of adding, because the expectations below need the
    // listener at the lower address to have its turn first.
    CountingListener* low = &first < &second ? &first : &second;
    CountingListener* high = low == &first ? &second : &first;
    low->onFire = [&] {
        idle()->removeListener(high);  // gone before its turn in the same tick
        idle()->addListener(&added, 1.0f);
        idle()->removeListener(low);
    };
    idle()->addListener(&first, 1.0f);
    idle()->addListener(&second, 1.0f);
    // One update of 1.5 s is over the 1 s limit of both listeners, and would also be over that of
    // the one added during the tick if it were counted in.
    idle()->update(1.5f);
    EXPECT_EQ(low->fired, 1);
    EXPECT_EQ(high->fired, 0);
    EXPECT_EQ(added.fired, 0);  // not part of the tick that added it
    idle()->update(1.5f);
    EXPECT_EQ(added.fired, 1);
    EXPECT_EQ(low->fired, 1);
    idle()->removeListener(&added);
}

TEST_F(IdleActionDispatcherTest, ScreensStillGetTheTouches) {
    CountingListener listener;
    idle()->addListener(&listener, 5.0f);
    int began = 0, ended = 0;
    auto* screenListener = engine::EventListenerTouchOneByOne::create();
    // A swallowed touch is not passed on to listeners later in the order. The count is reset all
    // the same, while the screen still gets its began and ended calls.
    screenListener->setSwallowTouches(true);
    screenListener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++began;
        return true;
    };
    screenListener->onTouchEnded = [&](engine::Touch*, engine::Event*) { ++ended; };
    harness->director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(screenListener, scene);
    harness->step(4.5f);
    harness->tap(50, 50);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    // Without the tap the count would now be 9 s, over the limit of 5 s.
    harness->step(4.5f);
    EXPECT_EQ(listener.fired, 0);  // the tap reset it
    harness->step(1.0f);
    EXPECT_EQ(listener.fired, 1);
    idle()->removeListener(&listener);
}

}  // namespace
