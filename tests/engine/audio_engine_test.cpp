/*
 * Drives the shared AudioEngine against a RecordingAudioBackend, which notes calls instead of
 * playing sound, so the checks can compare what the engine was asked for with what reached the
 * device. Two tiny files in a temporary directory serve as the sounds, and the engine finds them
 * through the FileUtils search paths. The engine, the search paths and the trace sink outlive a
 * test, so the fixture sets them up and puts them back around each one. Two further outputs are
 * watched: log lines for sounds that cannot be found or played, and trace events for starts and
 * stops.
 */
#include <gtest/gtest.h>

#include <set>

#include "ResourceTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Trace.h"

using namespace engine;
using restest::LogCapture;
using restest::TempDir;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FileUtils::getInstance()->getSearchPaths();
        assets.write("sound/home/tap.mp3", "x");
        assets.write("sound/music/tune.mp3", "x");
        FileUtils::getInstance()->setSearchPaths({assets.path});
        audio->setBackend(&backend);
        // Installing a backend already sends it the current volumes, so the record is emptied here
        // and calls()[0] is the first call a test itself causes.
        backend.clear();
    }
    void TearDown() override {
        // The engine holds a pointer to the backend member, which dies with the fixture, so it is
        // detached first.
        audio->setBackend(nullptr);
        FileUtils::getInstance()->setSearchPaths(saved_);
        Trace::setSink(nullptr);
    }
    AudioEngine* audio = AudioEngine::getInstance();
    RecordingAudioBackend backend;
    TempDir assets;
    std::vector<std::string> saved_;
};

}  // namespace

TEST_F(AudioEngineTest, EffectsPlayByFullPathWithFreshIds) {
    const unsigned a = audio->playEffect("sound/home/tap.mp3", true, 1.5f, -0.5f, 0.25f);
    const unsigned b = audio->playEffect("sound/home/tap.mp3");
    ASSERT_EQ(backend.calls().size(), 2u);
    const auto& first = backend.calls()[0];
    EXPECT_EQ(first.op, "playEffect");
    EXPECT_EQ(first.id, a);
    EXPECT_EQ(first.path, assets.path + "sound/home/tap.mp3");
    EXPECT_TRUE(first.loop);
    EXPECT_EQ(first.pitch, 1.5f);
    EXPECT_EQ(first.pan, -0.5f);
    EXPECT_EQ(first.gain, 0.25f);
    EXPECT_FALSE(backend.calls()[1].loop);
    EXPECT_NE(a, b);

    EXPECT_TRUE(audio->isEffectPlaying(a));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));
    // Asking isEffectPlaying leaves no record, so after the two plays at 0 and 1 the stop sits at
    // index 2.
    EXPECT_EQ(backend.calls()[2].op, "stopEffect");
    EXPECT_EQ(backend.calls()[2].id, a);
    EXPECT_EQ(backend.calls().back().op, "stopAllEffects");
}

TEST_F(AudioEngineTest, IdsAreNeverReusedEvenAcrossBackendsAndFailures) {
    std::set<unsigned> seen;
    RecordingAudioBackend other;
    other.setFailingPath(assets.path + "sound/music/tune.mp3");
    LogCapture log;
    // Round 0 runs on backend, round 1 on other, where the tune exists but fails to play, and
    // round 2 on backend again. Of the 50 ids in a round, 17 go to the missing file (i = 0, 3 ...
    // 48). Ids from failed plays must be as unique as the rest, 150 in all.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i) {
            const unsigned id = audio->playEffect(i % 3 == 0 ? "sound/missing.mp3" : "sound/music/tune.mp3");
            EXPECT_NE(id, 0u);
            EXPECT_NE(id, ~0u);
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " given twice";
            // Odd i also stops ids that never started, such as i = 3 with the missing file.
            // Stopping must not free an id for reuse.
            if (i % 2) audio->stopEffect(id);
        }
        audio->setBackend(round % 2 ? static_cast<AudioBackend*>(&backend) : &other);
    }
    EXPECT_GT(log.countWithPrefix("AudioEngine: sound sound/missing.mp3 not found"), 0);
    EXPECT_GT(log.countWithPrefix("AudioEngine: cannot play "), 0);
}

TEST_F(AudioEngineTest, MissingSoundIsLoggedAndNeverReachesTheDevice) {
    LogCapture log;
    const unsigned id = audio->playEffect("sound/none.mp3");
    audio->playBackgroundMusic("sound/none_music.mp3", true);
    EXPECT_TRUE(backend.calls().empty());
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // One line per request, in call order: the effect first, then the music.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "AudioEngine: sound sound/none.mp3 not found");
}

TEST_F(AudioEngineTest, PauseResumeVolumeAndUnloadReachTheBackend) {
    audio->pauseAllEffects();
    EXPECT_TRUE(backend.effectsPaused());
    audio->resumeAllEffects();
    EXPECT_FALSE(backend.effectsPaused());
    audio->setEffectsVolume(1.7f);
    audio->setBackgroundMusicVolume(-2.f);
    // Volumes are held to 0..1: 1.7 becomes 1 and -2 becomes 0, and the backend gets the limited
    // values too.
    EXPECT_EQ(audio->getEffectsVolume(), 1.f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.f);
    audio->preloadEffect("sound/home/tap.mp3");
    audio->unloadEffect("sound/home/tap.mp3");

    const std::vector<std::string> ops = {"pauseAllEffects", "resumeAllEffects", "setEffectsVolume",
                                          "setMusicVolume",  "preloadEffect",    "unloadEffect"};
    ASSERT_EQ(backend.calls().size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(backend.calls()[i].op, ops[i]);
    EXPECT_EQ(backend.calls()[2].volume, 1.f);
    EXPECT_EQ(backend.calls()[3].volume, 0.f);
    EXPECT_EQ(backend.calls()[4].path, assets.path + "sound/home/tap.mp3");

    // A new backend starts at the volumes set so far.
    RecordingAudioBackend fresh;
    audio->setBackend(&fresh);
    ASSERT_EQ(fresh.callsOf("setEffectsVolume").size(), 1u);
    EXPECT_EQ(fresh.callsOf("setEffectsVolume")[0].volume, 1.f);
    EXPECT_EQ(fresh.callsOf("setMusicVolume")[0].volume, 0.f);
    // The engine is shared, so later tests would otherwise start with the music at 0.
    audio->setEffectsVolume(1.f);
    audio->setBackgroundMusicVolume(1.f);
}

TEST_F(AudioEngineTest, OneBackgroundTrack) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("sound/music/tune.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(backend.musicPath(), assets.path + "sound/music/tune.mp3");
    EXPECT_TRUE(backend.callsOf("playMusic")[0].loop);
    audio->pauseBackgroundMusic();
    EXPECT_TRUE(backend.isMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(backend.isMusicPaused());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, StartsAndStopsAreTraced) {
    std::vector<std::string> events;
    Trace::setSink([&](const std::string& kind, const std::string& body) { events.push_back(kind + " " + body); });
    const unsigned a = audio->playEffect("sound/home/tap.mp3", true);
    const unsigned b = audio->playEffect("sound/home/tap.mp3");
    backend.finishEffect(b);  // ended by itself: no stop event
    audio->playBackgroundMusic("sound/music/tune.mp3", false);
    // Only a is left to stop here, so this gives one stopEffect event and no event for the call as
    // a whole.
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    audio->stopBackgroundMusic();  // nothing playing: no event
    const std::string tap = Trace::quote(assets.path + "sound/home/tap.mp3");
    const std::string tune = Trace::quote(assets.path + "sound/music/tune.mp3");
    const std::vector<std::string> expected = {
        "sound {\"op\":\"playEffect\",\"id\":" + std::to_string(a) + ",\"path\":" + tap + ",\"loop\":true}",
        "sound {\"op\":\"playEffect\",\"id\":" + std::to_string(b) + ",\"path\":" + tap + ",\"loop\":false}",
        "sound {\"op\":\"playMusic\",\"path\":" + tune + ",\"loop\":false}",
        "sound {\"op\":\"stopEffect\",\"id\":" + std::to_string(a) + ",\"path\":" + tap + "}",
        "sound {\"op\":\"stopMusic\",\"path\":" + tune + "}",
    };
    EXPECT_EQ(events, expected);
}
