/*
 * Checks which touches count as a sideways swipe, on a virtual clock so that the time limit can be
 * hit to the millisecond. Each test sets up a harness, then a recogniser, and feeds it the begin,
 * move and end of a touch; the verdict comes from the end. The tables give movement in design
 * units, so the scale handed to the helper must fit the harness's window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Clock.h"
#include "engine/Touch.h"
#include "support/Harness.h"
#include "ui/SwipeRecogniser.h"

using Game::SwipeRecogniser;
using Game::SwipeResult;

namespace {

// dx and dy are in design units, with positive dy upwards. Rows are filled by position, so the
// field order matters.
struct SwipeCase {
    const char* what;
    float dx, dy;
    double seconds;
    SwipeResult expected;
};

// Runs one touch from (300, 700) by (dx, dy) taking `seconds` on the virtual clock.
SwipeResult swipe(SwipeRecogniser& recogniser, const SwipeCase& c, float guiScale) {
    const engine::Vec2 start(300.f, 700.f);
    engine::Touch* touch = engine::Touch::create(0, start);
    recogniser.onTouchBegan(touch);
    engine::Clock::advance(c.seconds);
    // Only the movement is scaled: at guiScale 2 a dx of 250 goes from x = 300 to 800.
    touch->moveTo(start + engine::Vec2(c.dx * guiScale, c.dy * guiScale));
    return recogniser.onTouchEnd(touch);
}

TEST(SwipeRecogniser, ThresholdsOnTheVirtualClock) {
    // The near misses break one rule at a time: 62.5 is exactly a quarter of 250 and passes, 62.6
    // does not.
    const std::vector<SwipeCase> cases = {
        {"exactly 250 g, |dx| = 4|dy|, 1000 ms", 250.f, 62.5f, 1.0, Game::SwipeRight},
        {"the same to the left", -250.f, -62.5f, 1.0, Game::SwipeLeft},
        {"1001 ms is too slow", 250.f, 62.5f, 1.001, Game::NoSwipe},
        {"just too steep", 250.f, 62.6f, 0.2, Game::NoSwipe},
        {"just too short", 249.5f, 0.f, 0.2, Game::NoSwipe},
        {"long and flat", -600.f, 10.f, 0.3, Game::SwipeLeft},
        {"vertical up", 0.f, 400.f, 0.2, Game::NoSwipe},
        {"vertical down", 30.f, -400.f, 0.2, Game::NoSwipe},
        {"no movement", 0.f, 0.f, 0.1, Game::NoSwipe},
    };
    // The distances are in design units: the same table must hold on a doubled window.
    for (float width : {800.f, 1600.f}) {
        testsupport::Harness h(engine::Size(width, 2 * width));
        const float g = width / 800.f;
        // One recogniser serves the whole table, so a finished touch must not affect the next row.
        SwipeRecogniser* recogniser = SwipeRecogniser::create();
        for (const SwipeCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at g = " << g);
            EXPECT_EQ(swipe(*recogniser, c, g), c.expected);
        }
    }
}

TEST(SwipeRecogniser, DistanceIsScaledByTheGuiScale) {
    testsupport::Harness h(engine::Size(1600, 3200));
    SwipeRecogniser* recogniser = SwipeRecogniser::create();
    // 300 window points is a swipe at g = 1 but only 150 design units here.
    EXPECT_EQ(swipe(*recogniser, {"300 points", 150.f, 0.f, 0.2, Game::NoSwipe}, 2.f), Game::NoSwipe);
    EXPECT_EQ(swipe(*recogniser, {"500 points", 250.f, 0.f, 0.2, Game::SwipeRight}, 2.f), Game::SwipeRight);
}

TEST(SwipeRecogniser, EachTouchIsTimedFromItsOwnStart) {
    testsupport::Harness h;
    SwipeRecogniser* recogniser = SwipeRecogniser::create();
    engine::Touch* first = engine::Touch::create(0, engine::Vec2(100, 100));
    recogniser->onTouchBegan(first);
    // The helper's touch also has id 0. Timed from the first begin it would take 5.5 s and fail
    // the 1 s limit.
    engine::Clock::advance(5.0);
    // A second touch starts late; its quick swipe counts.
    EXPECT_EQ(swipe(*recogniser, {"late start", 300.f, 0.f, 0.5, Game::SwipeRight}, 1.f), Game::SwipeRight);
}

TEST(SwipeRecogniser, OnlyTheTouchThatStartedCanEndASwipeAndOnlyOnce) {
    testsupport::Harness h;
    SwipeRecogniser* recogniser = SwipeRecogniser::create();
    const engine::Vec2 start(100, 100);
    const engine::Vec2 far = start + engine::Vec2(400, 0);
    engine::Touch* first = engine::Touch::create(0, start);
    recogniser->onTouchBegan(first);
    // It ends 400 away from the first touch's start, so judging by distance without the id would
    // report a swipe.
    engine::Touch* other = engine::Touch::create(1, far);
    EXPECT_EQ(recogniser->onTouchEnd(other), Game::NoSwipe) << "another finger's end";
    first->moveTo(far);
    EXPECT_EQ(recogniser->onTouchEnd(first), Game::SwipeRight);
    EXPECT_EQ(recogniser->onTouchEnd(first), Game::NoSwipe) << "its start was used";
    // A later touch of the same finger that began where it cannot swipe forgets the start.
    engine::Touch* again = engine::Touch::create(0, start);
    recogniser->onTouchBegan(again);
    engine::Touch* onKey = engine::Touch::create(0, start);
    // onKey was never begun, but it shares id 0 with again, whose start is stored; without
    // forget() its end would count as a swipe.
    recogniser->forget(onKey);
    onKey->moveTo(far);
    EXPECT_EQ(recogniser->onTouchEnd(onKey), Game::NoSwipe);
    // Another finger's start is kept.
    recogniser->onTouchBegan(again);
    recogniser->forget(other);
    again->moveTo(far);
    EXPECT_EQ(recogniser->onTouchEnd(again), Game::SwipeRight);
}

}  // namespace
