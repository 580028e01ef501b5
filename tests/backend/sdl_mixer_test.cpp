/*
 * Drives the SDL_mixer backend through SDL's dummy audio driver, so the fixture tests need no
 * sound hardware. The fixture opens one backend before each test and closes it after, since a
 * second cannot be open at the same time. A test plays files under ids of its own choosing, then
 * asks the backend about those ids and SDL_mixer about its channels, which are global to the
 * process. The tests at the end open the backend themselves, one of them with a real driver while
 * stderr is captured.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backend/SdlMixerAudioBackend.h"
#include "engine/Log.h"

using namespace engine;

namespace {

// tone.mp3: two seconds of 440 Hz, long enough to still be playing while a test looks.
const std::string kTone = std::string(TOYPHONE_FIXTURE_DIR) + "/backend/tone.mp3";

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before open(), because SDL reads the variable when it starts its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = SdlMixerAudioBackend::open();
        ASSERT_TRUE(audio) << "the dummy audio driver should always open";
    }
    // Closes the device here so that the next test's SetUp can open it again.
    void TearDown() override { audio.reset(); }
    std::unique_ptr<SdlMixerAudioBackend> audio;
};

}  // namespace

TEST_F(SdlMixerTest, PlaysMp3AndStopsOnlyTheGivenId) {
    ASSERT_TRUE(audio->playEffect(7, kTone, false, 1.f, 0.f, 1.f));
    ASSERT_TRUE(audio->playEffect(8, kTone, true, 1.f, -0.5f, 0.7f));
    EXPECT_TRUE(audio->isEffectPlaying(7));
    EXPECT_TRUE(audio->isEffectPlaying(8));

    audio->stopEffect(7);
    EXPECT_FALSE(audio->isEffectPlaying(7));
    EXPECT_TRUE(audio->isEffectPlaying(8));

    // 9 takes the channel that 7 had: the old id must not reach the new sound.
    ASSERT_TRUE(audio->playEffect(9, kTone, false, 1.f, 0.f, 1.f));
    audio->stopEffect(7);
    EXPECT_TRUE(audio->isEffectPlaying(9));
    // An id that was never played is simply not playing, rather than an error.
    EXPECT_FALSE(audio->isEffectPlaying(12345));

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(8));
    EXPECT_FALSE(audio->isEffectPlaying(9));
    // Asks the mixer itself: no channel may go on sounding after the backend has forgotten its id.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerTest, BusyScreenNeverDropsASound) {
    EXPECT_GE(audio->channelCount(), 32);
    // Forty is more than the 32 channels required above, so a backend that starts with just 32
    // must add some for ids 33 to 40. Looping keeps the first sounds alive until the last is
    // counted.
    for (unsigned id = 1; id <= 40; ++id) ASSERT_TRUE(audio->playEffect(id, kTone, true, 1.f, 0.f, 1.f)) << id;
    for (unsigned id = 1; id <= 40; ++id) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(SdlMixerTest, PauseAndResumeAllEffects) {
    ASSERT_TRUE(audio->playEffect(1, kTone, true, 1.f, 0.f, 1.f));
    ASSERT_TRUE(audio->playEffect(2, kTone, true, 1.f, 0.f, 1.f));
    audio->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(audio->isEffectPlaying(1)) << "a paused effect still counts as playing";

    ASSERT_TRUE(audio->playEffect(3, kTone, false, 1.f, 0.f, 1.f));
    // Three effects exist now but only ids 1 and 2 are paused, so the pause applies to the sounds
    // of that moment and not to later ones.
    EXPECT_EQ(Mix_Paused(-1), 2) << "a sound started during the pause is heard";

    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(SdlMixerTest, UnloadStopsTheSoundsOfThatFile) {
    ASSERT_TRUE(audio->playEffect(1, kTone, true, 1.f, 0.f, 1.f));
    // The effect loops, so nothing but the unloading can end it.
    audio->unloadEffect(kTone);
    EXPECT_FALSE(audio->isEffectPlaying(1));
    EXPECT_TRUE(audio->playEffect(2, kTone, false, 1.f, 0.f, 1.f)) << "loads again after unloading";
}

TEST_F(SdlMixerTest, OneMusicTrack) {
    ASSERT_TRUE(audio->playMusic(kTone, true));
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    // Unlike a paused effect, paused music counts as not playing.
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->setMusicVolume(0.5f);
    // SDL_mixer's full volume is 128, so 0.5 becomes 64. Passing -1 reads the volume without
    // changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    ASSERT_TRUE(audio->playMusic(kTone, false));
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 64) << "the volume outlives the track";
}

TEST_F(SdlMixerTest, UnreadableFilesFailWithOneLogLineEach) {
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so it is removed before the vector goes
    // out of scope.
    const int sink = Log::addSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(audio->playEffect(1, "/nonexistent/a.mp3", false, 1.f, 0.f, 1.f));
    EXPECT_FALSE(audio->playEffect(2, kTone + ".missing", false, 1.f, 0.f, 1.f));
    EXPECT_FALSE(audio->playMusic("/nonexistent/b.mp3", true));
    Log::removeSink(sink);
    EXPECT_FALSE(audio->isEffectPlaying(1));
    EXPECT_FALSE(audio->isMusicPlaying());
    ASSERT_EQ(lines.size(), 3u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("SdlMixerAudioBackend: ", 0), 0u) << line;
}

// Every sound of the game, one after the other, with one looping all along: the decoded ones never
// pass the budget but for the loop, which plays on; replays come from what is kept.
TEST_F(SdlMixerTest, TheDecodedSoundsStayWithinTheirBudgetWhileTheLoopPlaysOn) {
    std::vector<std::string> sounds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(TOYPHONE_ASSET_DIR) + "/sound"))
        if (entry.path().extension() == ".mp3") sounds.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting gives the same play order on every machine.
    std::sort(sounds.begin(), sounds.end());
    ASSERT_GT(sounds.size(), 100u) << "the generated assets";
    // 1 MiB, or 1048576 bytes.
    const std::size_t budget = std::size_t(1) << 20;
    audio->setDecodedEffectBudget(budget);

    ASSERT_TRUE(audio->playEffect(1, kTone, true, 1.f, 0.f, 1.f));
    // Taken while the loop is the only decoded sound, so it is the loop's own share of the later
    // totals.
    const std::size_t loopBytes = audio->decodedEffectBytes();
    ASSERT_GT(loopBytes, 0u);
    unsigned id = 2;
    std::size_t most = 0;
    // The second round asks again for sounds the first may have pushed out, so reloading is
    // covered too.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& sound : sounds) {
            ASSERT_TRUE(audio->playEffect(id, sound, false, 1.f, 0.f, 1.f)) << sound;
            // The newest stays until it has played, even past the budget.
            EXPECT_TRUE(audio->isDecoded(sound));
            // Measured before the stop, while the newest sound still cannot be dropped and the
            // total is at its highest.
            most = std::max(most, audio->decodedEffectBytes());
            audio->stopEffect(id++);
        }
    }
    EXPECT_TRUE(audio->isEffectPlaying(1));
    EXPECT_TRUE(audio->isDecoded(kTone)) << "the playing loop is kept";
    // At most the budget, the loop and the one just loaded (the largest sound) at any time.
    std::size_t largest = 0;
    for (const std::string& sound : sounds) {
        // With a budget of 0 nothing idle may stay, so the total less the loop is the size of the
        // sound just loaded.
        audio->setDecodedEffectBudget(0);
        ASSERT_TRUE(audio->playEffect(id, sound, false, 1.f, 0.f, 1.f));
        largest = std::max(largest, audio->decodedEffectBytes() - loopBytes);
        audio->stopEffect(id++);
    }
    EXPECT_LE(most, budget + loopBytes + largest);
    // After the last pass just the loop and the final sound can be left, which makes two.
    EXPECT_LT(audio->decodedEffectCount(), 3u);
}

TEST_F(SdlMixerTest, TheLeastRecentlyPlayedSoundGoesFirst) {
    const std::string dir = std::string(TOYPHONE_ASSET_DIR) + "/sound/home/";
    const std::string a = dir + "button_tap.mp3", b = dir + "home_screen_default.mp3", c = dir + "home_screen_loading.mp3";
    unsigned id = 1;
    for (const std::string& sound : {a, b, c}) {
        ASSERT_TRUE(audio->playEffect(id, sound, false, 1.f, 0.f, 1.f)) << sound;
        audio->stopEffect(id++);
    }
    // The three decoded sizes together, measured before this test sets a budget of its own.
    const std::size_t all = audio->decodedEffectBytes();
    // Room for all three less a byte: one has to go when the third comes.
    audio->unloadEffect(a);
    audio->unloadEffect(b);
    audio->unloadEffect(c);
    ASSERT_EQ(audio->decodedEffectBytes(), 0u);
    audio->setDecodedEffectBudget(all - 1);
    // Playing a again makes b the one unused for longest. When c needs room b must go, although a
    // was loaded first; dropping by load order would fail here.
    for (const std::string& sound : {a, b, a}) {
        ASSERT_TRUE(audio->playEffect(id, sound, false, 1.f, 0.f, 1.f));
        audio->stopEffect(id++);
    }
    ASSERT_TRUE(audio->playEffect(id++, c, false, 1.f, 0.f, 1.f));
    EXPECT_TRUE(audio->isDecoded(a)) << "played again after b";
    EXPECT_FALSE(audio->isDecoded(b));
    EXPECT_TRUE(audio->isDecoded(c));
    EXPECT_LE(audio->decodedEffectBytes(), all - 1);
}

TEST(SdlMixerDevice, OnlyOneBackendAtATime) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto first = SdlMixerAudioBackend::open();
    ASSERT_TRUE(first);
    EXPECT_FALSE(SdlMixerAudioBackend::open());
    // The device is freed by destroying the backend; the next open() depends on it.
    first.reset();
    EXPECT_TRUE(SdlMixerAudioBackend::open()) << "the device can be opened again once closed";
}

// Everything written to stderr while `body` runs.
static std::string stderrOf(const std::function<void()>& body) {
    // Text buffered earlier belongs to the real stderr, so it is flushed before the switch.
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    // Descriptor 2 itself is redirected, not the stream, so output that C libraries write directly
    // is caught as well. The duplicate is what brings the old target back.
    const int saved = ::dup(2);
    ::dup2(::fileno(capture), 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // The writes through descriptor 2 moved the shared file position to the end, so reading starts
    // with a rewind.
    std::rewind(capture);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, capture)) > 0;) text.append(buffer, n);
    std::fclose(capture);
    return text;
}

TEST(SdlMixerDevice, WithoutASoundDeviceOneLineSaysSo) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied, because a later setenv may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::unique_ptr<SdlMixerAudioBackend> audio;
    const std::string err = stderrOf([&] { audio = SdlMixerAudioBackend::open(); });
    // Restored before the possible skip below, which leaves the test at once.
    before ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    if (audio) GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("SdlMixerAudioBackend: ", 0), 0u) << err;
}
