// What a frame of the balloon and bubble game costs in logic alone (no renderer): with the five
// elements the game allows on screen, over a long run that includes the frames that spawn, and
// what making one element costs (its skeleton parsed once, then shared).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "play/BlastGameScene.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "shell/ViewSettings.h"

namespace {

using namespace engine;

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

constexpr float kFrame = 1.f / 60.f;

// The game alone in a headless 800 x 1600 window, the generated assets on the search path.
class GameStage {
public:
    explicit GameStage(Game::BlastElementType type) {
        Log::setEchoToStderr(false);
        FileUtils* files = FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir() + "/"});
        dataDir_ = (std::filesystem::temp_directory_path() / "toyphone-bench-blast").string();
        std::filesystem::create_directories(dataDir_);
        files->setWritablePath(dataDir_ + "/");
        UserDefault::destroyInstance();
        Director* d = Director::getInstance();
        d->reset();
        view_ = HeadlessGLView::create(Size(800, 1600));
        view_->retain();
        d->setOpenGLView(view_);
        d->setRenderer(nullptr);
        Game::ViewSettings::forgetHeaderHeight();
        srand48(42);
        Scene* scene = Game::BlastGameScene::createScene(type);
        game = dynamic_cast<Game::BlastGameScene*>(scene->getChildren().at(1));
        d->runWithScene(scene);
        d->mainLoop(kFrame);
    }
    ~GameStage() {
        Director* d = Director::getInstance();
        d->reset();
        d->setOpenGLView(nullptr);
        view_->release();
        AutoreleasePool::current().clear();
        Game::SoundManager::releaseShared();
        Game::SettingsManager::releaseShared();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
        Log::setEchoToStderr(true);
    }
    std::size_t alive() const { return game->getElementsLayer()->getChildrenCount(); }
    void frame() { Director::getInstance()->mainLoop(kFrame); }
    void fill() {
        while (alive() < Game::BlastGameScene::kMaxElements) frame();
    }

    Game::BlastGameScene* game = nullptr;

private:
    GLView* view_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::string dataDir_;
};

bool haveAssets(benchmark::State& state) {
    if (std::filesystem::is_regular_file(assetDir() + "/animations/balloon_red.json")) return true;
    state.SkipWithError(("no generated assets in " + assetDir()).c_str());
    return false;
}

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
        AutoreleasePool::current().clear();
    }
}
BENCHMARK(BM_BlastElementCreate)->Arg(Game::Balloons)->Arg(Game::Bubbles)->Unit(benchmark::kMicrosecond);

}  // namespace
