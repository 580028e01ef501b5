/*
 * Checks the animated new-game button against a small skeleton written as JSON in the test, so its
 * bone angles and panel size are known numbers. ButtonScreen stores that skeleton, puts it on the
 * search path and shows the button inside a TouchCounter, which counts the touches the button lets
 * through. The tests then step frames to follow the caption along the swinging bone, or move the
 * engine clock between touch down and touch up to set the length of a press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureSkeletons.h"
#include "TouchCounter.h"
#include "UiTestSupport.h"
#include "engine/Clock.h"
#include "services/LocLabel.h"
#include "skeleton/SkeletonNode.h"
#include "ui/AnimatedButton.h"

namespace {

using Game::AnimatedButton;

// The new-game button: its back bone swings between 0 and 20 degrees every 2 s.
const char* kNewGame = R"({
 "bones": [{"name": "root"}, {"name": "back", "parent": "root", "x": 1194, "y": 95}],
 "slots": [{"name": "new game/back", "bone": "back", "attachment": "panel"}],
 "skins": {"default": {}, "boy": {"new game/back": {"panel": {"width": 276, "height": 172}}}},
 "animations": {"default": {"bones": {"back": {"rotate": [
   {"time": 0, "angle": 0}, {"time": 1, "angle": 20}, {"time": 2, "angle": 0}]}}}}
})";

// The harness must exist first, as its constructor replaces the search paths, and the skeleton
// must be written and findable before the button is created. The button is a child of the counter,
// so a touch it does not claim goes on to `behind`. Both pointers are plain and hold only while
// the scene keeps the nodes.
struct ButtonScreen {
    explicit ButtonScreen(uitest::UiHarness& h) {
        uitest::writeScrambledSkeleton(h.writableDir(), "common/new_game", kNewGame);
        engine::FileUtils::getInstance()->addSearchPath(h.writableDir(), true);
        behind = uitest::TouchCounter::create();
        button = AnimatedButton::create(Game::AnimatedButtonType::NewGame);
        button->setPosition(200, 300);
        behind->addChild(button);
        h.show(behind);
    }
    uitest::TouchCounter* behind = nullptr;
    AnimatedButton* button = nullptr;
};

TEST(AnimatedButton, NewGameLayout) {
    uitest::UiHarness h;
    ButtonScreen screen(h);
    AnimatedButton* button = screen.button;
    EXPECT_EQ(button->getContentSize(), engine::Size(276, 172));
    EXPECT_TRUE(button->needsLongPress());

    skeleton::SkeletonNode* skeleton = button->getSkeleton();
    ASSERT_TRUE(skeleton->isLoaded());
    // The shift brings the bone at (1194, 95), where the panel is centred, to the middle of the
    // button: 1194 - 1056 = 138 = 276 / 2 and 95 - 9 = 86 = 172 / 2.
    EXPECT_EQ(skeleton->getPosition(), engine::Point(-1056, -9));
    // Only the skin "boy" defines the panel. Under the empty default skin the slot would have
    // nothing to draw.
    ASSERT_NE(skeleton->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(skeleton->getSkeleton()->getSkin()->getName(), "boy");
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_TRUE(skeleton->getCurrent(0)->loop);
    // With the skin on, the panel covers the touch area exactly.
    EXPECT_NE(skeleton->findSlot("new game/back")->getAttachment(), nullptr);

    engine::Node* holder = button->getCaptionHolder();
    EXPECT_EQ(holder->getPosition(), engine::Point(96, 150));
    EXPECT_EQ(holder->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
    Game::LocLabel* caption = button->getCaption();
    EXPECT_EQ(caption->getParent(), holder);
    EXPECT_EQ(caption->getKey(), "New game");
    EXPECT_EQ(caption->getString(), "New game");
    EXPECT_EQ(caption->getColor(), engine::Color3B(255, 255, 0));
    EXPECT_FLOAT_EQ(caption->getRotation(), -3.f);
    // Measured from the holder at height 150, so height 94 in the button becomes -56.
    EXPECT_FLOAT_EQ(caption->getPositionY(), 94.f - 150.f);
    EXPECT_FLOAT_EQ(caption->getDimensions().width, 230.f);
    EXPECT_EQ(caption->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(caption->getVerticalAlignment(), engine::TextVAlignment::CENTER);
}

TEST(AnimatedButton, CaptionTurnsAndSlidesWithTheBone) {
    uitest::UiHarness h;
    ButtonScreen screen(h);
    const skeleton::Bone& bone = screen.button->getSkeleton()->findSlot("new game/back")->getBone();
    for (float seconds : {0.25f, 0.5f, 0.5f}) {
        // The passes end near 0.25, 0.75 and 1.25 s, with the bone at about 5, 15 and again 15
        // degrees on its way back. At 15 degrees the holder is at -18 and the caption at x = 151 -
        // 22.5 = 128.5.
        h.step(seconds);
        SCOPED_TRACE(testing::Message() << "bone at " << bone.rotation << " degrees");
        // A bone that stood still at 0 would satisfy the formulas below too, so the swing itself
        // is checked first.
        EXPECT_GT(bone.rotation, 1.f);
        EXPECT_NEAR(screen.button->getCaptionHolder()->getRotation(), -3.f - bone.rotation, 1e-3);
        EXPECT_NEAR(screen.button->getCaption()->getPositionX(), 151.f - 1.5f * bone.rotation, 1e-3);
        // The height does not follow the bone.
        EXPECT_FLOAT_EQ(screen.button->getCaption()->getPositionY(), -56.f);
    }
}

TEST(AnimatedButton, LongPressChoosesTheCallback) {
    struct Case {
        const char* what;
        bool tap, shortPress;
        int64_t ms;
        float releaseX;
        int taps, shorts;
    };
    // x = 300 is on the button, which starts at x = 200; x = 100 is off it and voids even a full 3
    // s press. The limit itself, 3000 ms, already counts as long.
    const std::vector<Case> cases = {
        {"held 3000 ms", true, true, 3000, 300, 1, 0},
        {"held 2999 ms", true, true, 2999, 300, 0, 1},
        {"too short without a short-press callback", true, false, 100, 300, 0, 0},
        {"no tap callback: nothing at all", false, true, 100, 300, 0, 0},
        {"no tap callback, held long", false, true, 4000, 300, 0, 0},
        {"released outside", true, true, 3000, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::UiHarness h;
        ButtonScreen screen(h);
        int taps = 0, shorts = 0;
        if (c.tap) screen.button->tapCallback = [&taps] { ++taps; };
        if (c.shortPress) screen.button->shortPressCallback = [&shorts] { ++shorts; };
        h.touchDown(300, 350);
        engine::Clock::advance(double(c.ms) / 1000.0);
        h.touchUp(c.releaseX, 350);
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(shorts, c.shorts);
    }
}

TEST(AnimatedButton, OnlyTouchesOnItsAreaAreClaimed) {
    uitest::UiHarness h;
    ButtonScreen screen(h);
    int taps = 0;
    screen.button->tapCallback = [&taps] { ++taps; };
    // The area runs from (200, 300) to (476, 472).
    struct Case { float x, y; bool claimed; };
    // Edges count as inside: 200 + 276 = 476 and 300 + 172 = 472 are claimed, one unit beyond is
    // not.
    const std::vector<Case> cases = {
        {200, 300, true}, {476, 472, true}, {338, 386, true}, {199, 386, false}, {338, 473, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const int before = screen.behind->began;
        h.touchDown(c.x, c.y);
        EXPECT_EQ(screen.behind->began - before, c.claimed ? 0 : 1);
        h.touchUp(c.x, c.y);
    }
    EXPECT_EQ(taps, 0) << "every press above was shorter than 3 s";
}

}  // namespace

// A callback that takes the button off the screen frees it while the callback still runs:
// the rest of the callback (its captures live in the button) must stay valid.
TEST(AnimatedButton, CallbackMayRemoveTheButton) {
    struct Case {
        const char* what;
        bool longPress;
        int64_t ms;
    };
    const std::vector<Case> cases = {{"tap", false, 3000}, {"too short", true, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::UiHarness h;
        ButtonScreen screen(h);
        AnimatedButton* button = screen.button;
        int calls = 0;
        std::string after;
        // `calls` and `after` live in the test, not in the button, so they can still be read once
        // the button is gone.
        auto removeThenNote = [button, &calls, &after] {
            button->removeFromParent();
            ++calls;
            after = "still running";
        };
        button->tapCallback = removeThenNote;
        // tapCallback stays set in this case, so a count of 1 also shows that the short press did
        // not run both.
        if (c.longPress) button->shortPressCallback = removeThenNote;
        h.touchDown(300, 350);
        engine::Clock::advance(double(c.ms) / 1000.0);
        h.touchUp(300, 350);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(after, "still running");
        EXPECT_TRUE(screen.behind->getChildren().empty());
    }
}
