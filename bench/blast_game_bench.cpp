// What a frame of the balloon and bubble game costs in logic alone (no renderer): with the five
// elements the game allows on screen, over a long run that includes the frames that spawn, and
// what making one element costs (its skeleton parsed once, then shared).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "PlayStage.h"
#include "engine/Ref.h"
#include "play/BlastGameScene.h"

namespace {

using benchplay::PlayStage;

// The game alone on the stage, its random numbers the same in every run.
class GameStage : public PlayStage {
public:
    explicit GameStage(Game::BlastElementType type)
        : PlayStage(
              [type] {
                  srand48(42);
                  return Game::BlastGameScene::createScene(type);
              },
              1),
          game(screen<Game::BlastGameScene>(1)) {}

    std::size_t alive() const { return game->getElementsLayer()->getChildrenCount(); }
    void fill() {
        while (alive() < Game::BlastGameScene::kMaxElements) frame();
    }

    Game::BlastGameScene* game = nullptr;
};

bool haveAssets(benchmark::State& state) { return benchplay::haveAsset(state, "animations/balloon_red.json"); }

// Every timed frame starts with five elements on screen (so none can spawn in it).
void BM_BlastGameFrameFull(benchmark::State& state) {
    if (!haveAssets(state)) return;
    GameStage stage(static_cast<Game::BlastElementType>(state.range(0)));
    stage.fill();
    for (auto _ : state) {
        if (stage.alive() < Game::BlastGameScene::kMaxElements) {
            state.PauseTiming();
            stage.fill();
            state.ResumeTiming();
        }
        stage.frame();
    }
}
BENCHMARK(BM_BlastGameFrameFull)->Arg(Game::Balloons)->Arg(Game::Bubbles)->Unit(benchmark::kMicrosecond);

// Frames as they come, spawns and removals included.
void BM_BlastGameFrame(benchmark::State& state) {
    if (!haveAssets(state)) return;
    GameStage stage(static_cast<Game::BlastElementType>(state.range(0)));
    double alive = 0;
    for (auto _ : state) {
        stage.frame();
        alive += double(stage.alive());
    }
    state.counters["alive"] = benchmark::Counter(alive, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BlastGameFrame)->Arg(Game::Balloons)->Arg(Game::Bubbles)->Unit(benchmark::kMicrosecond);

void BM_BlastElementCreate(benchmark::State& state) {
    if (!haveAssets(state)) return;
    GameStage stage(static_cast<Game::BlastElementType>(state.range(0)));
    for (auto _ : state) {
        Game::BaseElement* element = Game::BlastElementsFactory::create(static_cast<Game::BlastElementType>(state.range(0)));
        benchmark::DoNotOptimize(element);
        engine::AutoreleasePool::current().clear();
    }
}
BENCHMARK(BM_BlastElementCreate)->Arg(Game::Balloons)->Arg(Game::Bubbles)->Unit(benchmark::kMicrosecond);

}  // namespace
