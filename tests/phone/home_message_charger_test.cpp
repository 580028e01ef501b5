/*
 * Runs the home screen in the test harness and checks how the chat and the battery charger stack
 * over it. The fixture brings the home screen up and lets its entry finish; its helpers then open
 * the chat by a tap, let minutes pass and hold the charge button. The tests read the scene stack
 * and the recorded effects, since both the screen on top and the loops that play have to follow
 * the pushes and pops.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneProbe.h"
#include "phone/ChargerScene.h"
#include "phone/HomeScene.h"
#include "phone/MessageScene.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"

namespace {

using Game::ChargerScene;
using Game::HomeScene;
using Game::MessageScene;
using testsupport::GameHarness;

struct HomeWiringTest : ::testing::Test {
    GameHarness h;
    HomeScene* home = nullptr;

    void SetUp() override {
        engine::Scene* scene = HomeScene::createScene(true);
        h.director().runWithScene(scene);
        h.frame();
        // The home layer is the scene's second child. If the cast fails, the ASSERT below ends
        // SetUp and the test body is not run.
        home = dynamic_cast<HomeScene*>(scene->getChildren()[1]);
        ASSERT_NE(home, nullptr);
        h.step(3.f);  // the boy's entry is over
    }
    // Long waits in half-second frames (the timers only add up the frame times), with a touch on
    // an empty corner every 150 s so that no incoming call comes for want of touches.
    void wait(float seconds) {
        float sinceTouch = 0.f;
        // The 1e-3 keeps rounding from adding a frame: wait(600) runs 1200 frames of 0.5 s, with t
        // going from 0 to 599.5.
        for (float t = 0.f; t < seconds - 1e-3f; t += 0.5f) {
            h.frame(0.5f);
            if ((sinceTouch += 0.5f) >= 150.f) {
                h.touchDown(2.f, 2.f);
                h.touchUp(2.f, 2.f);
                sinceTouch = 0.f;
            }
        }
    }
    void openChat() {
        // An ASSERT in a helper leaves only the helper, so the test goes on after a failure here.
        ASSERT_TRUE(h.tapBone(*home->getHomeSkeleton(), "message_button"));
        h.step(0.6f);
        ASSERT_EQ(h.runningScreenName(), "Game::MessageScene");
    }
    void charge() {
        auto* charger = dynamic_cast<ChargerScene*>(h.runningScreen());
        ASSERT_NE(charger, nullptr);
        engine::Vec2 at;
        std::string why;
        ASSERT_TRUE(host::boneCentreInWindow(*charger->getBatterySkeleton(), "charge_button", at, why)) << why;
        // The finger rests on the button for 1.1 s before it lifts; the further 0.6 s lets the
        // charger leave, so callers can check the screen beneath at once.
        h.touchDown(at.x, at.y);
        h.step(1.1f);
        h.touchUp(at.x, at.y);
        h.step(0.6f);
    }
};

TEST_F(HomeWiringTest, TheMessagesIconOpensTheChatFromTheTopAndBackReturnsHome) {
    ASSERT_TRUE(h.tapBone(*home->getHomeSkeleton(), "message_button"));
    h.step(0.25f);
    engine::Scene* running = h.runningScene();
    ASSERT_NE(running->asTransition(), nullptr) << "it slides in";
    h.step(0.35f);
    EXPECT_EQ(h.runningScreenName(), "Game::MessageScene");
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_EQ(h.effectCount("home/button_tap.mp3"), 1);
    EXPECT_TRUE(h.isEffectPlaying("message/message_screen_default.mp3"));

    h.pressBack();
    h.step(0.6f);
    EXPECT_EQ(h.runningScreen(), home);
    EXPECT_EQ(h.sceneStack().size(), 1u);
    EXPECT_FALSE(h.isEffectPlaying("message/message_screen_default.mp3"));
}

TEST_F(HomeWiringTest, TheChargerComesOverTheChatAndGivesItBack) {
    openChat();
    wait(600.f);
    ASSERT_EQ(h.runningScreenName(), "Game::ChargerScene");
    // Home, the chat and the charger on top: the chat is covered, not replaced.
    EXPECT_EQ(h.sceneStack().size(), 3u);
    EXPECT_FALSE(h.isEffectPlaying("message/message_screen_default.mp3")) << "the covered chat is quiet";
    charge();
    EXPECT_EQ(h.effectCount("low_battery/battery_charged.mp3"), 1);
    EXPECT_EQ(h.runningScreenName(), "Game::MessageScene");
    EXPECT_TRUE(h.isEffectPlaying("message/message_screen_default.mp3"));
    h.pressBack();
    h.step(0.6f);
    EXPECT_EQ(h.runningScreen(), home);
}

TEST_F(HomeWiringTest, AChargerStillShownBlocksTheNextOne) {
    wait(600.f);
    ASSERT_EQ(h.runningScreenName(), "Game::ChargerScene");
    ASSERT_EQ(h.sceneStack().size(), 2u);
    wait(600.f);
    EXPECT_EQ(h.sceneStack().size(), 2u) << "no charger over a charger";
    EXPECT_EQ(h.effectCount("low_battery/low_battery_sound.mp3"), 1);
    charge();
    EXPECT_EQ(h.runningScreen(), home);
    wait(600.f);
    EXPECT_EQ(h.runningScreenName(), "Game::ChargerScene") << "the next one comes on time";
}

}  // namespace
