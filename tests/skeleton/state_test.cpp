// Animation state: tracks, queues, loops, listeners (also re-entrant ones), time scale.
#include "SkeletonTestSupport.h"
#include "skeleton/Animation.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;
using skeleton_test::load;

namespace {

// "one" lasts 1 s and moves the root from x 0 to 10; "two" lasts 0.5 s and moves it from 100 to 200.
const char* kJson = R"({
  "bones": [{"name": "root"}],
  "events": {"ping": {}},
  "animations": {
    "one": {"bones": {"root": {"translate": [{"time": 0, "x": 0}, {"time": 1, "x": 10}]}},
            "events": [{"time": 0.5, "name": "ping"}]},
    "two": {"bones": {"root": {"translate": [{"time": 0, "x": 100}, {"time": 0.5, "x": 200}]}}}}})";

// Each test gets new data, a skeleton and a state built from the same JSON. `data` is declared
// first, so it is destroyed last, after the skeleton and the state that were constructed from it.
struct Fixture : ::testing::Test {
    void SetUp() override {
        data = load(kJson);
        ASSERT_TRUE(data);
        skeleton = std::make_unique<Skeleton>(*data);
        state = std::make_unique<AnimationState>(*data);
    }
    // Time moves first and the pose is written afterwards, so rootX() read after a step shows the
    // new time.
    void step(float dt) {
        state->update(dt);
        state->apply(*skeleton);
    }
    float rootX() const { return skeleton->getBones()[0].x; }
    std::string currentName(int track = 0) const {
        TrackEntry* e = state->getCurrent(track);
        return e ? e->getAnimation()->getName() : "";
    }

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

using SkeletonState = Fixture;

}  // namespace

TEST_F(SkeletonState, QueuedAnimationStartsWhenThePreviousReachesItsDuration) {
    state->setAnimation(0, "one", false);
    TrackEntry* queued = state->addAnimation(0, "two", true, 0);
    ASSERT_NE(queued, nullptr);
    // A delay of 0 is resolved when queuing: it becomes the 1 s duration of the entry before it.
    EXPECT_FLOAT_EQ(queued->getDelay(), 1.f);
    step(0.9f);
    EXPECT_EQ(currentName(), "one");
    EXPECT_NEAR(rootX(), 9, 1e-4f);
    step(0.2f);  // 0.1 s past the end: "two" runs with the overshoot
    EXPECT_EQ(currentName(), "two");
    // After 1.1 s "two" has run for 0.1 s at 200 units per second: 100 + 200 * 0.1 = 120.
    EXPECT_NEAR(rootX(), 120, 1e-3f);
}

// The 0.25 s are measured from the start of "one", so a looping entry is replaced in the middle of
// its loop. At 0.3 s "two" has run for 0.05 s, which puts the root at 110.
TEST_F(SkeletonState, PositiveDelayCountsFromThePreviousStart) {
    state->setAnimation(0, "one", true);
    state->addAnimation(0, "two", false, 0.25f);
    step(0.2f);
    EXPECT_EQ(currentName(), "one");
    step(0.1f);
    EXPECT_EQ(currentName(), "two");
    EXPECT_NEAR(rootX(), 100 + 200 * 0.05f, 1e-3f);
}

TEST_F(SkeletonState, CompleteFiresOncePerLoopAndOnceWithoutLoop) {
    struct Case {
        bool loop;
        int expected;
    };
    for (const Case c : {Case{true, 3}, Case{false, 1}}) {
        SCOPED_TRACE(c.loop);
        // The second case needs a new state and skeleton, since gtest itself runs SetUp() only
        // once for the whole test.
        SetUp();
        std::vector<int> counts;
        TrackEntry* e = state->setAnimation(0, "one", c.loop);
        e->completeListener = [&](int track, int loops) {
            EXPECT_EQ(track, 0);
            counts.push_back(loops);
        };
        // Loops end at 1, 2 and 3 s. The total stops half way to the next end, so rounding in the
        // summed 0.1 s steps cannot change the count.
        for (int i = 0; i < 35; ++i) step(0.1f);  // 3.5 s
        ASSERT_EQ(int(counts.size()), c.expected);
        EXPECT_EQ(counts.back(), c.loop ? 3 : 1);
        if (!c.loop) {
            EXPECT_NEAR(rootX(), 10, 1e-4f);  // holds the last pose
        }
    }
}

TEST_F(SkeletonState, ListenerMaySetAnimationFromInsideCompletion) {
    TrackEntry* first = state->setAnimation(0, "one", false);
    int ends = 0;
    first->endListener = [&](int) { ++ends; };
    first->completeListener = [&](int track, int) {
        TrackEntry* next = state->setAnimation(track, "two", false);
        ASSERT_NE(next, nullptr);
        // The replaced entry is still readable inside its own listener.
        EXPECT_EQ(first->getAnimation()->getName(), "one");
        next->completeListener = [&](int t, int) { state->addAnimation(t, "one", true, 0); };
    };
    step(1.0f);
    EXPECT_EQ(currentName(), "two");
    EXPECT_EQ(ends, 1);
    step(0.25f);
    // The step that completed "one" passed no time on to "two", which therefore ran from 0 here:
    // 100 + 200 * 0.25 = 150.
    EXPECT_NEAR(rootX(), 150, 1e-3f);
    step(0.25f);  // "two" completes; its listener queues "one" on an empty queue
    ASSERT_NE(state->getCurrent(0)->getNext(), nullptr);
    step(0.1f);
    EXPECT_EQ(currentName(), "one");
}

TEST_F(SkeletonState, StartEndAndEventListenersInOrder) {
    std::vector<std::string> heard;
    state->startListener = [&](int) { heard.push_back("start " + currentName()); };
    state->endListener = [&](int) { heard.push_back("end"); };
    state->eventListener = [&](int, const Event& e) { heard.push_back("event " + e.data->name); };
    state->completeListener = [&](int, int) { heard.push_back("complete"); };
    state->setAnimation(0, "one", false);
    state->addAnimation(0, "two", false, 0);
    step(0.7f);
    step(0.7f);
    state->clearTrack(0);
    // The first step passes "ping" at 0.5 s. The second reaches 1.4 s, which finishes "one" and
    // leaves "two" at 0.4 s of its 0.5 s, so the last "end" comes from clearTrack() and has no
    // "complete" before it.
    const std::vector<std::string> expected = {"start one", "event ping", "complete", "end", "start two", "end"};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(state->getCurrent(0), nullptr);
}

TEST_F(SkeletonState, TimeScalesMultiplyAndTracksLayer) {
    state->timeScale = 2;
    TrackEntry* e = state->setAnimation(0, "one", true);
    e->timeScale = 0.5f;
    // 0.3 s * 2 (state) * 0.5 (entry) = 0.3 s of track time, and 10 units per second give x 3.
    step(0.3f);
    EXPECT_NEAR(e->getTime(), 0.3f, 1e-5f);
    EXPECT_NEAR(rootX(), 3, 1e-4f);
    // A higher track is applied after a lower one and wins.
    state->setAnimation(1, "two", true);
    // No time passes, but applying track 1 at its time 0 writes x 100 over the value from track 0.
    step(0.f);
    EXPECT_NEAR(rootX(), 100, 1e-4f);
    EXPECT_EQ(state->getTrackCount(), 2);
}

TEST_F(SkeletonState, UnknownNamesAndBadTracksGiveNull) {
    skeleton_test::LogCapture log;
    EXPECT_EQ(state->setAnimation(0, "nope", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "nope", true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "one", true), nullptr);
    EXPECT_EQ(state->setAnimation(100000, "one", true), nullptr);
    EXPECT_TRUE(log.contains("AnimationState: animation not found: nope"));
    EXPECT_EQ(state->getCurrent(0), nullptr);
    step(1.f);  // nothing to play is fine
}
