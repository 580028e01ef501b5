// Every sound of the inventory, as generated into the asset folder, decoded the way the game
// decodes it (SDL2_mixer, whole file into memory) and measured: length, level, peak, loop seam.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "support/Harness.h"

namespace {

constexpr int kRate = 44100;

// One channel of a decoded file as floats in [-1, 1].
struct Decoded {
    std::vector<float> samples;
    double seconds() const { return double(samples.size()) / kRate; }
};

class AssetSounds : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        // The device format of the game's mixer: 44.1 kHz, 16-bit, stereo.
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        channels_ = channels;
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool decode(const std::string& path, Decoded& out) const {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return false;
        const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
        const std::size_t frames = chunk->alen / sizeof(int16_t) / std::size_t(channels_);
        out.samples.resize(frames);
        for (std::size_t i = 0; i < frames; ++i) out.samples[i] = pcm[i * std::size_t(channels_)] / 32768.f;
        Mix_FreeChunk(chunk);
        return true;
    }

    int channels_ = 2;
};

double dbfs(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-9)); }

double peakDb(const std::vector<float>& x) {
    float peak = 0.f;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    return dbfs(peak);
}

// Mean power of the 50 ms blocks that carry sound (at least a tenth of the average block), in dB:
// pauses between sounds do not count, so a short blip and a long loop compare fairly.
double gatedLevelDb(const std::vector<float>& x) {
    const std::size_t block = kRate / 20;
    std::vector<double> powers;
    for (std::size_t s = 0; s + block <= x.size(); s += block / 2) {
        double sum = 0;
        for (std::size_t i = s; i < s + block; ++i) sum += double(x[i]) * x[i];
        if (sum / block > 1e-7) powers.push_back(sum / block);
    }
    if (powers.empty()) return -120.0;
    double mean = 0;
    for (double p : powers) mean += p;
    mean /= double(powers.size());
    double kept = 0;
    int count = 0;
    for (double p : powers) {
        if (p >= mean * 0.1) {
            kept += p;
            ++count;
        }
    }
    return 10.0 * std::log10(kept / count);
}

// How far the wave jumps where a loop runs from its last sample back to its first, measured
// against the steps the wave takes just before and after that point (plus a floor for silence).
bool seamIsSmooth(const std::vector<float>& x, double& jump, double& local) {
    const std::size_t k = 32;
    if (x.size() < 4 * k) return false;
    jump = std::fabs(double(x.front()) - double(x.back()));
    double sum = 0;
    for (std::size_t i = 0; i + 1 < k; ++i) {
        sum += std::fabs(double(x[i + 1]) - x[i]);
        sum += std::fabs(double(x[x.size() - 1 - i]) - x[x.size() - 2 - i]);
    }
    local = sum / double(2 * (k - 1));
    return jump <= 3.0 * local + 0.003;
}

// Samples before a loop's sound begins (rises above 50 dB under its peak). A loop's cycle starts where
// its sound does (its pause, if any, closes the cycle); a decoder that plays the encoder's delay
// instead of trimming it adds 1105 samples (25 ms) of silence there, at every turn of the loop.
std::size_t leadingSilence(const std::vector<float>& x) {
    float peak = 0.f;
    for (float v : x) peak = std::max(peak, std::fabs(v));
    std::size_t head = 0;
    while (head < x.size() && std::fabs(x[head]) < peak * 0.00316f) ++head;
    return head;
}

// The loop's sound starts within 10 ms of the seam, after the pause it keeps before it on purpose.
bool startsOnTime(const std::vector<float>& x, double keptPauseSeconds) {
    return double(leadingSilence(x)) <= (keptPauseSeconds + 0.010) * kRate;
}

// Loops that keep a pause before their sound: the talking follows the caller's greeting.
double keptPause(const std::string& name) {
    return name.find("calling/character_sound_") != std::string::npos ? 0.5 : 0.0;
}

// Mean power of the whole file in dB: what a loop sounds like as it plays on, pauses included.
double wholeLevelDb(const std::vector<float>& x) {
    double sum = 0;
    for (float v : x) sum += double(v) * v;
    return 10.0 * std::log10(std::max(sum / double(std::max<std::size_t>(x.size(), 1)), 1e-12));
}

// Fundamental frequency of a steady stretch (0.1 s in, 4096 samples) by autocorrelation: the
// shortest lag whose correlation comes within 15 % of the best, refined between samples.
double pitchHz(const std::vector<float>& x) {
    const std::size_t start = kRate / 10, n = 4096;
    if (x.size() < start + n + kRate / 50) return 0;
    const int lo = kRate / 2000, hi = kRate / 50;
    std::vector<double> ac(std::size_t(hi + 2), 0.0);
    for (int lag = lo - 1; lag <= hi + 1; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) sum += double(x[start + i]) * x[start + i + std::size_t(lag)];
        ac[std::size_t(lag)] = sum;
    }
    const double best = *std::max_element(ac.begin() + lo, ac.begin() + hi);
    for (int lag = lo; lag < hi; ++lag) {
        const double a = ac[std::size_t(lag - 1)], b = ac[std::size_t(lag)], c = ac[std::size_t(lag + 1)];
        if (b >= 0.85 * best && b >= a && b >= c) {
            const double bend = a - 2 * b + c;
            return kRate / (lag + (bend != 0 ? 0.5 * (a - c) / bend : 0.0));
        }
    }
    return 0;
}


// Channel mode and sample rate from the first MPEG audio frame header of a file (after an ID3v2
// tag, if any). mono: channel mode 3; rate in Hz, 0 when no frame header is found.
bool frameHeader(const std::string& path, bool& mono, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t i = 0;
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        i = 10 + ((std::size_t(b[6]) << 21) | (std::size_t(b[7]) << 14) | (std::size_t(b[8]) << 7) | b[9]);
    for (; i + 4 <= b.size(); ++i) {
        if (b[i] != 0xFF || (b[i + 1] & 0xE0) != 0xE0) continue;
        const int version = (b[i + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int rateIndex = (b[i + 2] >> 2) & 3;
        if (version == 1 || rateIndex == 3) continue;
        const int base[3] = {44100, 48000, 32000};
        rate = base[rateIndex] / (version == 3 ? 1 : version == 2 ? 2 : 4);
        mono = ((b[i + 3] >> 6) & 3) == 3;
        return true;
    }
    return false;
}

}  // namespace

TEST_F(AssetSounds, EveryInventorySoundDecodesWithASensibleLengthLevelAndPeak) {
    const Json::Value inventory = assettest::inventory();
    const Json::Value& section = inventory["sounds"];
    const std::vector<std::string> files = assettest::strings(section["files"]);
    ASSERT_FALSE(files.empty());
    const std::vector<std::string> looping = assettest::strings(section["looping"]);
    const std::set<std::string> loops(looping.begin(), looping.end());

    std::map<std::string, double> levels;
    std::map<std::size_t, std::string> seen;  // hash of the decoded samples -> first file with them
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = testsupport::Harness::assetDir() + "/" + name;
        // mono, at the device's rate (so the mixer converts nothing and the length stays exact)
        bool mono = false;
        int rate = 0;
        ASSERT_TRUE(frameHeader(path, mono, rate)) << "no MPEG audio frame";
        EXPECT_TRUE(mono);
        EXPECT_EQ(rate, kRate);
        Decoded d;
        ASSERT_TRUE(decode(path, d)) << Mix_GetError();

        EXPECT_GE(d.seconds(), loops.count(name) ? 0.9 : 0.08);
        EXPECT_LE(d.seconds(), 20.0);
        if (section["tunes"].isMember(name)) {
            // a tune is as long as its pop-up stays open, to 5 ms: an encoder gap (silence the
            // decoder did not trim) would add some 25 ms, and would also break every loop
            EXPECT_NEAR(d.seconds(), section["tunes"][name].asDouble(), 0.005);
        }
        // peaks at or under -1 dBFS; a little allowance for the decoder's rounding
        EXPECT_LE(peakDb(d.samples), -0.8);
        EXPECT_GE(peakDb(d.samples), -20.0) << "next to silent";
        levels[name] = gatedLevelDb(d.samples);
        EXPECT_GE(levels[name], -40.0) << "next to silent";

        const std::size_t hash =
            std::hash<std::string>()(std::string(reinterpret_cast<const char*>(d.samples.data()),
                                                 d.samples.size() * sizeof(float)));
        const auto dup = seen.emplace(hash, name);
        EXPECT_TRUE(dup.second) << "the same sound as " << dup.first->second;
    }

    // Similar loudness: no file far from the middle of the set (a forgotten normalisation, a
    // sound made at the wrong level).
    std::vector<double> sorted;
    for (const auto& e : levels) sorted.push_back(e.second);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const auto& e : levels) EXPECT_NEAR(e.second, median, 6.0) << e.first;
}

TEST_F(AssetSounds, LoopingSoundsPlayAtLevelsCloseToEachOther) {
    // A loop is heard whole, again and again: a sparse animal call left at the level of its calls
    // alone sounds far quieter than the busy beds of the other screens.
    const Json::Value inventory = assettest::inventory();
    std::map<std::string, double> levels;
    for (const std::string& name : assettest::strings(inventory["sounds"]["looping"])) {
        Decoded d;
        ASSERT_TRUE(decode(testsupport::Harness::assetDir() + "/" + name, d)) << name << ": " << Mix_GetError();
        levels[name] = wholeLevelDb(d.samples);
    }
    ASSERT_GE(levels.size(), 10u);
    std::vector<double> sorted;
    for (const auto& e : levels) sorted.push_back(e.second);
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    for (const auto& e : levels) EXPECT_NEAR(e.second, median, 4.0) << e.first;
}

TEST_F(AssetSounds, LoopingSoundsRunOnIntoTheirStartWithoutAClick) {
    const Json::Value inventory = assettest::inventory();
    const std::vector<std::string> looping = assettest::strings(inventory["sounds"]["looping"]);
    ASSERT_FALSE(looping.empty());
    for (const std::string& name : looping) {
        SCOPED_TRACE(name);
        Decoded d;
        ASSERT_TRUE(decode(testsupport::Harness::assetDir() + "/" + name, d)) << Mix_GetError();
        double jump = 0, local = 0;
        EXPECT_TRUE(seamIsSmooth(d.samples, jump, local)) << "jump " << jump << " against steps of " << local;
        EXPECT_TRUE(startsOnTime(d.samples, keptPause(name)))
            << leadingSilence(d.samples) * 1000.0 / kRate << " ms of silence before the sound";
        // Untrimmed, a file decodes to whole MPEG frames of 1152 samples, its delay and padding
        // included; the generator's cycles are not cut to frames.
        EXPECT_NE(d.samples.size() % 1152, 0u) << "decoded with the encoder's delay and padding";
    }
}

TEST_F(AssetSounds, TheStartCheckSeesAnEncoderGapAndAcceptsAPauseKeptOnPurpose) {
    const int cycle = kRate / 441;
    std::vector<float> steady;
    for (int i = 0; i < cycle * 200; ++i) steady.push_back(0.5f * std::sin(2 * M_PI * 441.0 * (i + 0.5) / kRate));
    const auto after = [](std::size_t silent, const std::vector<float>& x) {
        std::vector<float> out(silent, 0.f);
        out.insert(out.end(), x.begin(), x.end());
        return out;
    };
    // a ring: the sound, then a pause of 0.3 s that closes the cycle
    std::vector<float> ring(steady.begin(), steady.begin() + cycle * 50);
    ring.insert(ring.end(), std::size_t(kRate * 3 / 10), 0.f);
    EXPECT_TRUE(startsOnTime(steady, 0.0));
    EXPECT_TRUE(startsOnTime(ring, 0.0));
    EXPECT_TRUE(startsOnTime(after(kRate / 2, steady), 0.5));
    // as a decoder that ignores the gapless header gives them: 1105 samples of encoder delay first
    EXPECT_FALSE(startsOnTime(after(1105, steady), 0.0));
    EXPECT_FALSE(startsOnTime(after(1105, ring), 0.0));
    EXPECT_FALSE(startsOnTime(after(kRate / 2 + 1105, steady), 0.5));
}

TEST_F(AssetSounds, InstrumentKeysClimbAMajorScaleInTune) {
    // key k of every pitched instrument sounds this many semitones above its key 1
    const double steps[9] = {0, 2, 4, 5, 7, 9, 11, 12, 14};
    const Json::Value inventory = assettest::inventory();
    std::set<std::string> folders;
    for (const std::string& name : assettest::strings(inventory["sounds"]["files"])) {
        const std::string prefix = "sound/music/";
        const std::size_t note = name.find("/note1.mp3");
        if (name.compare(0, prefix.size(), prefix) == 0 && note != std::string::npos)
            folders.insert(name.substr(prefix.size(), note - prefix.size()));
    }
    folders.erase("drum");  // a kit of different drums, not a scale
    ASSERT_GE(folders.size(), 10u);
    for (const std::string& folder : folders) {
        double first = 0;
        for (int key = 1; key <= 9; ++key) {
            const std::string name = "sound/music/" + folder + "/note" + std::to_string(key) + ".mp3";
            SCOPED_TRACE(name);
            Decoded d;
            ASSERT_TRUE(decode(testsupport::Harness::assetDir() + "/" + name, d)) << Mix_GetError();
            const double hz = pitchHz(d.samples);
            ASSERT_GT(hz, 0.0) << "no clear pitch";
            if (key == 1) first = hz;
            const double cents = 1200.0 * std::log2(hz / first) - 100.0 * steps[key - 1];
            EXPECT_NEAR(cents, 0.0, 20.0) << hz << " Hz against " << first << " Hz for key 1";
        }
    }
}
