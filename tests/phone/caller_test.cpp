/*
 * Runs phone calls on a stepped clock and checks the greeting, the talking loop and the ways a
 * call can end. The tests build their own harness, put the call over a bottom screen and then step
 * time, so the sums of the steps decide where in the call a check falls. Opening already uses 0.6
 * s of the call, which later steps have to count in. What was heard is read from the harness's
 * record of started effects, and how the call left from the running slide and the depth of the
 * scene stack.
 */
#include <gtest/gtest.h>

#include "CallsHarness.h"
#include "Controls.h"
#include "data/GameTables.h"
#include "phone/CallerScene.h"
#include "shell/ScreenFlow.h"
#include "skeleton/SkeletonNode.h"
#include "ui/IconButton.h"

namespace {

using callstest::BottomScreen;
using callstest::CallsHarness;
using Game::CallerScene;

// The hang-up area's centre in window points.
engine::Vec2 hangUpPoint(CallerScene* caller) {
    // The slot's box is in the layer's space while taps are given in window points, so the view
    // origin is added to x and taken from y. Without this the tap would miss by the origin on
    // windows where it isn't zero.
    const engine::Rect area = getSlotBoundingBox(caller->getFrameSkeleton(), "calling_bg");
    return engine::Vec2(area.getMidX() + Game::ViewSettings::getOriginX(), area.getMidY() - Game::ViewSettings::getOriginY());
}

// Seconds of "enter" on the character's skeleton.
float enterSeconds(CallerScene* caller) {
    // Reads whatever entry track 0 holds at the moment, so it gives the greeting's length only
    // while the greeting is still playing. Call it soon after opening.
    return caller->getCharacterSkeleton()->getCurrent(0)->getEndTime();
}

TEST(Caller, TheCharacterGreetsThenKeepsTalking) {
    // Scene indexes start at 0 but sound names at 1: index 0 expects character_entry_1 and index 9
    // expects character_entry_10.
    for (int character : {0, 3, 9}) {
        CallsHarness h;
        h.open(CallerScene::createScene(character));
        CallerScene* caller = h.screen<CallerScene>();
        ASSERT_NE(caller, nullptr);
        const std::string n = std::to_string(character + 1);
        const std::string id = gamemetadata::callerIds[std::size_t(character)];
        EXPECT_EQ(caller->getCharacterSkeleton()->getJsonPath(), "animations/" + id + ".json");
        ASSERT_TRUE(caller->getCharacterSkeleton()->isLoaded()) << id;
        EXPECT_TRUE(caller->getFrameSkeleton()->isLoaded());
        // The call frame has to draw over the character, so only the order of the two is fixed,
        // not their values.
        EXPECT_GT(caller->getFrameSkeleton()->getLocalZOrder(), caller->getCharacterSkeleton()->getLocalZOrder());

        ASSERT_EQ(h.effectNames(), std::vector<std::string>{"calling/character_entry_" + n});
        EXPECT_FALSE(h.audio.callsOf("playEffect")[0].loop);
        const float enter = enterSeconds(caller);
        // The next step is enter - 0.7 and must be positive. Together with the 0.6 s of opening it
        // stops 0.1 s before the greeting ends, and the 0.2 s step after it lands 0.1 s past the
        // end.
        ASSERT_GT(enter, 0.7f) << "long enough to step into";
        // open() stepped 0.6 s since the screen entered.
        h.step(enter - 0.7f);
        EXPECT_EQ(h.timesPlayed("calling/character_sound_" + n), 0) << "not before the greeting ends";
        h.step(0.2f);
        EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"calling/character_sound_" + n});
        h.step(5.f);
        EXPECT_EQ(h.timesPlayed("calling/character_sound_" + n), 1) << "started once, then it loops";
    }
}

TEST(Caller, AScreenOverTheCallSilencesItsTalkUntilItReturns) {
    // The charger may come over a call: the talking loop must not play on under it, and comes
    // back once with the call.
    CallsHarness h;
    h.open(CallerScene::createScene(2));
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    // With the 0.6 s of opening this is 0.6 s past the end of the greeting, so the loop is already
    // running before the cover comes.
    h.step(enterSeconds(caller));
    const std::vector<std::string> talking = {"calling/character_sound_3"};
    ASSERT_EQ(h.loopsPlaying(), talking);

    engine::Scene* cover = engine::Scene::create();
    cover->addChild(BottomScreen::create());
    Game::pushScreen(cover, Game::SlideFrom::Top);
    h.step(2.f);
    EXPECT_TRUE(h.loopsPlaying().empty());
    Game::popScreen(Game::SlideFrom::Bottom);
    h.step(0.6f);
    ASSERT_EQ(h.screen<CallerScene>(), caller);
    EXPECT_EQ(h.loopsPlaying(), talking);
    // The count covers the whole test: one start when the greeting ended and one on the return. A
    // third would mean that the loop was started twice on the way back.
    EXPECT_EQ(h.timesPlayed("calling/character_sound_3"), 2);

    h.pressBack();
    h.step(0.6f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
    EXPECT_TRUE(h.loopsPlaying().empty());
}

TEST(Caller, TheCallEndsByItselfAfterThirtySeconds) {
    CallsHarness h;
    h.open(CallerScene::createScene(5));
    // open() ran 0.6 s of the call.
    h.step(29.f);
    // At 29.6 s the call must still be on top with no slide begun; the next 0.5 s carries it to
    // 30.1 s.
    ASSERT_NE(h.screen<CallerScene>(), nullptr);
    EXPECT_EQ(h.runningScene()->asTransition(), nullptr);
    ASSERT_FALSE(h.loopsPlaying().empty());
    h.step(0.5f);
    ASSERT_NE(h.slide(), nullptr) << "closing at 30 s";
    EXPECT_EQ(h.slide()->getFrom(), engine::SlideInTransition::From::Left);
    EXPECT_TRUE(h.loopsPlaying().empty());
    h.step(0.6f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
    // One scene left shows that the call was popped, not covered by another bottom screen.
    EXPECT_EQ(h.sceneStack().size(), 1u);
}

TEST(Caller, ACallCoveredAtThirtySecondsEndsByItselfOnceBackOnTop) {
    CallsHarness h;
    h.open(CallerScene::createScene(5));
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    // Kept so that the end can be checked against this very scene; the cover also holds a
    // BottomScreen, so the type alone would not tell them apart.
    engine::Scene* bottom = h.sceneStack().front();
    // open() ran 0.6 s of the call; a cover starts to slide in 0.2 s before its end.
    h.step(29.2f);
    engine::Scene* cover = engine::Scene::create();
    cover->addChild(BottomScreen::create());
    Game::pushScreen(cover, Game::SlideFrom::Top);
    h.step(0.3f);
    ASSERT_TRUE(caller->isCovered()) << "the end comes while the cover slides in";
    h.step(1.7f);
    // The call's time has run out below, yet the cover must stay: a pop made now would remove the
    // cover in place of the call.
    ASSERT_EQ(h.runningScene(), cover);
    Game::popScreen(Game::SlideFrom::Bottom);
    // Long enough for two slides of up to 0.6 s, the cover leaving and then the call closing by
    // itself.
    h.step(1.2f);
    EXPECT_EQ(h.sceneStack().size(), 1u);
    EXPECT_EQ(h.runningScene(), bottom);
    EXPECT_TRUE(h.loopsPlaying().empty());
}

TEST(Caller, HangUpBackKeyAndBackButtonEndTheCall) {
    enum How { HangUp, BackKey, BackButton };
    for (How how : {HangUp, BackKey, BackButton}) {
        CallsHarness h;
        h.open(CallerScene::createScene(1));
        // Past the greeting, so there is a talking loop to be stopped; the size check below
        // confirms it.
        h.step(2.f);
        CallerScene* caller = h.screen<CallerScene>();
        ASSERT_NE(caller, nullptr);
        ASSERT_EQ(h.loopsPlaying().size(), 1u);
        const std::size_t children = caller->getChildren().size();
        if (how == HangUp) {
            const engine::Vec2 at = hangUpPoint(caller);
            h.tap(at.x, at.y);
            EXPECT_EQ(caller->getChildren().size(), children + 1) << "the press sparkle";
        } else if (how == BackKey) {
            h.pressBack();
            h.frame();
        } else {
            Game::IconButton* back = caller->getBackButton();
            // The button's centre is taken in its own space and converted, so the tap follows the
            // button wherever the layout puts it.
            const engine::Vec2 at = back->convertToWorldSpace(
                engine::Vec2(back->getContentSize().width * 0.5f, back->getContentSize().height * 0.5f));
            h.tap(at.x, at.y);
        }
        // Checked before the slide is stepped, so a loop that stopped only when the screen had
        // gone would fail here.
        EXPECT_TRUE(h.loopsPlaying().empty()) << "the talking stops at once (" << how << ")";
        ASSERT_NE(h.slide(), nullptr);
        EXPECT_EQ(h.slide()->getFrom(), engine::SlideInTransition::From::Left);
        h.step(0.6f);
        EXPECT_NE(h.screen<BottomScreen>(), nullptr);
    }
}

TEST(Caller, HangingUpDuringTheGreetingMeansNoTalking) {
    CallsHarness h;
    h.open(CallerScene::createScene(7));
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    // Hung up just before "enter" ends; the screen still animates while it slides away.
    h.step(enterSeconds(caller) - 0.7f);
    const engine::Vec2 at = hangUpPoint(caller);
    h.tap(at.x, at.y);
    h.step(2.f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
    EXPECT_EQ(h.timesPlayed("calling/character_sound_8"), 0);
    EXPECT_TRUE(h.loopsPlaying().empty());
}

TEST(Caller, ATouchThatLeavesTheHangUpAreaDoesNothing) {
    CallsHarness h;
    h.open(CallerScene::createScene(2));
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    const engine::Vec2 at = hangUpPoint(caller);
    h.touchDown(at.x, at.y);
    h.frame();
    // The finger goes down inside the area and lifts at y 900 outside it, so the press alone must
    // not hang up.
    h.touchMove(at.x, 900.f);
    h.touchUp(at.x, 900.f);
    h.frames(3);
    EXPECT_EQ(h.screen<CallerScene>(), caller);
    EXPECT_EQ(h.runningScene()->asTransition(), nullptr);
}

TEST(Caller, ASecondFingerElsewhereDoesNotSpoilTheHangUp) {
    CallsHarness h;
    h.open(CallerScene::createScene(4));
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    const engine::Vec2 at = hangUpPoint(caller);
    h.touchDown(at.x, at.y, 0);
    h.frame();
    // The whole tap of finger 1 falls between the press and release of finger 0. The call must
    // follow the finger that pressed, not the latest one to lift.
    h.tap(60.f, 1500.f, 1);
    h.touchUp(at.x, at.y, 0);
    h.step(0.6f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
}

TEST(Caller, HangingUpAsTheTimeRunsOutLeavesOnce) {
    // Under the call a screen that must stay: a second pop would take it too.
    CallsHarness h;
    engine::Scene* bottom = engine::Scene::create();
    bottom->addChild(BottomScreen::create());
    h.director().runWithScene(bottom);
    h.frame();
    engine::Scene* middle = engine::Scene::create();
    middle->addChild(BottomScreen::create());
    h.director().pushScene(middle);
    h.frame();
    h.director().pushScene(CallerScene::createScene(4));
    h.frame();
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    // The hang-up lands 0.2 s before the 30 s timer, which fires while the screen slides away.
    h.step(29.8f - h.kFrame);
    ASSERT_EQ(h.screen<CallerScene>(), caller);
    const engine::Vec2 at = hangUpPoint(caller);
    h.tap(at.x, at.y);
    h.step(1.f);
    // Bottom and middle remain. Had both the hang-up and the timer popped, only one scene would be
    // left.
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_EQ(h.runningScene(), middle);
    h.pressBack();
    h.frame();
    EXPECT_EQ(h.sceneStack().size(), 2u) << "the key goes to the screen below, which ignores it";
}

}  // namespace
