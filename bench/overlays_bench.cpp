// The grown-up windows: building each one (the language window lays out fourteen entries and
// their texts), switching the language with the window open (every text lays itself out again),
// and one drawn frame with the language window over a scene, at 800 x 1600 in software.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "backend/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/MoreAppsLayer.h"
#include "overlays/RequestReviewLayer.h"
#include "services/DownloadManager.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"
#include "services/TextureManager.h"

namespace {

using namespace engine;

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

// A headless director on the generated assets with a throw-away data folder.
class WindowBench {
public:
    explicit WindowBench(benchmark::State& state) {
        if (!std::filesystem::is_regular_file(assetDir() + "/textures/bg.png")) {
            state.SkipWithError(("no generated assets in " + assetDir()).c_str());
            return;
        }
        data_ = (std::filesystem::temp_directory_path() / "toyphone-bench-overlays").string();
        std::filesystem::create_directories(data_);
        FileUtils* files = FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir() + "/"});
        files->setWritablePath(data_);
        renderer_ = SdlRenderer::createSoftware(800, 1600);
        Director* d = Director::getInstance();
        d->reset();
        view_ = HeadlessGLView::create(Size(800, 1600));
        view_->retain();
        d->setOpenGLView(view_);
        d->setRenderer(renderer_.get());
        scene_ = Scene::create();
        d->runWithScene(scene_);
        d->mainLoop(1.f / 60.f);
        ready_ = true;
    }
    ~WindowBench() {
        if (!ready_) return;
        Director* d = Director::getInstance();
        d->reset();
        AutoreleasePool::current().clear();
        Game::DownloadManager::releaseShared();
        Game::TextureManager::releaseShared();
        Game::SettingsManager::releaseShared();
        vx::localized::releaseShared();
        UserDefault::destroyInstance();
        d->setRenderer(nullptr);
        d->setOpenGLView(nullptr);
        view_->release();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    bool ready() const { return ready_; }
    Scene* scene() const { return scene_; }

private:
    bool ready_ = false;
    std::string data_;
    std::vector<std::string> savedPaths_;
    std::unique_ptr<SdlRenderer> renderer_;
    GLView* view_ = nullptr;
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
