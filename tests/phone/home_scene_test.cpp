/*
 * Tests the home screen: which icon a touch hits, what a tap opens, when the missed call, the idle
 * call and the charger cut in, and how the grown-up buttons, the back key and the background loop
 * behave. The fixture puts the home screen alone in the running scene, so a stack of one means
 * home and each pushed screen adds one. Time is simulated and timers add up frame times, so the
 * order of waits and touches decides what fires. The parameterised fixtures build on the same base
 * and repeat a scenario with other launch counts or another interruption.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneProbe.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/MoreAppsLayer.h"
#include "overlays/RequestReviewLayer.h"
#include "phone/HomeScene.h"
#include "phone/Interruptions.h"
#include "shell/ScreenFlow.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"
#include "ui/IconButton.h"
#include "ui/WarningMessageBox.h"

namespace {

using Game::HomeScene;
using Game::HomeTouchType;
using testsupport::GameHarness;

const char* const kLongPressText = "Long press and hold for 3 seconds to open";

struct HomeTest : ::testing::Test {
    GameHarness h;

    // The home screen alone in the running scene, after `earlierLaunches` launches.
    HomeScene* showHome(bool firstEntry, int earlierLaunches = 0) {
        // The launch count is set before the scene is created, so that the screen is built with it
        // already in place. It decides about the missed call and about which exit window appears.
        GameHarness::simulateEarlierLaunches(earlierLaunches);
        engine::Scene* scene = HomeScene::createScene(firstEntry);
        h.director().runWithScene(scene);
        h.frame();
        // The home layer is the scene's second child; with another type at that index the cast
        // yields null.
        return dynamic_cast<HomeScene*>(scene->getChildren()[1]);
    }
    // A plain screen pushed over the running one, as an opened screen would be.
    void pushPlainScreen() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
        Game::pushScreen(scene, Game::SlideFrom::Left);
        // One second outlasts the slide, so the next step of a test does not run into a
        // transition.
        h.step(1.f);
    }
    void popScreen() {
        // Goes through the game's own function and not the back key, so it works from any screen,
        // including the plain one that handles no keys.
        Game::popScreen(Game::SlideFrom::Right);
        h.step(1.f);
    }
    // Long waits in half-second frames: the timers only add up the frame times.
    void wait(float seconds) {
        // The small margin keeps rounding from adding a frame at the end: 15 seconds are 30
        // frames. A length that is not a multiple of half a second is rounded up to the next one.
        for (float t = 0.f; t < seconds - 1e-3f; t += 0.5f) h.frame(0.5f);
    }
    int logCount(const std::string& part) const {
        int count = 0;
        for (const std::string& line : h.logLines())
            if (line.find(part) != std::string::npos) ++count;
        return count;
    }
    engine::Vec2 slotAt(HomeScene* home, const std::string& slot) const {
        engine::Vec2 at;
        std::string why;
        // A function that returns a value cannot use ASSERT, so a slot that is not found is
        // recorded as a failure and the test goes on with the point as it stands.
        EXPECT_TRUE(host::slotCentreInWindow(*home->getHomeSkeleton(), slot, at, why)) << why;
        return at;
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // The button sees a hold as long as the simulated time between down and up, and the closing
    // frame lets it act on the release.
    void press(engine::Node* button, float seconds) {
        const engine::Vec2 at = centreOf(button);
        h.touchDown(at.x, at.y);
        h.step(seconds);
        h.touchUp(at.x, at.y);
        h.frame();
    }
    std::vector<Game::WarningMessageBox*> warnings() const {
        // Searches from the running scene and not from the home layer, because the warning is
        // added to the scene itself.
        return testsupport::findNodes<Game::WarningMessageBox>(h.runningScene());
    }
};

// Each group of icons has four slots that must all lead to the same touch type. The slot names
// have to match the skeleton's exactly, since the lookup goes by name.
TEST_F(HomeTest, EverySlotOfAGroupHitsThatGroup) {
    HomeScene* home = showHome(true);
    const struct {
        HomeTouchType type;
        std::vector<std::string> slots;
    } groups[] = {
        {HomeTouchType::Dialer, {"calling_icon", "calling_icon2", "calling_icon3", "calling_icon4"}},
        {HomeTouchType::Messages, {"sms_icon", "sms_icon2", "sms_icon3", "sms_icon4"}},
        {HomeTouchType::Games, {"game_icon", "game_icon2", "game_icon3", "game_icon4"}},
        {HomeTouchType::Music, {"musical_icon", "musical_icon2", "musical_icon3", "musical_icon4"}},
        {HomeTouchType::Contacts, {"cotact_list", "cotact_list2", "cotact_list3", "cotact_list4"}},
    };
    h.step(3.f);  // the boy's entry is over
    for (const auto& group : groups) {
        for (const std::string& slot : group.slots) {
            SCOPED_TRACE(slot);
            engine::Vec2 at;
            std::string why;
            // Slots without a picture in this pose cannot be hit; every group shows its first one.
            if (!host::slotCentreInWindow(*home->getHomeSkeleton(), slot, at, why)) {
                EXPECT_NE(slot, group.slots.front()) << why;
                continue;
            }
            EXPECT_EQ(home->getTouchResult(at), group.type);
        }
    }
    // A point in the corner of the window lies on no icon and must give None.
    EXPECT_EQ(home->getTouchResult(engine::Vec2(2.f, 2.f)), HomeTouchType::None);
}

// Pairs with two different icons must open nothing, in either direction. All cases share one home
// screen, so each has to leave the stack at one for the next to start from the same state.
TEST_F(HomeTest, ATapOpensOnlyWhenItEndsOnTheIconItBeganOn) {
    HomeScene* home = showHome(true);
    h.step(3.f);
    const struct {
        const char* from;
        const char* to;
        const char* opened;  // the screen shown, or null
    } cases[] = {
        {"calling_icon", "calling_icon", "Game::DialerScene"},
        {"musical_icon", "game_icon", nullptr},
        {"game_icon", "musical_icon", nullptr},
        {"musical_icon", "musical_icon", "Game::MusicScene"},
        {"game_icon", "game_icon", "Game::GameSelectionScene"},
        {"sms_icon", "calling_icon", nullptr},
        {"sms_icon", "sms_icon", "Game::MessageScene"},
        {"cotact_list", "calling_icon", nullptr},
        {"cotact_list", "cotact_list", "Game::ContactsListScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The positions are looked up again for each case, because the skeleton's pose may have
        // moved the icons since the last one.
        const engine::Vec2 from = slotAt(home, c.from);
        const engine::Vec2 to = slotAt(home, c.to);
        h.touchDown(from.x, from.y);
        h.frame();
        h.touchMove(to.x, to.y);
        h.frame();
        h.touchUp(to.x, to.y);
        h.step(1.f);
        if (c.opened) {
            EXPECT_EQ(h.runningScreenName(), c.opened);
            EXPECT_EQ(h.sceneStack().size(), 2u);
            popScreen();
        } else {
            EXPECT_EQ(h.runningScreenName(), "Game::HomeScene");
        }
        EXPECT_EQ(h.sceneStack().size(), 1u);
    }
}

// Finger 0 rests on the calling icon while finger 1 taps the music icon. That tap must open
// nothing, and lifting finger 0 must still open the dialer.
TEST_F(HomeTest, ASecondFingerNeitherTakesOverNorSpoilsTheFirstOnesTap) {
    HomeScene* home = showHome(true);
    h.step(3.f);
    const engine::Vec2 dialer = slotAt(home, "calling_icon");
    const engine::Vec2 music = slotAt(home, "musical_icon");
    h.touchDown(dialer.x, dialer.y, 0);
    h.frame();
    h.tap(music.x, music.y, 1);
    EXPECT_EQ(h.sceneStack().size(), 1u) << "the second finger opened its icon";
    h.touchUp(dialer.x, dialer.y, 0);
    h.step(1.f);
    EXPECT_EQ(h.runningScreenName(), "Game::DialerScene");
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

// One launch count with the number of missed-call alerts expected over the whole test. Counts 4
// and 8 give one alert and 3 and 5 give none. A count of 0 gives none either, although it divides
// by four.
struct MissedCallCase {
    int launches;
    bool firstEntry;
    int missedCalls;  // after entering, then leaving and returning twice
};

struct HomeMissedCallTest : HomeTest, ::testing::WithParamInterface<MissedCallCase> {};

// Leaves the home screen and returns twice. The notice may come on the first return alone, even
// when the first appearance was the one after the splash, as in the case of 4 with firstEntry set.
TEST_P(HomeMissedCallTest, ShownOnceOnReturnOnLaunchesDivisibleByFour) {
    const MissedCallCase c = GetParam();
    HomeScene* home = showHome(c.firstEntry, c.launches);
    // The first appearance after the splash never brings the missed call.
    if (c.firstEntry) {
        EXPECT_EQ(logCount("missed call"), 0);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "return " << i + 1);
        ASSERT_EQ(h.runningScreenName(), "Game::HomeScene");
        pushPlainScreen();
        // Being covered by another screen is enough to end the first entry, so the return that
        // follows can bring the missed call.
        EXPECT_FALSE(home->isFirstEntry());
        popScreen();
        // The notice goes with the back key, so the next return is to the home screen itself.
        if (h.runningScreenName() == "Game::RingerScene") {
            EXPECT_EQ(i, 0) << "the missed call came on a later return";
            h.pressBack();
            h.step(1.f);
        }
    }
    ASSERT_EQ(h.runningScreenName(), "Game::HomeScene");
    EXPECT_EQ(h.sceneStack().size(), 1u);
    // The total over both returns, so a second alert would show up here even if its screen had
    // been closed.
    EXPECT_EQ(h.effectCount("miss_call/missed_call_alert.mp3"), c.missedCalls);
    EXPECT_EQ(home->isMissedCallShown(), c.missedCalls == 1);
}

INSTANTIATE_TEST_SUITE_P(LaunchCounts, HomeMissedCallTest,
                         ::testing::Values(MissedCallCase{0, false, 0}, MissedCallCase{3, false, 0},
                                           MissedCallCase{4, false, 1}, MissedCallCase{8, false, 1},
                                           MissedCallCase{4, true, 1}, MissedCallCase{5, true, 0}));

TEST_F(HomeTest, IdleIncomingCallComesOverAnotherScreenUntilTheExitWindowWasShown) {
    HomeScene* home = showHome(true);
    pushPlainScreen();
    const auto rings = [this] {
        int count = 0;
        // Matches the common start of the ring names, so it counts a ring whichever variant was
        // played.
        for (const std::string& path : h.effectsPlayed())
            if (path.find("incoming/incoming_call_ring_") != std::string::npos) ++count;
        return count;
    };
    wait(170.f);
    EXPECT_EQ(rings(), 0);
    h.tap(5.f, 5.f);  // any touch anywhere starts the three minutes again
    // Without the restart the call would ring about ten seconds into this wait, at 180 seconds
    // overall. With it, 170 seconds stay silent and the 15 after them pass the limit at 185.
    wait(170.f);
    EXPECT_EQ(rings(), 0);
    wait(15.f);
    EXPECT_EQ(rings(), 1);
    EXPECT_EQ(h.runningScreenName(), "Game::RingerScene");

    // Two screens have to go before home shows again: the ringer, then the plain screen underneath
    // it.
    popScreen();
    popScreen();
    Game::onAndroidExit(home);
    // More than two idle periods of three minutes. The count staying at one shows that the exit
    // window stops the idle call for good, not just for one turn.
    wait(400.f);
    EXPECT_EQ(rings(), 1);
}

TEST_F(HomeTest, ChargerComesEveryTenMinutesWhateverIsShown) {
    showHome(true);
    pushPlainScreen();
    // A touch now and then keeps the idle incoming call, which would block the charger, away.
    const auto playFor = [this](float seconds) {
        // Splits the time into pieces of at most 100 seconds, each ended by a touch, which stays
        // well below the 180 seconds of the idle call. 598 seconds become five pieces of 100 and
        // one of 98.
        for (float t = 0.f; t < seconds - 1e-3f; t += 100.f) {
            wait(std::min(100.f, seconds - t));
            h.tap(5.f, 5.f);
        }
    };
    // Showing and covering the home screen has already used about a second of the ten minutes, so
    // this stops just short of the charger and the next two seconds reach it.
    playFor(598.f);
    EXPECT_EQ(h.runningScreenName(), "engine::LayerColor");
    wait(2.f);
    EXPECT_EQ(h.runningScreenName(), "Game::ChargerScene");
    EXPECT_EQ(h.sceneStack().size(), 3u);
    h.pressBack();
    h.step(1.f);
    // The back key closes the charger alone and leaves the plain screen over home.
    EXPECT_EQ(h.sceneStack().size(), 2u);
    popScreen();
    // The charger must come again after another ten minutes, this time straight over the home
    // screen, hence a stack of two instead of three.
    playFor(600.f);
    EXPECT_EQ(h.runningScreenName(), "Game::ChargerScene");
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

// Each button is tried twice, first with a short press that must give just the warning and then
// with a hold of 3.2 seconds that must open its window without one.
TEST_F(HomeTest, GrownUpButtonsNeedAThreeSecondPress) {
    HomeScene* home = showHome(true);
    h.step(1.f);

    press(home->getLanguageButton(), 1.f);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_EQ(warnings()[0]->getParent(), h.runningScene());
    EXPECT_EQ(warnings()[0]->getLocalZOrder(), 10);
    EXPECT_EQ(warnings()[0]->getMessageLabel()->getString(), kLongPressText);
    EXPECT_EQ(logCount("the language window"), 0);
    // Removed by hand so that the next press reaches the button and the next count starts from
    // none.
    warnings()[0]->removeFromParent();

    press(home->getLanguageButton(), 3.2f);
    EXPECT_TRUE(warnings().empty());
    std::vector<Game::LanguagesLayer*> languages = testsupport::findNodes<Game::LanguagesLayer>(h.runningScene());
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0]->getParent(), h.runningScene());
    languages[0]->removeFromParent();

    press(home->getExitButton(), 1.f);
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_TRUE(testsupport::findNodes<Game::MoreAppsLayer>(h.runningScene()).empty());
    warnings()[0]->removeFromParent();

    press(home->getExitButton(), 3.2f);
    EXPECT_TRUE(warnings().empty());
    // The exit window belongs to the home layer, while the language window above is a child of the
    // running scene, so the two are searched from different roots.
    std::vector<Game::MoreAppsLayer*> exitWindows = testsupport::findNodes<Game::MoreAppsLayer>(home);
    ASSERT_EQ(exitWindows.size(), 1u);
    EXPECT_TRUE(exitWindows[0]->isExitMode());
    EXPECT_FALSE(h.isEffectPlaying("home/home_screen_default.mp3"));
}

// Which window goes with a launch count. In the values below, 3 and 6 expect the review window,
// while 0, 1 and 4 expect the more-apps window.
struct ExitWindowCase {
    int launches;
    bool review;  // else the more-apps window
};

// The exit windows on the home screen, each with its exit mode.
std::vector<bool> exitWindowModes(HomeScene* home, bool review) {
    // One entry for each window found, so a single comparison checks number and mode together: a
    // list holding one true means exactly one window, in exit mode.
    std::vector<bool> modes;
    if (review) {
        for (auto* w : testsupport::findNodes<Game::RequestReviewLayer>(home)) modes.push_back(w->isExitMode());
    } else {
        for (auto* w : testsupport::findNodes<Game::MoreAppsLayer>(home)) modes.push_back(w->isExitMode());
    }
    return modes;
}

struct HomeBackTest : HomeTest, ::testing::WithParamInterface<ExitWindowCase> {};

// Three back presses in a row do three different things: the first removes the warning and leaves
// the loop playing, the second opens the exit window and stops the loop, the third ends the game.
TEST_P(HomeBackTest, ClosesAnOverlayFirstThenShowsTheExitWindowThenEnds) {
    const ExitWindowCase c = GetParam();
    HomeScene* home = showHome(true, c.launches);
    h.step(1.f);
    press(home->getLanguageButton(), 0.5f);
    ASSERT_EQ(warnings().size(), 1u);

    h.pressBack();
    h.frame();
    EXPECT_TRUE(warnings().empty());
    EXPECT_FALSE(home->isExitWindowShown());
    EXPECT_TRUE(exitWindowModes(home, c.review).empty());
    EXPECT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));

    h.pressBack();
    h.frame();
    EXPECT_TRUE(home->isExitWindowShown());
    EXPECT_EQ(exitWindowModes(home, c.review), std::vector<bool>{true});
    // The other kind of window must be absent, so that one launch count never shows both.
    EXPECT_TRUE(exitWindowModes(home, !c.review).empty());
    EXPECT_FALSE(h.isEffectPlaying("home/home_screen_default.mp3"));
    EXPECT_FALSE(h.director().hasEnded());

    h.pressBack();
    EXPECT_TRUE(h.director().hasEnded());
}

INSTANTIATE_TEST_SUITE_P(LaunchCounts, HomeBackTest,
                         ::testing::Values(ExitWindowCase{0, false}, ExitWindowCase{1, false},
                                           ExitWindowCase{3, true}, ExitWindowCase{4, false},
                                           ExitWindowCase{6, true}));

// The icon and the back key in one frame: the screen opens, and nothing of the exit (its window,
// the idle call paused for good) happens.
TEST_F(HomeTest, ABackPressInTheFrameOfAnIconTapOpensTheScreenOnly) {
    HomeScene* home = showHome(true);
    h.step(3.f);
    const engine::Vec2 at = slotAt(home, "musical_icon");
    h.touchDown(at.x, at.y);
    h.frame();
    h.touchUp(at.x, at.y);
    // Sent before any frame has run since the release, so the tap's screen is still on its way
    // when the back key arrives.
    h.pressBack();
    h.step(1.f);
    EXPECT_EQ(h.runningScreenName(), "Game::MusicScene");
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_FALSE(home->isExitWindowShown());

    h.pressBack();
    h.step(1.f);
    ASSERT_EQ(h.runningScreenName(), "Game::HomeScene");
    ASSERT_EQ(h.runningScreen(), home);
    EXPECT_FALSE(home->isExitWindowShown());
    EXPECT_TRUE(exitWindowModes(home, false).empty()) << "a more-apps window";
    EXPECT_TRUE(exitWindowModes(home, true).empty()) << "a review window";
    EXPECT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));
    // Passes the idle limit by a second. Had the back press taken the exit path, the idle call
    // would stay silent, as the idle-call test above shows.
    wait(Game::Interruptions::kIdleSeconds + 1.f);
    EXPECT_EQ(h.runningScreenName(), "Game::RingerScene") << "the idle call still rings";
}

// The jingle plays once on entry and the loop follows within 0.3 seconds. A return starts the loop
// again without the jingle, which makes two loop starts and one jingle in total.
TEST_F(HomeTest, HomeLoopStopsWhenLeftAndStartsAgainOnReturn) {
    showHome(true);
    EXPECT_EQ(h.effectCount("home/home_screen_loading.mp3"), 1);
    EXPECT_FALSE(h.isEffectPlaying("home/home_screen_default.mp3"));
    h.step(0.3f);
    EXPECT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));

    pushPlainScreen();
    EXPECT_FALSE(h.isEffectPlaying("home/home_screen_default.mp3"));
    popScreen();
    EXPECT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));
    EXPECT_EQ(h.effectCount("home/home_screen_loading.mp3"), 1);
    EXPECT_EQ(h.effectCount("home/home_screen_default.mp3"), 2);
}

TEST_F(HomeTest, ScreenOpenedDuringTheJingleLeavesNoLoopBehind) {
    showHome(true);
    // Left before the loop would start: it must start neither under the new screen nor twice later.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    Game::pushScreen(scene, Game::SlideFrom::Left);
    h.frame();
    h.step(1.f);
    EXPECT_EQ(h.effectCount("home/home_screen_default.mp3"), 0);
    popScreen();
    // Another second on the home screen gives a leftover start from the first visit time to appear
    // before the loop is counted.
    h.step(1.f);
    EXPECT_EQ(h.effectCount("home/home_screen_default.mp3"), 1);
    EXPECT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));
}

// On the first launch the call reports false and nothing is logged about a window, unlike the back
// key, which shows the more-apps window at a launch count of 0.
TEST_F(HomeTest, IOSLaunchAddsNoWindowOnTheFirstLaunch) {
    HomeScene* home = showHome(true, 0);
    EXPECT_FALSE(Game::onIOSLaunch(home));
    EXPECT_EQ(logCount("window"), 0);
}

struct IOSLaunchTest : HomeTest, ::testing::WithParamInterface<ExitWindowCase> {};

// Uses the same windows as the back key but not in exit mode, so the expected list holds one
// false. Closing the window must neither count as an exit nor bring up the exit window.
TEST_P(IOSLaunchTest, ShowsTheReviewOrMoreAppsWindowInNormalModeAndBackClosesItAlone) {
    const ExitWindowCase c = GetParam();
    HomeScene* home = showHome(true, c.launches);
    h.step(1.f);
    EXPECT_TRUE(Game::onIOSLaunch(home));
    EXPECT_EQ(exitWindowModes(home, c.review), std::vector<bool>{false});
    EXPECT_TRUE(exitWindowModes(home, !c.review).empty());
    h.pressBack();
    h.step(0.3f);
    EXPECT_TRUE(exitWindowModes(home, c.review).empty());
    EXPECT_FALSE(home->isExitWindowShown()) << "the window took the back key";
    EXPECT_FALSE(h.director().hasEnded());
    EXPECT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));
    // Playing is not enough: a loop started again when the window closes would sound twice over
    // the one that never stopped.
    EXPECT_EQ(h.playingCount("home/home_screen_default.mp3"), 1) << "the loop that played under the window is the one";
}

INSTANTIATE_TEST_SUITE_P(LaunchCounts, IOSLaunchTest,
                         ::testing::Values(ExitWindowCase{1, false}, ExitWindowCase{3, true},
                                           ExitWindowCase{4, false}));

}  // namespace

namespace {

// The charger timer or the idle call firing in the very frame the child opens a screen: the screen
// opens, and the interruption waits for its next turn.
struct HomeInterruptionTest : HomeTest, ::testing::WithParamInterface<bool> {};

// Both requests are made with no frame between them, so the interruption comes while the dialer's
// push is still pending and must be dropped. A single back press then has to lead straight home,
// with nothing left underneath.
TEST_P(HomeInterruptionTest, InTheFrameAScreenOpensTheScreenStillComesFirst) {
    const bool charger = GetParam();
    HomeScene* home = showHome(false);
    h.step(1.f);
    home->openView(HomeTouchType::Dialer);
    if (charger) {
        home->showCharger();
    } else {
        home->onIdle(nullptr);
    }
    h.step(1.f);
    EXPECT_EQ(h.runningScreenName(), "Game::DialerScene");
    EXPECT_EQ(h.sceneStack().size(), 2u) << "one push in a frame";
    h.pressBack();
    h.step(1.f);
    EXPECT_EQ(h.runningScreen(), home);
    EXPECT_EQ(h.sceneStack().size(), 1u);
    EXPECT_FALSE(h.director().hasEnded());
}

// Runs the test twice: with false the idle call interrupts, with true the charger.
INSTANTIATE_TEST_SUITE_P(ChargerOrCall, HomeInterruptionTest, ::testing::Bool());

TEST_F(HomeTest, ARingingScreenStillSlidingInBlocksTheCharger) {
    HomeScene* home = showHome(false);
    h.step(1.f);
    home->onIdle(nullptr);
    // Stops partway through the ringer's slide; the assertion below makes sure the transition is
    // still running when the charger is asked for.
    h.step(0.2f);
    ASSERT_TRUE(h.director().isInTransition());
    home->showCharger();
    h.step(1.f);
    EXPECT_EQ(h.runningScreenName(), "Game::RingerScene");
    // Home and the ringer, with no charger pushed on top once the slide has ended.
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

}  // namespace
