// What making a skeleton node costs when its files are read and parsed every time (the parsed
// skeleton cache off, capacity 0) and when the parsed data is shared (on): the press sparkle, a
// balloon, and building a whole screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "PlayStage.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "phone/DialerScene.h"
#include "play/BlastElements.h"
#include "play/MusicScene.h"
#include "shell/SkeletonCache.h"

namespace {

using namespace engine;

// The headless stage on the game's files with the cache on or off.
class Stage {
public:
    explicit Stage(bool cached) {
        stage_.useGameFiles();
        srand48(42);
        Game::SkeletonCache::shared()->clear();
        Game::SkeletonCache::shared()->setCapacity(cached ? Game::SkeletonCache::kDefaultCapacity : 0);
        parent = Node::create();
        parent->retain();
    }
    ~Stage() {
        parent->release();
        Game::SkeletonCache::shared()->clear();
        Game::SkeletonCache::shared()->setCapacity(Game::SkeletonCache::kDefaultCapacity);
    }

    Node* parent = nullptr;

private:
    testsupport::HeadlessStage stage_;
};

bool haveAssets(benchmark::State& state) { return benchplay::haveAsset(state, "animations/skeleton.json"); }

// Made, then dropped with its parent's children, as after the sparkle's 0.2 s.
void BM_PressSparkle(benchmark::State& state) {
    if (!haveAssets(state)) return;
    Stage stage(state.range(0) != 0);
    for (auto _ : state) {
        playPressEffect(stage.parent, Point(100.f, 100.f), 1.f);
        // No main loop runs here to end the effect, so without this the parent would gain children
        // with each iteration.
        stage.parent->removeAllChildren();
        // Nothing else drains the pool during the loop; objects would pile up until the end. The
        // clearing is timed, so the figure includes destruction as well as creation.
        AutoreleasePool::current().clear();
    }
}
BENCHMARK(BM_PressSparkle)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_BalloonCreate(benchmark::State& state) {
    if (!haveAssets(state)) return;
    Stage stage(state.range(0) != 0);
    for (auto _ : state) {
        Game::BaseElement* element = Game::BlastElementsFactory::create(Game::Balloons);
        benchmark::DoNotOptimize(element);
        AutoreleasePool::current().clear();
    }
}
BENCHMARK(BM_BalloonCreate)->ArgName("cached")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

struct ScreenCase {
    const char* name;
    std::function<Scene*()> create;
};
// The second benchmark argument indexes this table, so a new entry also needs its index in the
// ArgsProduct list below. The lambdas delay creation until a Stage is up.
const ScreenCase kScreens[] = {
    {"dialer", [] { return Game::DialerScene::createScene(0, ""); }},
    {"music", [] { return Game::MusicScene::createScene(0); }},
};

// Building a screen (not running it): every skeleton it shows, its background among them.
void BM_ScreenBuild(benchmark::State& state) {
    if (!haveAssets(state)) return;
    const ScreenCase& screen = kScreens[state.range(1)];
    state.SetLabel(screen.name);
    Stage stage(state.range(0) != 0);
    for (auto _ : state) {
        Scene* scene = screen.create();
        benchmark::DoNotOptimize(scene);
        AutoreleasePool::current().clear();
    }
}
// Gives four runs, one for each pair; {1, 0}, for example, is the dialer with the cache on.
BENCHMARK(BM_ScreenBuild)
    ->ArgNames({"cached", "screen"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
