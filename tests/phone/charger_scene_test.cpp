/*
 * Presses the battery button with held fingers, taps and slides, and checks when the charger
 * fills, falls back and closes. Charging goes on while the button is held and for a short credit
 * after a press; a full second of it plays the charged sound and pops the screen, while a credit
 * that runs out loses the progress. The fixture opens the charger over a bottom screen and finds
 * the button once, and tests that need another start open it themselves. Sounds, animation names
 * and the scene stack show which state the screen is in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MessageChargerHarness.h"
#include "SceneProbe.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "phone/ChargerScene.h"
#include "phone/MessageScene.h"
#include "services/SettingsManager.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"

namespace {

using Game::ChargerScene;
using phonetest::PhoneHarness;

engine::Vec2 buttonPoint(ChargerScene* charger) {
    engine::Vec2 at;
    std::string why;
    // Expects instead of asserting, because a function that returns a value can't use a fatal
    // assertion. On failure the reason is printed and the point may be of no use.
    EXPECT_TRUE(host::boneCentreInWindow(*charger->getBatterySkeleton(), "charge_button", at, why)) << why;
    return at;
}

std::string animationOf(skeleton::SkeletonNode* node) {
    skeleton::TrackEntry* entry = node->getCurrent(0);
    // An empty track gives an empty name, so a comparison fails with a message where a null entry
    // would crash the run.
    return entry ? entry->getAnimation()->getName() : std::string();
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Opens the charger with its slide finished, so tests start in the low state with nothing pressed.
// The screen is held by reference, which lets a test compare against it and ask it questions even
// after it has been popped.
class ChargerTest : public ::testing::Test {
protected:
    void SetUp() override {
        charger = h.open<ChargerScene>();
        // A fatal failure here returns before the button is looked up on a null screen, and the
        // test body is then not run.
        ASSERT_NE(charger, nullptr);
        button = buttonPoint(charger.get());
    }
    bool onTop() const { return h.runningScreen() == charger.get(); }
    // Checks the depth as well as the type: a second BottomScreen pushed over the charger has the
    // right type but leaves more than one scene on the stack.
    bool backAtTheBottom() const { return dynamic_cast<phonetest::BottomScreen*>(h.runningScreen()) && h.sceneStack().size() == 1; }

    PhoneHarness h;
    // Declared after the harness, so it is destroyed first and the screen is let go while the
    // harness still exists.
    engine::RefPtr<ChargerScene> charger;
    engine::Vec2 button;
};

TEST_F(ChargerTest, OpensInTheLowStateWithItsSounds) {
    EXPECT_EQ(h.timesPlayed("low_battery/low_battery_sound"), 1);
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"low_battery/low_battery_default"});
    EXPECT_EQ(animationOf(charger->getBatterySkeleton()), "default");
    EXPECT_FALSE(charger->isCharging());
}

TEST(ChargerIndicator, ComesHalfASecondAfterTheScreenIsBuilt) {
    PhoneHarness h;
    // Runs the charger directly, because open() steps 0.6 s and the indicator would already be
    // there.
    h.director().runWithScene(ChargerScene::createScene());
    h.frame();
    auto* charger = dynamic_cast<ChargerScene*>(h.runningScreen());
    ASSERT_NE(charger, nullptr);
    // One frame and 0.4 s is still short of the half second; the next 0.15 s goes past it.
    h.step(0.4f);
    EXPECT_EQ(charger->getBatteryIndicator(), nullptr);
    h.step(0.15f);
    ASSERT_NE(charger->getBatteryIndicator(), nullptr);
    EXPECT_EQ(animationOf(charger->getBatteryIndicator()), "entry");
    h.step(1.f);
    EXPECT_EQ(animationOf(charger->getBatteryIndicator()), "default");
}

TEST_F(ChargerTest, HoldingTheButtonChargesInOneSecondAndCloses) {
    h.touchDown(button.x, button.y);
    h.frame();
    EXPECT_TRUE(charger->isCharging());
    EXPECT_EQ(animationOf(charger->getBatterySkeleton()), "charging");
    EXPECT_TRUE(contains(h.loopsPlaying(), "low_battery/battery_charging"));
    EXPECT_TRUE(contains(h.loopsPlaying(), "low_battery/low_battery_default")) << "the low loop plays under it";

    // The press is now one frame and 0.85 s old. A tap's credit is gone within about half a
    // second, so only the held finger can still be charging. The 0.2 s step then passes the full
    // second.
    h.step(0.85f);
    EXPECT_TRUE(onTop()) << "still charging, past the credit of the press";
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 0);
    h.step(0.2f);
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 1);
    // The charging loop and the low loop under it both stop as the battery fills, before the
    // screen has slid away.
    EXPECT_TRUE(h.loopsPlaying().empty());
    h.touchUp(button.x, button.y);
    h.step(0.6f);
    EXPECT_TRUE(backAtTheBottom());
}

TEST_F(ChargerTest, ASecondFingerElsewhereLeavesTheHeldFingerCharging) {
    h.touchDown(button.x, button.y, 0);
    h.frame();
    h.tap(40.f, 40.f, 1);
    EXPECT_TRUE(charger->isPressing());
    EXPECT_TRUE(charger->isCharging());
    // A second finger on the button while the first holds it adds nothing and ends nothing.
    h.tap(button.x, button.y, 2);
    // Finger 2 has pressed and lifted on the button itself, so a screen that took any lift there
    // as the end would have stopped pressing.
    EXPECT_TRUE(charger->isPressing());
    // Twice the time needed, so a charge completed a second time would be counted below.
    h.step(2.f);
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 1);
    h.touchUp(button.x, button.y, 0);
    h.step(0.6f);
    EXPECT_TRUE(backAtTheBottom());
}

// Taps of `count` presses, one every `interval` seconds, each held for one frame.
struct TapRhythm {
    const char* name;
    float interval;
    int count;
    bool charged;
};

// ChargerTest is already a gtest Test, so only the parameter interface is added; it supplies
// GetParam().
class ChargerTaps : public ChargerTest, public ::testing::WithParamInterface<TapRhythm> {};

TEST_P(ChargerTaps, QuickTapsKeepChargingAndSlowOnesStartAgain) {
    const TapRhythm& rhythm = GetParam();
    // Stops once the charger is no longer the running screen, so leftover taps don't go to the
    // screen below.
    for (int i = 0; i < rhythm.count && onTop(); ++i) {
        h.tap(button.x, button.y);
        // The tap itself runs two frames; taking them off keeps the presses a full interval apart.
        h.step(rhythm.interval - 2 * PhoneHarness::kFrame);
    }
    // Gives a closing slide time to finish, or the last tap's credit time to run out.
    h.step(0.6f);
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), rhythm.charged ? 1 : 0);
    EXPECT_EQ(backAtTheBottom(), rhythm.charged);
    if (!rhythm.charged) {
        EXPECT_FALSE(charger->isCharging());
        EXPECT_EQ(animationOf(charger->getBatterySkeleton()), "default");
        EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"low_battery/low_battery_default"});
    }
}

// With 0.3 s or 0.4 s between taps the credit bridges each gap, so progress adds up: at 0.4 s the
// third press comes at 0.8 s and the battery fills at about 1 s. With 0.6 s the credit ends before
// the next press, and six taps get no further than one. The names become part of the test names,
// so they hold letters only.
INSTANTIATE_TEST_SUITE_P(Rhythms, ChargerTaps,
                         ::testing::Values(TapRhythm{"EveryThreeTenths", 0.3f, 6, true},
                                           TapRhythm{"EveryFourTenths", 0.4f, 6, true},
                                           TapRhythm{"EverySixTenths", 0.6f, 6, false},
                                           TapRhythm{"OneTap", 0.6f, 1, false}),
                         [](const ::testing::TestParamInfo<TapRhythm>& info) { return info.param.name; });

TEST_F(ChargerTest, ATapChargesForItsCreditThenFallsBackAndTheNextStartsFromZero) {
    h.tap(button.x, button.y);
    EXPECT_TRUE(charger->isCharging());
    // The two checks bracket the credit of one tap: still charging after 0.4 s, over after another
    // 0.1 s.
    h.step(0.4f);
    EXPECT_TRUE(charger->isCharging());
    h.step(0.1f);
    EXPECT_FALSE(charger->isCharging());
    EXPECT_FALSE(contains(h.loopsPlaying(), "low_battery/battery_charging"));

    h.tap(button.x, button.y);
    EXPECT_TRUE(charger->isCharging());
    // Kept progress would be at least 0.4 here, so the small limit separates a fresh start from a
    // resumed one.
    EXPECT_LT(charger->getChargeProgress(), 0.05f) << "progress of the first tap is lost";
}

TEST_F(ChargerTest, SlidingOffStopsPressingButTheCreditRunsOut) {
    h.touchDown(button.x, button.y);
    h.frame();
    // Moving 600 off the button ends the press for this touch for good; only a new touch down can
    // press again. The credit already given is not taken back, so charging goes on for a moment.
    h.touchMove(button.x, button.y + 600.f);
    EXPECT_FALSE(charger->isPressing());
    EXPECT_TRUE(charger->isCharging());
    h.touchMove(button.x, button.y);
    EXPECT_FALSE(charger->isPressing()) << "moving back does not resume";
    h.step(0.5f);
    EXPECT_FALSE(charger->isCharging());
    h.touchUp(button.x, button.y);
    // The finger came back and stayed for half a second, and in all more than 2 s pass, so a press
    // that had resumed or a credit that was renewed would have filled the battery.
    h.step(1.5f);
    EXPECT_TRUE(onTop());
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 0);
}

TEST_F(ChargerTest, TouchesOffTheButtonAreNotClaimedAndChargeNothing) {
    h.touchDown(button.x, button.y + 600.f);
    h.frame();
    EXPECT_FALSE(charger->isCharging());
    // A press gives credit at once, so zero shows that the touch never counted as one, even
    // briefly.
    EXPECT_FLOAT_EQ(charger->getChargeCredit(), 0.f);
    h.touchUp(button.x, button.y + 600.f);
    h.step(2.f);
    EXPECT_TRUE(onTop());
}

TEST_F(ChargerTest, BackWhileChargingClosesWithoutTheChargedSound) {
    h.touchDown(button.x, button.y);
    // Half a second is about half of the charge, so both loops are playing when the key comes. The
    // finger lifts only after the key, while the screen is already leaving.
    h.step(0.5f);
    h.pressBack();
    h.touchUp(button.x, button.y);
    h.step(1.f);
    EXPECT_TRUE(backAtTheBottom());
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 0);
    EXPECT_TRUE(h.loopsPlaying().empty());
}

TEST_F(ChargerTest, ChargedAndBackInOneFrameCloseOnlyOnce) {
    h.touchDown(button.x, button.y);
    while (onTop() && h.timesPlayed("low_battery/battery_charged") == 0) h.frame();
    // The charged sound marks the frame in which the charger closes itself, and the key arrives
    // before another frame runs. A second pop would take the bottom screen too and end the
    // director.
    h.pressBack();
    h.touchUp(button.x, button.y);
    h.step(1.f);
    EXPECT_TRUE(backAtTheBottom()) << "the screen below must stay";
    EXPECT_FALSE(h.director().hasEnded());
}

// A screen asked for in the very frame the battery fills (an incoming call) refuses that close:
// the charger must not sound charged then, and once back on top it must still fill and close.
TEST_F(ChargerTest, AFullChargeWhoseCloseIsRefusedChargesAgainLater) {
    engine::Scheduler* scheduler = h.director().getScheduler();
    // Only its address matters, as the key under which the update is scheduled and later removed.
    int ahead = 0;  // the target of an update that runs before the charger's
    bool pushed = false;
    scheduler->scheduleUpdate(
        [&](float dt) {
            // Adds this frame's time to the progress to find the frame that will fill the battery.
            // The push is then asked for just before the charger's own update in that frame tries
            // to close.
            if (pushed || charger->getChargeProgress() + dt < ChargerScene::kChargeNeeded) return;
            pushed = true;
            Game::pushScreen(phonetest::BottomScreen::createScene(), Game::SlideFrom::Top);
        },
        &ahead, -1, false);
    h.touchDown(button.x, button.y);
    h.step(1.1f);
    // The callback holds references to local variables, so it is removed before an assertion can
    // leave the test.
    scheduler->unscheduleUpdate(&ahead);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 0) << "the close was refused";
    h.touchUp(button.x, button.y);
    Game::popScreen(Game::SlideFrom::Bottom);
    h.step(0.6f);
    ASSERT_TRUE(onTop());

    h.touchDown(button.x, button.y);
    // The refused charge must not leave the screen marked as closing or full: a new press needs
    // its full second again, and 1.1 s covers it.
    h.step(1.1f);
    h.touchUp(button.x, button.y);
    // The count covers the whole test, so one means the refused attempt was silent and the second
    // was heard.
    EXPECT_EQ(h.timesPlayed("low_battery/battery_charged"), 1);
    h.step(0.6f);
    EXPECT_TRUE(backAtTheBottom());
}

TEST(ChargerSoundOff, ChargesWithTheSameTimingAndNoSound) {
    PhoneHarness h;
    // Set before the screen opens, because opening already plays a sound and starts a loop.
    Game::SettingsManager::shared()->setSoundEnabled(false);
    auto* charger = h.open<ChargerScene>();
    ASSERT_NE(charger, nullptr);
    const engine::Vec2 button = buttonPoint(charger);
    h.touchDown(button.x, button.y);
    // The same bounds as with sound on: charging at 0.9 s, closed after 1.1 s. The end of the
    // charge must not wait for a sound to start or finish.
    h.step(0.9f);
    EXPECT_TRUE(charger->isCharging());
    h.step(0.2f);
    h.touchUp(button.x, button.y);
    h.step(0.6f);
    EXPECT_NE(dynamic_cast<phonetest::BottomScreen*>(h.runningScreen()), nullptr);
    EXPECT_TRUE(h.effectNames().empty());
}

// The timer brings the charger up over any screen; charged, it must give that screen back.
TEST(ChargerOverAnotherScreen, ReturnsToTheChatWithOneChatLoop) {
    PhoneHarness h;
    auto* chat = h.open<Game::MessageScene>();
    ASSERT_NE(chat, nullptr);
    Game::pushScreen(ChargerScene::createScene(), Game::SlideFrom::Top);
    h.step(0.6f);
    auto* charger = dynamic_cast<ChargerScene*>(h.runningScreen());
    ASSERT_NE(charger, nullptr);
    EXPECT_FALSE(contains(h.loopsPlaying(), "message/message_screen_default")) << "the covered chat is quiet";

    const engine::Vec2 button = buttonPoint(charger);
    h.touchDown(button.x, button.y);
    h.step(1.1f);
    h.touchUp(button.x, button.y);
    h.step(0.6f);
    EXPECT_EQ(h.runningScreen(), chat);
    // The bottom screen and the chat: the charger took only itself off the stack.
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_FALSE(chat->isBusy());
    const std::vector<std::string> loops = h.loopsPlaying();
    // Counted, not just looked for, because a loop started again over one that never stopped would
    // also be found.
    EXPECT_EQ(std::count(loops.begin(), loops.end(), "message/message_screen_default"), 1);
    EXPECT_FALSE(contains(loops, "low_battery/low_battery_default"));
}

// An incoming call may cover the charger: it waits in the low state, quiet, and comes back with its loop.
TEST_F(ChargerTest, CoveredItGoesQuietAndComesBackLow) {
    h.touchDown(button.x, button.y);
    // Covered at about 0.3 s of charge with the finger still down. The finger lifts under the
    // cover, and the charger must not come back pressed or partly charged.
    h.step(0.3f);
    Game::pushScreen(phonetest::BottomScreen::createScene(), Game::SlideFrom::Top);
    h.step(0.6f);
    h.touchUp(button.x, button.y);
    EXPECT_TRUE(h.loopsPlaying().empty());
    EXPECT_FALSE(charger->isCharging());
    Game::popScreen(Game::SlideFrom::Bottom);
    h.step(0.6f);
    EXPECT_TRUE(onTop());
    // An exact match: the low loop plays once, and the charging loop that ran before the cover is
    // not taken up again.
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"low_battery/low_battery_default"});
}

}  // namespace
