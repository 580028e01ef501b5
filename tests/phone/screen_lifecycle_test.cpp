// Every screen on the one lifecycle of its base: asked to leave several times in a frame it leaves
// once, covered by another screen its loops stop, and back on top they play again, once.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestScreens.h"
#include "Controls.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "phone/CallerScene.h"
#include "phone/ChargerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/DialerScene.h"
#include "phone/HomeScene.h"
#include "phone/MessageScene.h"
#include "phone/RingerScene.h"
#include "play/AnimalFunScene.h"
#include "play/BlastGameScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

using phonetest::contactsScene;
using phonetest::plainScene;

// A screen, and what it plays while it shows: an effect whose path holds `loop`, or the track.
struct ScreenCase {
    // Holds the full class name with its "Game::" prefix, because it is compared with
    // runningScreenName() and the instantiation below cuts exactly that prefix off.
    const char* name;
    std::function<engine::Scene*()> make;
    std::string loop;  // empty: the background track
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

// The list is built at the first call and kept for the rest of the run, so the name lookup for the
// elephant's path also happens then and not with the namespace's globals.
const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"Game::DialerScene", [] { return Game::DialerScene::createScene(0, ""); }, "dialer/dialer_screen_default"},
        {"Game::ContactsListScene", contactsScene, "contact/contact_list_default"},
        {"Game::RingerScene", [] { return Game::RingerScene::createScene(Game::IncomingCall, 2, ""); },
         "incoming/incoming_call_ring_"},
        {"Game::CallerScene", [] { return Game::CallerScene::createScene(4); }, "calling/character_sound_5"},
        {"Game::MessageScene", [] { return Game::MessageScene::createScene(); }, "message/message_screen_default"},
        {"Game::ChargerScene", [] { return Game::ChargerScene::createScene(); }, "low_battery/low_battery_default"},
        {"Game::MusicScene", [] { return Game::MusicScene::createScene(0); }, ""},
        {"Game::GameSelectionScene", [] { return Game::GameSelectionScene::createScene(); }, "game/game_screen_default"},
        {"Game::BlastGameScene", [] { return Game::BlastGameScene::createScene(Game::Balloons); }, ""},
        {"Game::AnimalFunScene", [] { return Game::AnimalFunScene::createScene(Game::Elephant); },
         "game/" + Game::getAnimalSpineName(Game::Elephant) + "/default"},
    };
    return cases;
}

// Shared by the parameterized suite and the plain home screen test, so both start from the same
// stack of three scenes.
struct LifecycleTest : ::testing::Test {
    GameHarness h;
    engine::Scene* bottom = nullptr;
    engine::Scene* middle = nullptr;

    // Two plain screens and the screen under test over them, its slide done.
    Game::BaseLayer* open(const ScreenCase& c) {
        bottom = plainScene();
        h.director().runWithScene(bottom);
        h.frame();
        middle = plainScene();
        h.director().pushScene(middle);
        h.frame();
        Game::pushScreen(c.make(), Game::SlideFrom::Right);
        // One second of game time lets the slide end before a test acts on the screen.
        h.step(1.f);
        // The cast gives null when the screen on top is not a BaseLayer.
        return dynamic_cast<Game::BaseLayer*>(h.runningScreen());
    }
    // An effect is counted, so a loop started twice gives 2, while the background track can only
    // give 0 or 1.
    int plays(const ScreenCase& c) {
        return c.loop.empty() ? int(h.audio.isMusicPlaying()) : h.playingCountHolding(c.loop);
    }
    // The call's talking loop starts when the greeting ends.
    bool waitForLoop(const ScreenCase& c) {
        // Waits at most 40 steps of 0.25 s, which is 10 s of game time, and ends at the first step
        // that finds something playing. Two copies at once make the result false, just as silence
        // does.
        for (int i = 0; i < 40 && plays(c) == 0; ++i) h.step(0.25f);
        return plays(c) == 1;
    }
};

struct ScreenLifecycleTest : LifecycleTest, ::testing::WithParamInterface<ScreenCase> {};

// The stack holds three scenes here, and three requests to leave arrive with no step between them.
// If each one popped a scene, the plain screens beneath would go too; two scenes left with the
// middle one running shows that only the first request counted.
TEST_P(ScreenLifecycleTest, ClosedTwiceAndBackedOutInOneFrameItLeavesOnce) {
    const ScreenCase& c = GetParam();
    Game::BaseLayer* screen = open(c);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(h.runningScreenName(), c.name);
    screen->close();
    screen->close();
    h.pressBack();
    h.step(1.f);
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_EQ(h.runningScene(), middle);
    EXPECT_FALSE(h.director().hasEnded());
    h.pressBack();
    h.step(1.f);
    EXPECT_EQ(h.sceneStack().size(), 2u) << "the screen beneath ignores the key";
}

TEST_P(ScreenLifecycleTest, CoveredItsLoopStopsAndOnItsReturnItPlaysOnce) {
    const ScreenCase& c = GetParam();
    Game::BaseLayer* screen = open(c);
    ASSERT_NE(screen, nullptr);
    // Without a loop heard first, the count of 0 under the cover would prove nothing.
    ASSERT_TRUE(waitForLoop(c)) << c.name << " plays nothing to stop";
    Game::pushScreen(plainScene(), Game::SlideFrom::Top);
    h.step(1.f);
    EXPECT_TRUE(screen->isCovered());
    EXPECT_EQ(plays(c), 0) << c.name << " plays on under the cover";
    Game::popScreen(Game::SlideFrom::Bottom);
    h.step(1.f);
    EXPECT_TRUE(screen->isActive());
    // Exactly 1 catches both failures: 0 if the return does not restart the loop, 2 if it starts a
    // second one.
    EXPECT_EQ(plays(c), 1) << c.name << " is silent after the cover, or plays twice";
    screen->close();
    h.step(1.f);
    EXPECT_EQ(plays(c), 0) << c.name << " plays on after it closed";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLifecycleTest, ::testing::ValuesIn(screenCases()),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // Drops the six characters of "Game::", so "Game::DialerScene"
                             // becomes "DialerScene"; GoogleTest accepts no colons in a
                             // parameter's test name.
                             return std::string(info.param.name).substr(6);
                         });

// Runs the same cover and return as the parameterized test, on a case of its own that is not in
// the list, and ends without closing the screen.
TEST_F(LifecycleTest, TheHomeLoopStopsUnderACoverAndComesBackOnce) {
    const ScreenCase home{"Game::HomeScene", [] { return Game::HomeScene::createScene(true); },
                          "home/home_screen_default"};
    Game::BaseLayer* screen = open(home);
    ASSERT_TRUE(waitForLoop(home));
    Game::pushScreen(plainScene(), Game::SlideFrom::Top);
    h.step(1.f);
    EXPECT_EQ(plays(home), 0);
    Game::popScreen(Game::SlideFrom::Bottom);
    h.step(1.f);
    EXPECT_TRUE(screen->isActive());
    EXPECT_EQ(plays(home), 1);
}

}  // namespace
