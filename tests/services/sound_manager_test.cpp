/*
 * Drives the sound manager with a recording backend in place of real audio output, so each test
 * can compare the calls that reach the engine. Requests go from a name or registered id through
 * path building and, for most forms, the sound switch of the settings, and end as recorded
 * operations with full paths. The fixture starts each test with a fresh manager and an empty
 * record. Files are looked up in the fixture assets, so the fallback tests depend on which files
 * exist there.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "ServiceTest.h"
#include "engine/AudioEngine.h"
#include "engine/RecordingAudioBackend.h"
#include "services/SoundManager.h"

using Game::SoundManager;

namespace {

class SoundManagerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        engine::AudioEngine::getInstance()->setBackend(&backend);
        backend.clear();  // the volumes the engine hands to a new backend
        // Drops a manager left from earlier, so that no remembered track or registered entry
        // reaches this test.
        SoundManager::releaseShared();
    }
    void TearDown() override {
        // The order matters: the manager goes first, the music is stopped while the recording
        // backend is still attached, and the engine lets go of the backend before this fixture,
        // which owns it, is destroyed.
        SoundManager::releaseShared();
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        ServiceTest::TearDown();
    }

    // Fetches the shared instance on each call instead of keeping it, so a test does not hold on
    // to a manager that has been released.
    std::shared_ptr<SoundManager> sound() { return SoundManager::shared(); }
    // The manager takes paths relative to the assets, but the backend records full ones; this
    // builds the form to compare with.
    static std::string asset(const std::string& path) { return fixtureAssets() + path; }
    // Reduces the record to operation names in call order, for tests where the sequence matters
    // and the arguments do not.
    std::vector<std::string> ops() const {
        std::vector<std::string> names;
        for (const auto& call : backend.calls()) names.push_back(call.op);
        return names;
    }
    void switchSound(bool on) { Game::SettingsManager::shared()->setSoundEnabled(on); }

    engine::RecordingAudioBackend backend;
};

TEST_F(SoundManagerTest, EffectByNamePlaysTheFileUnderSound) {
    const unsigned id = sound()->playEffectByName("splash/splash_screen", false);
    const auto plays = backend.callsOf("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    // The name gains the folder in front and the extension behind: "splash/splash_screen" becomes
    // "sound/splash/splash_screen.mp3" below the assets.
    EXPECT_EQ(plays[0].path, asset("sound/splash/splash_screen.mp3"));
    EXPECT_EQ(plays[0].id, id);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 0.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_NE(id, SoundManager::kNoEffect);

    sound()->playEffectByName("music/music_screen_default", true);
    EXPECT_TRUE(backend.callsOf("playEffect").back().loop);
}

TEST_F(SoundManagerTest, SwitchOffGatesEveryPlayCall) {
    switchSound(false);
    // Empties the record after the switch has changed, so the check for no calls covers just the
    // play requests that follow.
    backend.clear();
    EXPECT_EQ(sound()->playEffectByName("home/home_screen_default", true), SoundManager::kNoEffect);
    EXPECT_EQ(sound()->playEffect("sound/splash/splash_screen.mp3", false), SoundManager::kNoEffect);
    EXPECT_EQ(sound()->playRandomEffectByName({"splash/splash_screen"}, false), SoundManager::kNoEffect);
    sound()->playTrackByName("music/music_screen_default", true);
    EXPECT_EQ(sound()->getCurrentTrackName(), "music/music_screen_default");  // recorded all the same
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_EQ(static_cast<int>(SoundManager::kNoEffect), -1);

    switchSound(true);
    // The track was remembered but not started, so resuming has to issue a full playMusic with the
    // remembered path and loop flag; there is no paused music to continue.
    sound()->resumeTrack();
    const auto music = backend.callsOf("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, asset("sound/music/music_screen_default.mp3"));
    EXPECT_TRUE(music[0].loop);
}

TEST_F(SoundManagerTest, ResumeTrackWithoutATrackDoesNothing) {
    sound()->resumeTrack();
    EXPECT_TRUE(backend.calls().empty());
}

TEST_F(SoundManagerTest, PauseAndResumeRespectAStoppedTrack) {
    sound()->playTrackByName("music/music_screen_default", false);
    sound()->stopTrack();
    // Forgets the play and stop calls, so the list below shows only what pausing and resuming do.
    // With the track stopped, just the effects are touched and the music stays silent.
    backend.clear();
    sound()->pauseAll();
    sound()->resumeAll();
    EXPECT_EQ(ops(), (std::vector<std::string>{"pauseAllEffects", "resumeAllEffects"}));
    EXPECT_FALSE(backend.isMusicPlaying());

    sound()->playTrackByName("music/music_screen_default", true);
    backend.clear();
    sound()->onGamePaused();
    EXPECT_TRUE(backend.isMusicPaused());
    sound()->onGameResumed();
    EXPECT_FALSE(backend.isMusicPaused());
    // With a track playing, the music calls join in, after the effect calls in both directions.
    EXPECT_EQ(ops(), (std::vector<std::string>{"pauseAllEffects", "pauseMusic", "resumeAllEffects", "resumeMusic"}));
}

TEST_F(SoundManagerTest, StopCallsAreLogged) {
    // The capture has to exist before the calls, since their log lines are collected as they are
    // written.
    LogCapture log;
    const unsigned id = sound()->playEffectByName("splash/splash_screen", true);
    sound()->stopEffect(id);
    sound()->stopAllEffects();
    sound()->stopTrack();
    EXPECT_EQ(log.startingWith("SoundManager: "),
              (std::vector<std::string>{"SoundManager: stopEffect", "SoundManager: stopAllEffects",
                                        "SoundManager: stopTrack"}));
    ASSERT_EQ(backend.callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(backend.callsOf("stopEffect")[0].id, id);
    EXPECT_EQ(backend.callsOf("stopAllEffects").size(), 1u);
    EXPECT_EQ(backend.callsOf("stopMusic").size(), 1u);
}

TEST_F(SoundManagerTest, RandomEffectDrawsFromTheProcessGenerator) {
    const std::vector<std::string> names = {"splash/splash_screen", "music/music_screen_default", "effects/tap"};
    for (long seed : {1L, 2L, 3L, 4L}) {
        // The generator is seeded twice with the same value: first to learn the draw, then so that
        // the manager receives that same draw. The expected name is the draw modulo the three
        // names; a draw of 7 would give index 1, the music screen file.
        srand48(seed);
        const long r = lrand48();
        srand48(seed);
        sound()->playRandomEffectByName(names, false);
        EXPECT_EQ(backend.callsOf("playEffect").back().path, asset("sound/" + names[r % 3] + ".mp3")) << seed;
    }
}

TEST_F(SoundManagerTest, RandomEffectOfNoNamesPlaysNothingAndSaysSo) {
    LogCapture log;
    // Seeds, peeks at the next draw and seeds again. If the call with no names consumed a draw,
    // the final lrand48() would return the one after it.
    srand48(7);
    const long next = lrand48();
    srand48(7);
    EXPECT_EQ(sound()->playRandomEffectByName({}, false), SoundManager::kNoEffect);
    EXPECT_TRUE(backend.callsOf("playEffect").empty());
    EXPECT_EQ(log.startingWith("SoundManager: "),
              (std::vector<std::string>{"SoundManager: playRandomEffectByName with no names; nothing played"}));
    EXPECT_EQ(lrand48(), next) << "no draw is taken";
}

TEST_F(SoundManagerTest, PackPathsFollowTheLanguage) {
    // English packs are addressed relative to the assets, other languages under the writable path
    // in a folder named after the locale. German gives "de/" plus "sound_pack_de/", then the group
    // folder and the name; an empty group adds nothing. Leaving out the language means the current
    // one, English here.
    EXPECT_EQ(sound()->getPackEffectFullPath("animals/", "cat", Game::English),
              "sound/effects/sound_pack_en/animals/cat.mp3");
    EXPECT_EQ(sound()->getPackEffectFullPath("animals/", "cat"), "sound/effects/sound_pack_en/animals/cat.mp3");
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(sound()->getPackEffectFullPath("animals/", "cat", Game::German),
              writable + "de/sound_pack_de/animals/cat.mp3");
    EXPECT_EQ(sound()->getPackEffectFullPath("", "hi", Game::ChineseTraditional),
              writable + "zh-TW/sound_pack_zh-TW/hi.mp3");
    sound()->playPackEffect("animals/", "cat", false);
    EXPECT_EQ(backend.callsOf("playEffect").back().path, asset("sound/effects/sound_pack_en/animals/cat.mp3"));
}

// Three cases are kept apart: an entry whose file exists gives that file, an entry whose file is
// missing gives the error sound, and an id that was not registered gives whatever entry zero
// holds.
TEST_F(SoundManagerTest, RegistriesCheckFilesAndFallBackToEntryZero) {
    const auto tap = static_cast<Game::EffectNames>(0);
    const auto missing = static_cast<Game::EffectNames>(1);
    const auto unknown = static_cast<Game::EffectNames>(7);
    EXPECT_THROW(sound()->getEffectFileName(unknown), std::out_of_range);  // nothing to fall back on yet

    sound()->addEffect(tap, "sound/effects/tap");
    sound()->addEffect(missing, "sound/effects/none");
    EXPECT_EQ(sound()->getEffectFileName(tap), "sound/effects/tap.mp3");
    EXPECT_EQ(sound()->getEffectFileName(missing), "sound/effects/misc/error.mp3");
    EXPECT_EQ(sound()->getEffectFileName(unknown), "sound/effects/tap.mp3");
    // No music track is registered yet, and the lookup falls back to entry zero of the effects,
    // not to a track.
    EXPECT_EQ(sound()->getTrackFileName(static_cast<Game::MusicTrackNames>(3)), "sound/effects/tap.mp3");

    // The substitute is what gets played as well, not only what the name lookup returns.
    sound()->playEffect(missing, true);
    EXPECT_EQ(backend.callsOf("playEffect").back().path, asset("sound/effects/misc/error.mp3"));

    const auto theme = static_cast<Game::MusicTrackNames>(0);
    sound()->addMusicTrack(theme, "sound/music/music_screen_default");
    switchSound(false);  // the registered form plays whatever the switch says
    sound()->playTrack(theme, true);
    EXPECT_EQ(backend.callsOf("playMusic").back().path, asset("sound/music/music_screen_default.mp3"));
    EXPECT_TRUE(sound()->isLastTrackPlayed(theme));
    EXPECT_FALSE(sound()->isLastTrackPlayed(static_cast<Game::MusicTrackNames>(1)));
}

TEST_F(SoundManagerTest, LocalizedAndPackEffectsFollowTheCurrentLanguage) {
    // Effect zero is registered because the lookup of an unknown localized id near the end falls
    // back to it; without it there would be nothing to fall back on.
    sound()->addEffect(static_cast<Game::EffectNames>(0), "sound/effects/tap");
    const auto hello = static_cast<Game::LocEffectNames>(0);
    const auto cat = static_cast<Game::PackEffectNames>(0);
    sound()->addLocEffect(hello, "sound/effects/", "hello");
    sound()->addPackEffect(cat, "animals/", "cat");
    EXPECT_EQ(sound()->getLocEffectFileName(hello), "sound/effects/misc/error.mp3");  // no English file
    EXPECT_EQ(sound()->getPackEffectFileName(cat), "sound/effects/sound_pack_en/animals/cat.mp3");

    Game::SettingsManager::shared()->setLanguage(Game::German);
    // The same id now resolves for German, without registering again: "sound/effects/", "hello",
    // "_de" and ".mp3" are joined at lookup.
    EXPECT_EQ(sound()->getLocEffectFileName(hello), "sound/effects/hello_de.mp3");
    // Packs of other languages are not checked: they arrive by download.
    EXPECT_EQ(sound()->getPackEffectFileName(cat),
              engine::FileUtils::getInstance()->getWritablePath() + "de/sound_pack_de/animals/cat.mp3");
    EXPECT_EQ(sound()->getLocEffectFileName(static_cast<Game::LocEffectNames>(5)), "sound/effects/tap.mp3");

    backend.clear();
    sound()->unloadAllEffects();
    std::vector<std::string> unloaded;
    for (const auto& call : backend.callsOf("unloadEffect")) unloaded.push_back(call.path);
    // German is current, yet the English pack file is unloaded too, so unloading is not limited to
    // the current language. The checks ask only whether each path is present, since other paths
    // may be listed and the order is not fixed.
    EXPECT_NE(std::find(unloaded.begin(), unloaded.end(), asset("sound/effects/hello_de.mp3")), unloaded.end());
    EXPECT_NE(std::find(unloaded.begin(), unloaded.end(), asset("sound/effects/sound_pack_en/animals/cat.mp3")),
              unloaded.end());
}

TEST_F(SoundManagerTest, NothingRegisteredUnloadsNothing) {
    sound()->unloadAllEffects();
    EXPECT_TRUE(backend.callsOf("unloadEffect").empty());
    // With nothing registered, an arbitrary name counts as not affected.
    EXPECT_TRUE(sound()->isNotAffectedByPronounceWordsSettings("anything"));
}

}  // namespace
