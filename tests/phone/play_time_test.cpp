#include <gtest/gtest.h>

#include <string>

#include "engine/Layer.h"
#include "engine/UserDefault.h"
#include "phone/CallerScene.h"
#include "phone/HomeScene.h"
#include "phone/Interruptions.h"
#include "phone/SleepScene.h"
#include "services/PlayClock.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "support/GameHarness.h"

namespace {

using Game::PlayClock;
using Game::SleepScene;
using testsupport::GameHarness;

const char* const kLullaby = "sound/sleep/lullaby.mp3";

struct PlayTimeTest : ::testing::Test {
    GameHarness h{engine::Size(800, 1600)};

    // The home screen, with a limit of `minutes` chosen just before.
    void launch(int minutes) {
        Game::SettingsManager::shared()->setPlayTimeMinutes(minutes);
        runHome();
    }
    void runHome() {
        h.director().runWithScene(Game::HomeScene::createScene(true));
        h.frame();
    }
    // As a phone ends the app: the next launch reads the store again.
    void restart() {
        h.director().reset();
        engine::AutoreleasePool::current().clear();
        PlayClock::releaseShared();
        Game::SettingsManager::releaseShared();
        Game::SoundManager::releaseShared();
        Game::IdleActionDispatcher::releaseShared();
        engine::UserDefault::destroyInstance();
        runHome();
    }
    static float played() { return PlayClock::shared()->getPlayedSeconds(); }
    // Half-second frames until the clock shows `seconds`; a touch now and then keeps the idle call
    // away (the clock does not stop for it).
    void playUntil(float seconds) {
        int frames = 0;
        while (played() < seconds - 1e-3f && !PlayClock::shared()->isUp()) {
            h.frame(0.5f);
            if (++frames % 200 == 0) h.tap(5.f, 5.f);
        }
    }
    void pushPlainScreen() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
        Game::pushScreen(scene, Game::SlideFrom::Left);
        h.step(1.f);
    }
    bool asleep() const { return h.runningScreenName() == "Game::SleepScene"; }
    void hold(float seconds) {
        h.touchDown(400.f, 800.f);
        for (float t = 0.f; t < seconds - 1e-3f; t += 0.1f) h.frame(0.1f);
        h.touchUp(400.f, 800.f);
        h.step(1.f);
    }
};

TEST_F(PlayTimeTest, ThePhoneFallsAsleepAtTheExactBoundOverTheScreenShowing) {
    for (bool overAnotherScreen : {false, true}) {
        SCOPED_TRACE(overAnotherScreen ? "over a pushed screen" : "on the home screen");
        h.audio.clear();
        PlayClock::shared()->startNewPeriod();
        launch(10);
        if (overAnotherScreen) pushPlainScreen();
        const std::size_t depth = h.sceneStack().size();
        playUntil(590.f);
        h.frame(600.f - played() - 0.05f);
        h.frame();
        EXPECT_FALSE(PlayClock::shared()->isUp());
        EXPECT_FALSE(asleep());
        EXPECT_EQ(h.sceneStack().size(), depth);
        // The frame that reaches 600 s asks for the sleep; it slides in over what showed.
        h.frame(0.05f);
        EXPECT_TRUE(PlayClock::shared()->isUp());
        h.step(1.f);
        EXPECT_TRUE(asleep());
        EXPECT_EQ(h.sceneStack().size(), depth + 1);
        EXPECT_EQ(h.effectCount(kLullaby), 1);
        h.director().reset();
    }
}

TEST_F(PlayTimeTest, NoLimitNeverSleeps) {
    launch(0);
    for (int i = 0; i < 40; ++i) {
        h.frame(60.f);
        h.tap(5.f, 5.f);
    }
    EXPECT_FALSE(asleep());
    EXPECT_FALSE(PlayClock::shared()->isUp());
}

TEST_F(PlayTimeTest, ACallInProgressEndsBeforeThePhoneSleeps) {
    launch(10);
    playUntil(590.f);
    Game::pushScreen(Game::CallerScene::createScene(0), Game::SlideFrom::Right);
    h.step(1.f);
    playUntil(600.f);
    h.step(10.f);
    EXPECT_EQ(h.runningScreenName(), "Game::CallerScene") << "the call goes on past the bound";
    // The call ends by itself 30 s after it began; then the sleep comes over the home screen.
    h.step(12.f);
    EXPECT_TRUE(asleep());
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

TEST_F(PlayTimeTest, NoCallOrChargerComesWhileAsleep) {
    launch(10);
    // Nor right before the sleep: an interruption it would cut short is not started.
    playUntil(575.f);
    auto* home = dynamic_cast<Game::HomeScene*>(h.runningScreen());
    ASSERT_NE(home, nullptr);
    home->showCharger();
    home->onIdle(nullptr);
    h.step(1.f);
    EXPECT_EQ(h.runningScreenName(), "Game::HomeScene");
    playUntil(600.f);
    h.step(1.f);
    ASSERT_TRUE(asleep());
    // Long past the idle call's three minutes and the charger's ten, without a touch.
    for (int i = 0; i < 30; ++i) h.frame(60.f);
    EXPECT_TRUE(asleep());
    EXPECT_EQ(h.sceneStack().size(), 2u);
    home->showCharger();
    home->onIdle(nullptr);
    h.step(1.f);
    EXPECT_TRUE(asleep());
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

TEST_F(PlayTimeTest, OnlyAThreeSecondPressWakesIt) {
    launch(10);
    playUntil(600.f);
    h.step(1.f);
    ASSERT_TRUE(asleep());
    unsigned lullaby = dynamic_cast<SleepScene*>(h.runningScreen())->getLullabyId();
    EXPECT_TRUE(h.audio.isEffectPlaying(lullaby));

    h.tap(400.f, 800.f);
    h.step(1.f);
    EXPECT_TRUE(asleep()) << "a tap";
    h.pressBack();
    h.step(1.f);
    EXPECT_TRUE(asleep()) << "the back key";
    hold(2.9f);
    EXPECT_TRUE(asleep()) << "a press a little short of 3 s";
    EXPECT_EQ(h.effectCount(kLullaby), 1) << "the lullaby plays once";

    hold(3.1f);
    EXPECT_EQ(h.runningScreenName(), "Game::HomeScene");
    EXPECT_FALSE(h.audio.isEffectPlaying(lullaby));
    EXPECT_LT(played(), 2.f) << "a new period";
    // The new period runs its ten minutes again.
    playUntil(600.f);
    h.step(1.f);
    EXPECT_TRUE(asleep());
}

TEST_F(PlayTimeTest, ARestartWithinThePeriodKeepsItsTime) {
    launch(10);
    playUntil(300.f);
    const float before = played();
    restart();
    // At most the last few seconds before the restart are lost.
    EXPECT_GE(played(), before - PlayClock::kSaveEverySeconds);
    EXPECT_LE(played(), before);
    playUntil(600.f);
    h.step(1.f);
    EXPECT_TRUE(asleep());

    // Closed while asleep, it opens asleep.
    restart();
    h.step(1.f);
    EXPECT_TRUE(asleep());
    hold(3.1f);
    EXPECT_EQ(h.runningScreenName(), "Game::HomeScene");
    restart();
    h.step(1.f);
    EXPECT_FALSE(asleep()) << "woken, the new period was saved";
}

TEST_F(PlayTimeTest, TheClockCountsOnlyWhileFramesRun) {
    launch(10);
    playUntil(100.f);
    const float before = played();
    // In the background the director's loop stops; nothing ticks.
    h.director().stopAnimation();
    for (int i = 0; i < 20; ++i) h.frame(60.f);
    h.director().startAnimation();
    EXPECT_FLOAT_EQ(played(), before);
    h.frame(0.5f);
    EXPECT_FLOAT_EQ(played(), before + 0.5f);
}

}  // namespace

namespace {

TEST(GrownUpsSoundSwitch, TheShowingScreensLoopStopsWithSoundOffAndComesBackWithSoundOn) {
    testsupport::GameHarness h(engine::Size(800, 1600));
    h.director().runWithScene(Game::HomeScene::createScene(true));
    h.step(1.f);
    const char* const loop = "home/home_screen_default.mp3";
    ASSERT_TRUE(h.isEffectPlaying(loop));
    // The grown-ups' window lies over the home screen, which stays the one showing.
    Game::SoundManager::shared()->setSoundEnabled(false);
    h.step(1.f);
    EXPECT_FALSE(h.isEffectPlaying(loop));
    const int started = h.effectCount(loop);
    Game::SoundManager::shared()->setSoundEnabled(true);
    h.frame();
    EXPECT_TRUE(h.isEffectPlaying(loop));
    EXPECT_EQ(h.effectCount(loop), started + 1);
    // Turned on again while on: nothing more starts.
    Game::SoundManager::shared()->setSoundEnabled(true);
    EXPECT_EQ(h.effectCount(loop), started + 1);
}

}  // namespace
