/*
 * Starts from the home screen and checks how calls come about: through its icons, as a missed-call
 * notice on entry, or as an incoming call after a long idle time. The fixture holds the harness,
 * and its helpers put up the home screen, let time pass and read the running scene. Earlier
 * launches have to be simulated before the home scene is created. The idle tests depend on adding
 * up waiting times on both sides of the moment when the phone rings.
 */
#include <gtest/gtest.h>

#include <string>

#include "SceneProbe.h"
#include "engine/Transition.h"
#include "phone/CallerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/DialerScene.h"
#include "phone/HomeScene.h"
#include "phone/RingerScene.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"

namespace {

using Game::HomeScene;
using Game::RingerScene;
using From = engine::SlideInTransition::From;
using testsupport::GameHarness;

// The test framework builds a new fixture for each test, so harness, scene stack and sound log
// start afresh every time.
struct HomeCallsTest : ::testing::Test {
    GameHarness h;

    HomeScene* showHome(bool firstEntry, int earlierLaunches = 0) {
        GameHarness::simulateEarlierLaunches(earlierLaunches);
        engine::Scene* scene = HomeScene::createScene(firstEntry);
        h.director().runWithScene(scene);
        h.step(3.f);  // the boy's entry is over
        // The home screen is the scene's second child. If that order changes, the cast gives null
        // or the index runs past the end.
        return dynamic_cast<HomeScene*>(scene->getChildren()[1]);
    }
    // Long waits in half-second frames: the timers only add up the frame times.
    void wait(float seconds) {
        // wait(179.f) runs 358 frames. The small margin keeps a rounding error from adding one
        // more, and a time that is no multiple of a half is rounded up: 0.7 takes two frames, a
        // whole second.
        for (float t = 0.f; t < seconds - 1e-3f; t += 0.5f) h.frame(0.5f);
    }
    // While a slide runs, the transition itself is the running scene, so null means that no slide
    // is going on.
    const engine::SlideInTransition* slide() const {
        return dynamic_cast<const engine::SlideInTransition*>(h.runningScene());
    }
    RingerScene* ringer() const { return dynamic_cast<RingerScene*>(h.runningScreen()); }
    // Counts over the whole log, whichever of the numbered rings was played, so a test compares
    // with an earlier count or expects 0.
    int rings() const {
        int count = 0;
        for (const std::string& path : h.effectsPlayed())
            if (path.find("incoming/incoming_call_ring_") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(HomeCallsTest, TheDialerAndContactIconsOpenTheirScreens) {
    HomeScene* home = showHome(true);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(h.tapSlot(*home->getHomeSkeleton(), "calling_icon"));
    ASSERT_NE(slide(), nullptr);
    EXPECT_EQ(slide()->getFrom(), From::Left);
    h.step(0.6f);
    auto* dialer = dynamic_cast<Game::DialerScene*>(h.runningScreen());
    ASSERT_NE(dialer, nullptr);
    EXPECT_EQ(dialer->getThemeIndex(), 0);
    EXPECT_EQ(dialer->getNumber(), "");
    h.pressBack();
    h.step(0.6f);
    ASSERT_EQ(h.runningScreen(), home);

    ASSERT_TRUE(h.tapSlot(*home->getHomeSkeleton(), "cotact_list"));
    ASSERT_NE(slide(), nullptr);
    EXPECT_EQ(slide()->getFrom(), From::Left);
    h.step(0.6f);
    EXPECT_NE(dynamic_cast<Game::ContactsListScene*>(h.runningScreen()), nullptr);
    EXPECT_EQ(h.effectCount("contact/contact_list_open.mp3"), 1) << "the list built ahead by the home screen is silent";
}

TEST_F(HomeCallsTest, AMissedCallIsANoticeOverTheHomeScreen) {
    HomeScene* home = showHome(false, 4);
    ASSERT_NE(home, nullptr);
    // The home screen shows it on entering: here, at once and without a slide.
    RingerScene* notice = ringer();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getType(), Game::MissedCall);
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_EQ(h.effectCount("miss_call/missed_call_alert.mp3"), 1);
    // Closing the notice takes it off the stack, which goes from two scenes back to the home
    // screen alone.
    ASSERT_TRUE(h.tapSlot(*notice->getCallingSkeleton(), "alert_close"));
    ASSERT_NE(slide(), nullptr);
    EXPECT_EQ(slide()->getFrom(), From::Left);
    h.step(0.6f);
    EXPECT_EQ(h.runningScreen(), home);
    EXPECT_EQ(h.sceneStack().size(), 1u) << "shown once a run";
}

TEST_F(HomeCallsTest, IdleCallRingsOverTheDialerAndAnswersIntoTheCall) {
    HomeScene* home = showHome(true);
    ASSERT_TRUE(h.tapSlot(*home->getHomeSkeleton(), "calling_icon"));
    h.step(0.6f);
    auto* dialer = dynamic_cast<Game::DialerScene*>(h.runningScreen());
    ASSERT_NE(dialer, nullptr);
    // Together with the 0.6 s above, 179.6 s have passed since the icon was tapped, and the phone
    // must still be silent.
    wait(179.f);
    EXPECT_EQ(rings(), 0);
    // Goes on in short frames and stops as soon as the ringer is there, so its slide can still be
    // examined. The limit of 120 ends the loop if no call comes.
    for (int i = 0; i < 120 && !ringer(); ++i) h.frame();
    ASSERT_NE(ringer(), nullptr);
    EXPECT_EQ(ringer()->getType(), Game::IncomingCall);
    ASSERT_NE(slide(), nullptr);
    EXPECT_EQ(slide()->getFrom(), From::Right);
    h.step(0.6f);
    // Read before answering, since the ringer gives way to the call. The test does not fix who
    // calls, only that the same character is then on the line.
    const int character = ringer()->getCharacterIndex();
    ASSERT_TRUE(h.tapSlot(*ringer()->getCallingSkeleton(), "call"));
    h.step(0.6f);
    auto* caller = dynamic_cast<Game::CallerScene*>(h.runningScreen());
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->getCharacterIndex(), character);
    h.step(30.f);
    EXPECT_EQ(h.runningScreen(), dialer);
}

TEST_F(HomeCallsTest, NoIncomingCallOverARingingScreen) {
    struct Case {
        bool incoming;  // left ringing; otherwise a missed-call notice is up
        int earlierLaunches;
    };
    // Both cases share the fixture's one harness, unlike tests that build a new one on each pass.
    for (const Case& c : {Case{true, 0}, Case{false, 4}}) {
        GameHarness::simulateEarlierLaunches(c.earlierLaunches);
        engine::Scene* scene = HomeScene::createScene(c.incoming);
        h.director().runWithScene(scene);
        h.step(1.f);
        if (c.incoming) {
            // With the second before it, this makes 182 s, enough for the idle call to come in. It
            // is then left unanswered.
            wait(181.f);
            ASSERT_NE(ringer(), nullptr);
            ASSERT_EQ(ringer()->getType(), Game::IncomingCall);
        } else {
            ASSERT_NE(ringer(), nullptr);
            ASSERT_EQ(ringer()->getType(), Game::MissedCall);
        }
        // Depth and ring count are noted with the screen already up. The wait that follows is more
        // than twice as long as the one that brought the first call, so another would have had
        // time to come.
        const std::size_t depth = h.sceneStack().size();
        const int before = rings();
        // Nobody touches the phone for ten more minutes.
        wait(400.f);
        EXPECT_EQ(h.sceneStack().size(), depth) << (c.incoming ? "incoming" : "missed");
        EXPECT_EQ(rings(), before);
        // Clears the director so that the next case can run its own first scene.
        h.director().reset();
    }
}

}  // namespace
