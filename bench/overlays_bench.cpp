// The grown-up windows: building each one (the language window lays out fourteen entries and
// their texts), switching the language with the window open (every text lays itself out again),
// and one drawn frame with the language window over a scene, at 800 x 1600 in software.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "PlayStage.h"
#include "backend/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/MoreAppsLayer.h"
#include "overlays/RequestReviewLayer.h"
#include "services/SettingsManager.h"

namespace {

using namespace engine;

// The headless stage on the game's files, drawn in software, with a running scene.
class WindowBench {
public:
    explicit WindowBench(benchmark::State& state)
        : renderer_(SdlRenderer::createSoftware(800, 1600)), stage_(Size(800, 1600), renderer_.get()) {
        if (!benchplay::haveAsset(state, "textures/bg.png")) return;
        stage_.useGameFiles();
        scene_ = Scene::create();
        stage_.director().runWithScene(scene_);
        stage_.frame();
        ready_ = true;
    }
    bool ready() const { return ready_; }
    Scene* scene() const { return scene_; }

private:
    bool ready_ = false;
    std::unique_ptr<SdlRenderer> renderer_;
    testsupport::HeadlessStage stage_;
    Scene* scene_ = nullptr;
};

Node* makeWindow(int which) {
    switch (which) {
        case 0: return Game::LanguagesLayer::create();
        case 1: return Game::RequestReviewLayer::create(false);
        default: return Game::MoreAppsLayer::create(false);
    }
}

void BM_WindowCreate(benchmark::State& state) {
    WindowBench bench(state);
    if (!bench.ready()) return;
    makeWindow(int(state.range(0)));  // textures and fonts load once, as in a running game
    AutoreleasePool::current().clear();
    for (auto _ : state) {
        benchmark::DoNotOptimize(makeWindow(int(state.range(0))));
        AutoreleasePool::current().clear();
    }
}
// 0 languages, 1 review, 2 more apps.
BENCHMARK(BM_WindowCreate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LanguageSwitch(benchmark::State& state) {
    WindowBench bench(state);
    if (!bench.ready()) return;
    bench.scene()->addChild(Game::LanguagesLayer::create());
    const Game::Language pair[] = {Game::Japanese, Game::Arabic};
    int i = 0;
    for (auto _ : state) Game::SettingsManager::shared()->setLanguage(pair[i++ % 2]);
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

void BM_LanguagesWindowFrame(benchmark::State& state) {
    WindowBench bench(state);
    if (!bench.ready()) return;
    auto* window = Game::LanguagesLayer::create();
    bench.scene()->addChild(window);
    window->show();
    Director* d = Director::getInstance();
    for (int i = 0; i < 30; ++i) d->mainLoop(1.f / 60.f);  // past the opening animation
    for (auto _ : state) d->mainLoop(1.f / 60.f);
}
// Wall time: the frame is drawn by several threads.
BENCHMARK(BM_LanguagesWindowFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
