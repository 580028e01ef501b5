// The two start-up figures, on the generated assets at the host's default
// window of 450 x 900 with the software renderer and the mixer on SDL's dummy
// audio driver (as the headless host runs):
// - BM_ProcessStartToSplashFirstFrame: the real executable is started and its
//   event log read; the time is the "first-frame" of the splash, measured from
//   the process's start (the JVM is started when the jar is there, as in a run).
// - BM_SplashCompleteToHomeFirstFrame: in this process, the splash's hand-over
//   (sounds stopped, the home screen built) and the frame that first draws the
//   home screen, with sounds decoded afresh each time and the textures that the
//   splash decodes ahead while it plays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "AppDelegate.h"
#include "HostProcess.h"
#include "PlayStage.h"
#include "backend/SdlMixerAudioBackend.h"
#include "backend/SdlRenderer.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/TypeName.h"
#include "shell/SplashScene.h"
#include "shell/TexturePreloader.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

using benchplay::assetDir;

bool haveAssets(benchmark::State& state) { return benchplay::haveAsset(state, "animations/splash_screen.json"); }

// The "ms" of the splash's first-frame line of an event log; negative without one.
double splashFirstFrameMs(const fs::path& eventLog) {
    std::ifstream in(eventLog);
    const std::string marker = "\"kind\":\"first-frame\",\"screen\":\"Game::SplashScene\",\"ms\":";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) return std::atof(line.c_str() + at + marker.size());
    }
    return -1.0;
}

#ifdef TOYPHONE_HOST_PATH
void BM_ProcessStartToSplashFirstFrame(benchmark::State& state) {
    if (!haveAssets(state)) return;
    const fs::path dir = benchplay::freshDir("launch");
    const std::string events = (dir / "events.jsonl").string();
    const std::string data = (dir / "data").string();
    const std::string assets = assetDir();
    const std::vector<std::string> args = {TOYPHONE_HOST_PATH, "--headless", "--assets", assets, "--data-dir", data,
                                           "--seconds", "0.02", "--event-log", events};

    for (auto _ : state) {
        if (benchplay::spawnHost(args, "/dev/null") != 0) {
            state.SkipWithError("the host did not run");
            break;
        }
        const double ms = splashFirstFrameMs(events);
        if (ms < 0) {
            state.SkipWithError("no first-frame of the splash in the event log");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
BENCHMARK(BM_ProcessStartToSplashFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
#endif

// Decoded again for every hand-over, as at a real launch.
const char* const kHandOverSounds[] = {"sound/home/home_screen_loading.mp3", "sound/home/home_screen_default.mp3",
                                       "sound/splash/splash_screen.mp3"};

// The hand-overs on a stage drawn by `renderer`, with the sounds of the backend set.
void runHandOvers(benchmark::State& state, Renderer* renderer) {
    testsupport::HeadlessStage stage(Size(450, 900), renderer);
    stage.useGameFiles();
    Director* d = &stage.director();

    for (auto _ : state) {
        state.PauseTiming();
        d->reset();
        AutoreleasePool::current().clear();
        TextureCache::getInstance()->removeAllTextures();
        for (const char* sound : kHandOverSounds) AudioEngine::getInstance()->unloadEffect(sound);
        Scene* scene = Scene::create();
        auto* splash = Game::SplashScene::create(Game::AppDelegate::firstScreen());
        scene->addChild(splash);
        d->runWithScene(scene);
        d->mainLoop(1.f / 60.f);
        // The splash plays for seconds: its decoding ahead of the home screen is over by its end.
        for (int i = 0; i < 2000 && !splash->getPreloader()->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            d->mainLoop(1.f / 60.f);
        }
        state.ResumeTiming();

        splash->onAnimationComplete();
        d->mainLoop(1.f / 60.f);

        state.PauseTiming();
        const auto& kids = d->getRunningScene()->getChildren();
        if (kids.size() < 2 || typeNameOf(*kids[1]) != "Game::HomeScene") {
            state.SkipWithError("the home screen did not come");
            break;
        }
        state.ResumeTiming();
    }
}

void BM_SplashCompleteToHomeFirstFrame(benchmark::State& state) {
    if (!haveAssets(state)) return;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(0);
    std::unique_ptr<AudioBackend> audio = SdlMixerAudioBackend::open(32);
    AudioEngine::getInstance()->setBackend(audio.get());
    auto renderer = SdlRenderer::createSoftware(450, 900);
    runHandOvers(state, renderer.get());
    AudioEngine::getInstance()->setBackend(nullptr);
}
// Wall time: drawing uses several threads.
BENCHMARK(BM_SplashCompleteToHomeFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
