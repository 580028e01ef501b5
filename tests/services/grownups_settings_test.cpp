/*
 * Checks the settings for grown-ups, namely sound, volume and play time, from the call that
 * changes them to the store and the mixer. Each test has a harness of its own, and releaseServices
 * stands for a restart: it drops the service instances, so the next shared() has to build them
 * from what was saved. Calls after a restart therefore go through shared() again instead of an
 * instance kept from before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"
#include "services/PlayClock.h"
#include "services/Services.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "support/GameHarness.h"

namespace {

using Game::SettingsManager;
using Game::SoundVolume;
using testsupport::GameHarness;

// The last check asks the audio engine itself, so the default must have been handed to it and not
// merely be reported by the settings.
TEST(GrownUpsSettings, DefaultsAreSoundOnMediumVolumeAndNoLimit) {
    GameHarness h;
    auto settings = SettingsManager::shared();
    EXPECT_TRUE(settings->isSoundEnabled());
    EXPECT_EQ(settings->getVolume(), SoundVolume::Medium);
    EXPECT_EQ(settings->getPlayTimeMinutes(), 0);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(),
                    SettingsManager::volumeLevel(SoundVolume::Medium));
}

// The functions call shared() at the moment they run, so holds asks the instance built after the
// restart. The language is set as a control: saving one setting must leave another as it was.
TEST(GrownUpsSettings, EachSettingIsSavedAndRestoredAcrossARestart) {
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {"sound off", [] { Game::SoundManager::shared()->setSoundEnabled(false); },
         [] { return !SettingsManager::shared()->isSoundEnabled(); }},
        {"quiet", [] { SettingsManager::shared()->setVolume(SoundVolume::Quiet); },
         [] { return SettingsManager::shared()->getVolume() == SoundVolume::Quiet; }},
        {"loud", [] { SettingsManager::shared()->setVolume(SoundVolume::Loud); },
         [] { return SettingsManager::shared()->getVolume() == SoundVolume::Loud; }},
        {"20 minutes", [] { SettingsManager::shared()->setPlayTimeMinutes(20); },
         [] { return SettingsManager::shared()->getPlayTimeMinutes() == 20; }},
        {"30 minutes", [] { SettingsManager::shared()->setPlayTimeMinutes(30); },
         [] { return SettingsManager::shared()->getPlayTimeMinutes() == 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        SettingsManager::shared()->setLanguage(Game::German);
        c.set();
        Game::releaseServices();
        EXPECT_TRUE(c.holds());
        // The others are untouched.
        EXPECT_EQ(SettingsManager::shared()->getLanguage(), Game::German);
    }
}

TEST(GrownUpsSettings, UnknownValuesAreRefusedOrReadAsTheDefault) {
    GameHarness h;
    auto settings = SettingsManager::shared();
    // A valid limit other than the default, so that a refused value can be told from one that
    // resets the limit to 0.
    settings->setPlayTimeMinutes(10);
    for (int minutes : {15, -10, 60}) settings->setPlayTimeMinutes(minutes);
    EXPECT_EQ(settings->getPlayTimeMinutes(), 10);
    EXPECT_TRUE(h.logContains("SettingsManager: play time of 15 minutes is not offered"));
    // A cast can make a SoundVolume that is none of the steps, so the setter has to check the
    // value.
    settings->setVolume(SoundVolume(7));
    EXPECT_EQ(settings->getVolume(), SoundVolume::Medium);

    // A store written by hand or by another build.
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Written straight to the store, these values pass by the checks of the setters. They are read
    // when the settings are next built, hence the release before the checks.
    store->setIntegerForKey("soundVolumeStep", 9);
    store->setIntegerForKey("playTimeLimitMinutes", 45);
    Game::releaseServices();
    EXPECT_EQ(SettingsManager::shared()->getVolume(), SoundVolume::Medium);
    EXPECT_EQ(SettingsManager::shared()->getPlayTimeMinutes(), 0);
}

TEST(GrownUpsSettings, TheVolumeReachesTheMixerForEffectsAndTrack) {
    struct Case {
        SoundVolume step;
        float level;
    };
    const Case cases[] = {{SoundVolume::Quiet, 0.3f}, {SoundVolume::Medium, 0.6f}, {SoundVolume::Loud, 1.f}};
    for (const Case& c : cases) {
        GameHarness h;
        SettingsManager::shared()->setVolume(c.step);
        // Guards back() below, which is undefined on an empty list.
        ASSERT_FALSE(h.audio.callsOf("setEffectsVolume").empty());
        EXPECT_FLOAT_EQ(h.audio.callsOf("setEffectsVolume").back().volume, c.level);
        EXPECT_FLOAT_EQ(h.audio.callsOf("setMusicVolume").back().volume, c.level);
        // The next launch hands the saved step to the mixer before anything plays.
        engine::AudioEngine::getInstance()->setEffectsVolume(1.f);
        // Puts the mixer at full level, so the saved step must really be handed over again: with
        // Quiet, the level has to fall from 1 to 0.3. The effect played next is what brings the
        // services back.
        engine::AudioEngine::getInstance()->setBackgroundMusicVolume(1.f);
        Game::releaseServices();
        Game::SoundManager::shared()->playEffectByName("home/button_tap", false);
        EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), c.level);
        EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), c.level);
    }
}

// Covers a looping effect, a single one and the track, as all three must stop at once.
TEST(GrownUpsSettings, SoundOffSilencesWhatPlaysAndEveryLaterStart) {
    GameHarness h;
    auto sound = Game::SoundManager::shared();
    const unsigned loop = sound->playEffectByName("home/home_screen_default", true);
    const unsigned once = sound->playEffectByName("splash/splash_screen", false);
    sound->playTrackByName("music/music_screen_default", true);
    ASSERT_TRUE(h.audio.isEffectPlaying(loop));
    ASSERT_TRUE(h.audio.isMusicPlaying());

    sound->setSoundEnabled(false);
    EXPECT_FALSE(h.audio.isEffectPlaying(loop));
    EXPECT_FALSE(h.audio.isEffectPlaying(once));
    EXPECT_FALSE(h.audio.isMusicPlaying());

    // From here the recorder shows whether a refused start reached the audio engine at all;
    // kNoEffect alone would not tell.
    h.audio.clear();
    EXPECT_EQ(sound->playEffectByName("home/button_tap", false), Game::SoundManager::kNoEffect);
    sound->playTrackByName("music/music_screen_default", true);
    EXPECT_TRUE(h.audio.callsOf("playEffect").empty());
    EXPECT_TRUE(h.audio.callsOf("playMusic").empty());

    // Still off after a restart; on again, sounds start.
    Game::releaseServices();
    EXPECT_EQ(Game::SoundManager::shared()->playEffectByName("home/button_tap", false),
              Game::SoundManager::kNoEffect);
    Game::SoundManager::shared()->setSoundEnabled(true);
    EXPECT_NE(Game::SoundManager::shared()->playEffectByName("home/button_tap", false),
              Game::SoundManager::kNoEffect);
}

// Played time is saved at intervals, so a restart may lose the last seconds. After 4 + 4 + 1 the
// store holds 8, and the ninth second is gone.
TEST(GrownUpsSettings, ThePlayClockKeepsItsTimeInTheStore) {
    GameHarness h;
    SettingsManager::shared()->setPlayTimeMinutes(10);
    auto clock = Game::PlayClock::shared();
    clock->add(4.f);
    clock->add(4.f);  // the 8th second is past the save interval: written
    clock->add(1.f);  // not yet
    Game::releaseServices();
    EXPECT_FLOAT_EQ(Game::PlayClock::shared()->getPlayedSeconds(), 8.f);
    // Reaching the bound is written at once, and no more is counted after it.
    Game::PlayClock::shared()->add(592.f);
    // The bound is 10 minutes, or 600 seconds, and 8 + 592 reaches it exactly. The 50 seconds
    // added next are not counted, so 600 is also what the restart reads.
    EXPECT_TRUE(Game::PlayClock::shared()->isUp());
    Game::PlayClock::shared()->add(50.f);
    Game::releaseServices();
    EXPECT_FLOAT_EQ(Game::PlayClock::shared()->getPlayedSeconds(), 600.f);
    EXPECT_TRUE(Game::PlayClock::shared()->isUp());
    // A longer limit leaves time again; a damaged count starts afresh.
    SettingsManager::shared()->setPlayTimeMinutes(20);
    // The 600 seconds played are kept and measured against the new bound of 1200.
    EXPECT_FALSE(Game::PlayClock::shared()->isUp());
    engine::UserDefault::getInstance()->setFloatForKey("playTimePlayedSeconds", -5.f);
    Game::releaseServices();
    // A negative count would otherwise give more time than the limit allows.
    EXPECT_FLOAT_EQ(Game::PlayClock::shared()->getPlayedSeconds(), 0.f);
}

}  // namespace
