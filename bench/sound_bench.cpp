// Cost of loading a generated sound the way the mixer does on its first play (the whole MP3
// decoded and converted to the device format on the main thread): a key tap, a ten-second
// talking loop and the longest tune.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "services/SoundManager.h"
#include "support/HeadlessStage.h"

namespace {

using testsupport::assetDir;

void BM_LoadSound(benchmark::State& state, const char* name) {
    const std::string path = assetDir() + "/" + name;
    if (!std::filesystem::is_regular_file(path)) {
        state.SkipWithError(("no generated sound " + path).c_str());
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        state.SkipWithError("no audio device");
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    double seconds = 0;
    for (auto _ : state) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            state.SkipWithError(Mix_GetError());
            break;
        }
        seconds = chunk->alen / 4.0 / 44100.0;
        Mix_FreeChunk(chunk);
    }
    state.counters["sound_s"] = seconds;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadSound, key_tap, "sound/dialer/number_tapping_1.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSound, talking_loop, "sound/calling/character_sound_3.mp3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadSound, longest_tune, "sound/music/popup_sounds/drum.mp3")->Unit(benchmark::kMillisecond);

namespace {

// What a screen's play call costs before any sound is heard: the sound switch, the path of the
// name and its lookup on disk (the silent backend plays nothing).
void BM_PlayEffectByName(benchmark::State& state) {
    if (!std::filesystem::is_regular_file(assetDir() + "/sound/dialer/number_tapping_1.mp3")) {
        state.SkipWithError("no generated sounds");
        return;
    }
    testsupport::HeadlessStage stage;
    stage.useGameFiles();
    std::shared_ptr<Game::SoundManager> sound = Game::SoundManager::shared();
    for (auto _ : state) benchmark::DoNotOptimize(sound->playEffectByName("dialer/number_tapping_1", false));
    sound->stopAllEffects();
}

}  // namespace

BENCHMARK(BM_PlayEffectByName)->Unit(benchmark::kMicrosecond);
