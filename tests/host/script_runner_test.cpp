/*
 * Checks how ScriptRunner carries out a parsed script, frame by frame, against a fake game. A test
 * turns script text into a Script with parse, gives it to a runner together with a FakeGame, and
 * steps the runner through beforeFrame, mostly by way of play. The runner calls back into the
 * fake, which notes touches, back keys and screenshots with the current frame number, so a test
 * can compare strings such as "61 down 3,4". Time is worked out from the frame number, except in
 * the log waits, which run in real time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ScriptRunner.h"
#include "engine/Log.h"

using host::Script;
using host::ScriptRunner;

namespace {

// Records what the runner does, with the frame it happened in.
class FakeGame : public host::ScriptTarget {
public:
    void touchBegan(const engine::Vec2& p) override { note("down", p); }
    void touchMoved(const engine::Vec2& p) override { note("move", p); }
    void touchEnded(const engine::Vec2& p) override { note("up", p); }
    void backKey() override { events.push_back(std::to_string(frame) + " back"); }
    bool screenshot(const std::string& path) override {
        events.push_back(std::to_string(frame) + " shot " + path);
        return path != "bad.png";
    }
    std::string runningScreen() override { return screen; }
    bool slotCentre(const std::string& skeleton, const std::string& slot, engine::Vec2& out,
                    std::string& why) override {
        // One pair alone is found. For others the reason in `why` becomes the end of the runner's
        // own error, after the file, line and command.
        if (skeleton != "home_screen" || slot != "sms_icon") {
            why = "no slot " + slot + " in " + skeleton;
            return false;
        }
        out = engine::Vec2(30, 40);
        return true;
    }
    bool boneCentre(const std::string&, const std::string& bone, engine::Vec2& out, std::string& why) override {
        if (bone != "root") {
            why = "no bone " + bone;
            return false;
        }
        out = engine::Vec2(5, 6);
        return true;
    }

    engine::Size windowSize() override { return window; }
    // A canvas at half scale, moved 10 right and 20 down.
    engine::Vec2 canvasToWindow(const engine::Vec2& p) override { return engine::Vec2(p.x * 0.5f + 10, p.y * 0.5f - 20); }
    void commandStarted(const host::ScriptCommand& c, const engine::Vec2* p) override {
        started.push_back(c.text + (p ? " at " + std::to_string(int(p->x)) + "," + std::to_string(int(p->y)) : ""));
    }

    void note(const char* what, const engine::Vec2& p) {
        events.push_back(std::to_string(frame) + " " + what + " " + std::to_string(int(p.x)) + "," +
                         std::to_string(int(p.y)));
    }

    // Set by play, not by the fake itself: a test that calls beforeFrame directly leaves it at 0,
    // and its events read as frame 0.
    int frame = 0;
    engine::Size window{450.f, 900.f};
    std::vector<std::string> started;
    std::string screen = "Game::HomeScene";
    std::vector<std::string> events;
};

// A fatal ASSERT cannot stand in a function that returns a value, so a parse failure is recorded
// and the test goes on with what `s` holds.
Script parse(const std::string& text) {
    Script s;
    std::string error;
    EXPECT_TRUE(host::parseScript(text, "flow.txt", s, error)) << error;
    return s;
}

// Steps frames of 1/60 s until the runner is done (or a frame limit).
void play(ScriptRunner& runner, FakeGame& game, int maxFrames = 1000) {
    // The frame is set before beforeFrame runs, so events carry the right number, and the time is
    // derived from it afresh, so rounding errors do not add up. At the limit the loop just stops:
    // the caller has to check that the run ended.
    for (game.frame = 0; game.frame < maxFrames && !runner.finished(); ++game.frame)
        runner.beforeFrame(game.frame / 60.0);
}

}  // namespace

// A timed command counts from the frame where the one before it ended. The tap is lifted in frame
// 1, so the wait of 1 s ends in frame 1 + 60 = 61; the hold starts there and lifts 30 frames later
// in 91, where the four commands left run at once.
TEST(ScriptRunner, TapLastsOneFrameHoldAndWaitLetTimePass) {
    FakeGame game;
    ScriptRunner runner(parse("tap 1 2\nwait 1\nhold 3 4 0.5\ndown 7 8\nmove 9 9\nup 9 9\nback\n"), game);
    play(runner, game);
    EXPECT_FALSE(runner.failed()) << runner.error();
    const std::vector<std::string> expected = {
        "0 down 1,2", "1 up 1,2",                 // tap: lifted in the next frame
        "61 down 3,4",                            // after 60 frames of waiting
        "91 up 3,4",  "91 down 7,8", "91 move 9,9", "91 up 9,9", "91 back",
    };
    EXPECT_EQ(game.events, expected);
    EXPECT_TRUE(runner.finished());
}

TEST(ScriptRunner, ASkipPassesAsAWaitWithItsFramesLeftUndrawn) {
    FakeGame game;
    ScriptRunner runner(parse("wait 0.5\nskip 1\nback\nwait 0.5\nback\n"), game);
    std::vector<int> skipped;
    for (game.frame = 0; game.frame < 400 && !runner.finished(); ++game.frame) {
        runner.beforeFrame(game.frame / 60.0);
        // Asked after beforeFrame, as that call may start or end a skip. The first wait ends in
        // frame 30 and the skip begins in the same call; it ends in frame 90, where the back key
        // follows.
        if (runner.skipsFrames()) skipped.push_back(game.frame);
    }
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(game.events, (std::vector<std::string>{"90 back", "120 back"}));
    // The frames inside the skip only: not the waits around it, nor the frame it ends before.
    ASSERT_EQ(skipped.size(), 60u);
    EXPECT_EQ(skipped.front(), 30);
    EXPECT_EQ(skipped.back(), 89);
}

// The second tap presses in frame 1, the same frame that lifts the first.
TEST(ScriptRunner, SkeletonTapsUseTheCentreOfTheSlotOrBone) {
    FakeGame game;
    ScriptRunner runner(parse("tap-slot home_screen sms_icon\ntap-bone home_screen root\n"), game);
    play(runner, game);
    EXPECT_FALSE(runner.failed()) << runner.error();
    const std::vector<std::string> expected = {"0 down 30,40", "1 up 30,40", "1 down 5,6", "2 up 5,6"};
    EXPECT_EQ(game.events, expected);
    // The event log hears where each tap pressed.
    const std::vector<std::string> started = {"tap-slot home_screen sms_icon at 30,40",
                                              "tap-bone home_screen root at 5,6"};
    EXPECT_EQ(game.started, started);
}

// The fake maps 100, 200 to 100 * 0.5 + 10 = 60 and 200 * 0.5 - 20 = 80. The hold begins in frame
// 1 and lifts 0.5 s later, in frame 31.
TEST(ScriptRunner, CanvasTapsPressWhereTheCanvasLies) {
    FakeGame game;
    ScriptRunner runner(parse("tap-canvas 100 200\nhold-canvas 40 60 0.5\n"), game);
    play(runner, game);
    EXPECT_FALSE(runner.failed()) << runner.error();
    const std::vector<std::string> expected = {"0 down 60,80", "1 up 60,80", "1 down 30,10", "31 up 30,10"};
    EXPECT_EQ(game.events, expected);
}

// Each window ends exactly at the part's centre, such as a width of 30 with x at 30, so a
// coordinate equal to the size already counts as off the window.
TEST(ScriptRunner, APartOffTheWindowFailsUntapped) {
    struct Case {
        const char* script;
        engine::Size window;
        const char* error;
    };
    const Case cases[] = {
        {"tap-slot home_screen sms_icon\n", {30.f, 900.f},
         "flow.txt:1: tap-slot home_screen sms_icon: sms_icon is off the window at 30, 40"},
        {"tap-slot home_screen sms_icon\n", {450.f, 40.f},
         "flow.txt:1: tap-slot home_screen sms_icon: sms_icon is off the window at 30, 40"},
        {"tap-bone home_screen root\n", {5.f, 900.f},
         "flow.txt:1: tap-bone home_screen root: root is off the window at 5, 6"},
    };
    for (const Case& c : cases) {
        FakeGame game;
        game.window = c.window;
        ScriptRunner runner(parse(c.script), game);
        play(runner, game);
        EXPECT_TRUE(runner.failed()) << c.script;
        EXPECT_EQ(runner.error(), c.error);
        EXPECT_TRUE(game.events.empty()) << "nothing pressed";
    }
    // A plain tap presses wherever it is told, as a finger off the glass would do nothing.
    FakeGame game;
    game.window = engine::Size(10.f, 10.f);
    ScriptRunner runner(parse("tap 30 40\n"), game);
    play(runner, game);
    EXPECT_FALSE(runner.failed()) << runner.error();
}

// The back after each failing command is a marker: if it shows among the events, the runner went
// on.
TEST(ScriptRunner, FailuresStopTheRunAndNameTheLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 0.1\n\nexpect-screen DialerScene\nback\n",
         "flow.txt:3: expect-screen DialerScene: the running screen is Game::HomeScene"},
        {"tap-slot home_screen nose\nback\n", "flow.txt:1: tap-slot home_screen nose: no slot nose in home_screen"},
        {"tap-bone home_screen arm\nback\n", "flow.txt:1: tap-bone home_screen arm: no bone arm"},
        {"screenshot bad.png\nback\n", "flow.txt:1: screenshot bad.png: cannot save the screenshot"},
    };
    for (const Case& c : cases) {
        FakeGame game;
        ScriptRunner runner(parse(c.script), game);
        play(runner, game);
        EXPECT_TRUE(runner.failed()) << c.script;
        EXPECT_TRUE(runner.finished());
        EXPECT_EQ(runner.error(), c.error);
        // The list need not be empty, since the failed screenshot still leaves "0 shot bad.png"
        // behind.
        for (const std::string& e : game.events) EXPECT_EQ(e.find("back"), std::string::npos) << "ran on after failing";
    }
}

// The namespace may be left out, but the class name must match whole: Home is only the start of
// HomeScene.
TEST(ScriptRunner, ExpectScreenMatchesWithOrWithoutNamespace) {
    EXPECT_TRUE(ScriptRunner::screenMatches("Game::HomeScene", "HomeScene"));
    EXPECT_TRUE(ScriptRunner::screenMatches("Game::HomeScene", "Game::HomeScene"));
    EXPECT_FALSE(ScriptRunner::screenMatches("Game::HomeScene", "Home"));
    EXPECT_FALSE(ScriptRunner::screenMatches("Game::HomeScene", "Other::HomeScene"));
    EXPECT_FALSE(ScriptRunner::screenMatches("", "HomeScene"));
}

TEST(ScriptRunner, WaitLogWaitsInRealTimeForALineLoggedAfterItStarts) {
    FakeGame game;
    ScriptRunner runner(parse("wait-log Update finished.\nback\n"), game);
    // A static setting that outlives this test, so it is turned back on below; the checks between
    // are EXPECTs, which do not leave the test early.
    engine::Log::setEchoToStderr(false);
    engine::logLine("DownloadManager: Update finished.");  // before the wait: does not count
    // The wait starts in this call. The text need only be part of a later line, which here has a
    // prefix in front.
    runner.beforeFrame(0.0);
    runner.beforeFrame(1 / 60.0);
    EXPECT_TRUE(runner.waitsInRealTime());
    EXPECT_TRUE(game.events.empty());
    std::thread([] { engine::logLine("DownloadManager: Update finished."); }).join();  // from a worker
    runner.beforeFrame(2 / 60.0);
    engine::Log::setEchoToStderr(true);
    EXPECT_FALSE(runner.waitsInRealTime());
    EXPECT_TRUE(runner.finished());
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_EQ(game.events, std::vector<std::string>{"0 back"});
}

TEST(ScriptRunner, WaitLogFailsWhenNoLineComesInTime) {
    FakeGame game;
    ScriptRunner runner(parse("wait 0.1\nwait-log never said\nback\n"), game);
    runner.setLogWaitLimit(std::chrono::milliseconds(20));
    // The wait takes 6 frames, so 20 are enough to start wait-log. The sleep of 30 ms then
    // outlasts the limit of 20 ms, and the step after it finds the time used up.
    play(runner, game, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    runner.beforeFrame(1.0);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(runner.error(), "flow.txt:2: wait-log never said: no log line held it within 0.02 s");
}
