// Frame cost of the chat screen after a conversation of 50 messages (25 from
// the child, 25 answers): the logic alone (no renderer: scheduler, actions,
// skeleton animation, message placement), and the same frame drawn by SDL's
// software renderer. The child sends another message every 2.5 s, so the
// measured frames mix quiet ones with ones where messages animate.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "phone/MessageScene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;
constexpr int kFramesPerExchange = 150;

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

class ChatFixture {
public:
    explicit ChatFixture(benchmark::State& state, bool draw) {
        const std::string assets = assetDir();
        if (!std::filesystem::is_regular_file(assets + "/animations/chat_screen.json")) {
            state.SkipWithError(("no generated assets in " + assets).c_str());
            return;
        }
        Log::setEchoToStderr(false);
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({assets + "/"});
        if (draw) renderer_ = SdlRenderer::createSoftware(800, 1600);
        Director* d = Director::getInstance();
        d->reset();
        view_ = HeadlessGLView::create(Size(800, 1600));
        view_->retain();
        d->setOpenGLView(view_);
        d->setRenderer(renderer_.get());
        d->runWithScene(Game::MessageScene::createScene());
        d->mainLoop(kFrame);
        chat_ = dynamic_cast<Game::MessageScene*>(d->getRunningScene()->getChildren()[1]);
        for (int i = 0; i < 25; ++i) exchange();
        ready_ = chat_ != nullptr;
    }
    ~ChatFixture() {
        Director* d = Director::getInstance();
        d->reset();
        d->setRenderer(nullptr);
        d->setOpenGLView(nullptr);
        if (view_) view_->release();
        AutoreleasePool::current().clear();
        if (!savedPaths_.empty()) FileUtils::getInstance()->setSearchPaths(savedPaths_);
        Log::setEchoToStderr(true);
    }
    bool ready() const { return ready_; }

    void frame() {
        if (++frame_ % kFramesPerExchange == 0) chat_->showMessage(-1, -1, true);
        Director::getInstance()->mainLoop(kFrame);
    }

private:
    void exchange() {
        if (!chat_) return;
        chat_->showMessage(-1, -1, true);
        for (int i = 0; i < kFramesPerExchange; ++i) Director::getInstance()->mainLoop(kFrame);
    }

    std::unique_ptr<SdlRenderer> renderer_;
    GLView* view_ = nullptr;
    Game::MessageScene* chat_ = nullptr;
    std::vector<std::string> savedPaths_;
    long frame_ = 0;
    bool ready_ = false;
};

void BM_ChatFrameLogic(benchmark::State& state) {
    ChatFixture chat(state, false);
    if (!chat.ready()) return;
    for (auto _ : state) chat.frame();
}
BENCHMARK(BM_ChatFrameLogic)->Unit(benchmark::kMicrosecond);

void BM_ChatFrameDrawSoftware(benchmark::State& state) {
    ChatFixture chat(state, true);
    if (!chat.ready()) return;
    for (auto _ : state) chat.frame();
}
// Wall time: the frame is drawn by several threads.
BENCHMARK(BM_ChatFrameDrawSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
