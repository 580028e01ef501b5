// Cost of one frame of the dialer and of the call screen at 800 x 1600: the
// logic alone (scheduler, actions, skeleton animation; nothing drawn) and the
// whole frame drawn by SDL's software renderer, from the generated assets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "backend/SdlRenderer.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "phone/CallerScene.h"
#include "phone/DialerScene.h"

namespace {

using namespace engine;

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

void runScreenFrames(benchmark::State& state, const std::function<Scene*()>& makeScene, bool draw) {
    const std::string assets = assetDir();
    if (!std::filesystem::is_regular_file(assets + "/animations/dialer_screen.json")) {
        state.SkipWithError(("no generated assets in " + assets).c_str());
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    const std::string savedWritable = files->getWritablePath();
    files->setDefaultResourceRootPath(assets);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "toyphone-calls-bench";
    std::filesystem::create_directories(data);
    files->setWritablePath(data.string() + "/");

    std::unique_ptr<SdlRenderer> renderer = draw ? SdlRenderer::createSoftware(800, 1600) : nullptr;
    Director* d = Director::getInstance();
    d->reset();
    GLView* view = HeadlessGLView::create(Size(800, 1600));
    view->retain();
    d->setOpenGLView(view);
    d->setRenderer(renderer.get());

    Scene* scene = makeScene();
    d->runWithScene(scene);
    // Past the intro animations and the start-up sounds, into the screen's steady state.
    for (int i = 0; i < 150; ++i) d->mainLoop(1.f / 60.f);
    if (d->getRunningScene() != scene || d->hasEnded()) {
        state.SkipWithError("the screen is not running");
    } else {
        for (auto _ : state) d->mainLoop(1.f / 60.f);
    }
    d->reset();
    d->setRenderer(nullptr);
    d->setOpenGLView(nullptr);
    view->release();
    AutoreleasePool::current().clear();
    AudioEngine::getInstance()->stopAllEffects();
    files->setDefaultResourceRootPath(savedRoot);
    files->setWritablePath(savedWritable);
}

Scene* dialerScene() { return Game::DialerScene::createScene(0, "5551234"); }

Scene* callerScene() {
    Scene* scene = Game::CallerScene::createScene(4);
    // The call's 30 s limit would end the run; the animation and the talking go on without it.
    scene->getChildren()[1]->stopAllActions();
    return scene;
}

void BM_DialerFrameLogic(benchmark::State& state) { runScreenFrames(state, dialerScene, false); }
void BM_DialerFrameSoftware(benchmark::State& state) { runScreenFrames(state, dialerScene, true); }
void BM_CallerFrameLogic(benchmark::State& state) { runScreenFrames(state, callerScene, false); }
void BM_CallerFrameSoftware(benchmark::State& state) { runScreenFrames(state, callerScene, true); }

BENCHMARK(BM_DialerFrameLogic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CallerFrameLogic)->Unit(benchmark::kMicrosecond);
// Wall time: the frame is drawn by several threads.
BENCHMARK(BM_DialerFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CallerFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
