/*
 * Runs the application delegate from launch through the splash to the home screen, with a harness
 * stepping the frames. Results are read from trace events, log lines, the director and the scene
 * stack. Bridge callbacks are raised on a second thread and must show no effect until the main
 * thread runs a frame. Every test gets its own harness and delegate, while build settings are
 * global and are reset afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "bridges/Ads.h"
#include "data/BuildSettings.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Trace.h"
#include "phone/HomeScene.h"
#include "plugins/StoreReview.h"
#include "shell/SplashScene.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// Trace events as "kind name", e.g. "jni sharedInitFlurry", "scene Game::SplashScene".
struct TraceLog {
    // The sink holds a pointer to this object, so the destructor has to remove it before the
    // vectors are gone.
    TraceLog() {
        engine::Trace::setSink([this](const std::string& kind, const std::string& fields) {
            all.push_back(kind + " " + fields);
            // The value is cut from just past the member's opening quote up to the closing one. A
            // body with none of the three members goes into the full list alone, and one with two
            // of them adds two events.
            for (const char* member : {"\"method\":\"", "\"screen\":\"", "\"call\":\""}) {
                const std::size_t at = fields.find(member);
                if (at == std::string::npos) continue;
                const std::size_t from = at + std::string(member).size();
                events.push_back(kind + " " + fields.substr(from, fields.find('"', from) - from));
            }
        });
    }
    ~TraceLog() { engine::Trace::setSink(nullptr); }
    std::vector<std::string> events;
    std::vector<std::string> all;  // whole bodies
};

struct LaunchTest : ::testing::Test {
    // Declared before app, so the harness is built first and torn down last, around the delegate's
    // whole life.
    GameHarness h;
    Game::AppDelegate app;

    // Without this, settings loaded by one test would carry over into the next.
    ~LaunchTest() override { Game::BuildSettings::reset(); }

    bool runningIs(const std::string& screen) const { return h.runningScreenName() == screen; }
};

TEST_F(LaunchTest, StartUpRunsInOrderAndTheSplashLeavesOnlyTheFirstHomeScreen) {
    // Has to be in place before launch, because the expected calls happen during it.
    TraceLog trace;
    ASSERT_TRUE(app.launch());

    const std::vector<std::string> expected = {
        "jni sharedInitFlurry",        "jni sharedInitAdMob",   "jni sharedInitGoogleAnalytics",
        "jni sharedSetMinDelayBetweenEvents", "jni sharedAddNetworkToEvent", "jni sharedListenForPushKey",
        "plugin init",
    };
    std::vector<std::string> calls;
    // rfind with position 0 is a prefix test. Scene and other events are left out, so the
    // comparison fixes the order of bridge and plugin calls and nothing else.
    for (const std::string& e : trace.events)
        if (e.rfind("jni ", 0) == 0 || e.rfind("plugin ", 0) == 0) calls.push_back(e);
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(engine::StoreReview::isInitialized());

    const engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(std::vector<int>({attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
              std::vector<int>({8, 8, 8, 8, 24, 8}));
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_NE(paths.back().find("assets"), std::string::npos);
    EXPECT_FALSE(h.director().isDisplayStats());
    EXPECT_DOUBLE_EQ(h.director().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(engine::Application::isKeepScreenOn());

    h.frame();
    EXPECT_TRUE(runningIs("Game::SplashScene"));
    EXPECT_EQ(h.effectCount("splash/splash_screen.mp3"), 1);
    // Still the splash 2.5 s after the first frame; the next 1.5 s bring the total to 4 s, so the
    // change falls between the two.
    h.step(2.5f);
    EXPECT_TRUE(runningIs("Game::SplashScene"));
    h.step(1.5f);
    ASSERT_TRUE(runningIs("Game::HomeScene"));
    // One entry means the splash was replaced, not left underneath the home screen.
    ASSERT_EQ(h.sceneStack().size(), 1u);
    auto* home = dynamic_cast<Game::HomeScene*>(h.runningScreen());
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isFirstEntry());
    EXPECT_FALSE(h.isEffectPlaying("splash/splash_screen.mp3"));

    // Waits well past the splash's length to catch a second, late transition.
    h.step(5.f);
    EXPECT_EQ(h.sceneStack().size(), 1u);
    EXPECT_TRUE(runningIs("Game::HomeScene"));
}

TEST_F(LaunchTest, TheSplashGoesOnToTheScreenItIsGivenAndStaysWithoutOne) {
    engine::Node* next = nullptr;
    int built = 0;
    // The callback captures locals by reference, so it must not run after this test body ends.
    // Counting its calls shows when the screen is built and that it is built once.
    Game::SplashScene::NextScreen given{{}, [&] {
        ++built;
        engine::Scene* scene = engine::Scene::create();
        next = engine::Node::create();
        scene->addChild(next);
        return scene;
    }};
    h.show(Game::SplashScene::create(given));
    h.step(1.f);
    EXPECT_EQ(built, 0) << "built at the end of the animation";
    h.step(4.f);
    EXPECT_EQ(built, 1);
    // The running screen is the child node inside the scene, not the scene itself.
    EXPECT_EQ(h.runningScreen(), next);
    EXPECT_EQ(h.sceneStack().size(), 1u);

    // With no callback to build a screen, the splash stays up and logs the fact.
    h.show(Game::SplashScene::create({}));
    h.step(5.f);
    EXPECT_TRUE(runningIs("Game::SplashScene"));
    EXPECT_TRUE(h.logContains("SplashScene: no screen to go on to"));
}

TEST_F(LaunchTest, NetworkIdentifiersNeverReachTheLogOrTrace) {
    const std::string file = h.writableDir() + "settings.json";
    {
        FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"flurryApiKey":"FLURRYKEY00000000001","adMobUnitId":"ca-app-pub-1234567890123456/1234567890",
                      "googleAnalyticsTrackingId":"UA-12345678-01"})",
                   f);
        // Closing flushes the text, which load must find complete on disk.
        std::fclose(f);
    }
    ASSERT_TRUE(Game::BuildSettings::load(file));
    TraceLog trace;
    app.launch();
    h.step(4.f);
    for (const char* secret : {"FLURRYKEY00000000001", "1234567890123456", "UA-12345678-01"}) {
        SCOPED_TRACE(secret);
        // Both outputs are searched as whole lines and whole bodies, so a value buried inside a
        // longer message is found too.
        for (const std::string& line : h.logLines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const std::string& body : trace.all) EXPECT_EQ(body.find(secret), std::string::npos) << body;
    }
}

TEST_F(LaunchTest, BackgroundHoldsTheSplashUntilTheForeground) {
    app.launch();
    h.step(1.f);
    app.enterBackground();
    EXPECT_FALSE(h.director().isAnimating());
    // Ten seconds would finish the splash if time counted in the background.
    h.step(10.f);
    EXPECT_TRUE(runningIs("Game::SplashScene"));
    app.enterForeground();
    // 1 s before the pause and 1.5 s after it make 2.5 s, too early to move on. One more second
    // makes 3.5 s, so the animation continues from where it stopped and neither restarts nor jumps
    // ahead.
    h.step(1.5f);
    EXPECT_TRUE(runningIs("Game::SplashScene"));
    h.step(1.f);
    EXPECT_TRUE(runningIs("Game::HomeScene"));
    EXPECT_EQ(h.sceneStack().size(), 1u);
}

TEST_F(LaunchTest, InterstitialFromTheJavaThreadSuspendsAndResumesOnTheMainThread) {
    app.launch();
    h.step(4.f);
    ASSERT_TRUE(h.isEffectPlaying("home/home_screen_default.mp3"));

    // Joining the thread first means the callback has returned, so the unchanged state below shows
    // deferral and not a callback that has yet to run.
    std::thread present([] { vx::Ads::shared()->onWillPresentInterstitial(); });
    present.join();
    // Nothing is touched off the main thread: the change comes with the next frame.
    EXPECT_TRUE(h.director().isAnimating());
    EXPECT_FALSE(h.audio.effectsPaused());
    h.frame();
    EXPECT_FALSE(h.director().isAnimating());
    EXPECT_TRUE(h.director().isPaused());
    EXPECT_TRUE(h.audio.effectsPaused());
    EXPECT_TRUE(h.logContains("AppDelegate: onWillPresentInterstitial"));

    std::thread dismiss([] { vx::Ads::shared()->onDidDismissInterstitial(); });
    dismiss.join();
    h.frame();
    EXPECT_TRUE(h.director().isAnimating());
    EXPECT_FALSE(h.director().isPaused());
    EXPECT_FALSE(h.audio.effectsPaused());
    EXPECT_TRUE(h.logContains("AppDelegate: onDidDismissInterstitial"));
}

TEST_F(LaunchTest, OnlyTheNewGamePushKeyOpensItsAddress) {
    // The key must match exactly: other case or a trailing space is ignored. An empty value still
    // opens.
    const struct {
        const char* key;
        const char* value;
        bool opens;
    } cases[] = {
        {"new_game_url", "https://example.test/new", true},
        {"new_game_url", "", true},
        {"NEW_GAME_URL", "https://example.test/new", false},
        {"new_game_url ", "https://example.test/new", false},
        {"other", "https://example.test/new", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key '") + c.key + "' value '" + c.value + "'");
        // A new log for each case, so the count starts from nothing.
        TraceLog trace;
        const std::string key = c.key, value = c.value;
        std::thread java([&] { vx::Ads::shared()->onPushKeyReceived(key, value); });
        java.join();
        EXPECT_TRUE(trace.events.empty());
        h.frame();
        int opened = 0;
        for (const std::string& e : trace.events) opened += e == "jni sharedOpenUrl";
        EXPECT_EQ(opened, c.opens ? 1 : 0);
        // An empty value is skipped because find("") matches at position 0 of any line and would
        // fail the check.
        for (const std::string& line : h.logLines())
            if (!value.empty()) {
                EXPECT_EQ(line.find(value), std::string::npos) << line;
            }
    }
}

}  // namespace
