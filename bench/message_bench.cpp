// Frame cost of the chat screen after a conversation of 50 messages (25 from
// the child, 25 answers): the logic alone (no renderer: scheduler, actions,
// skeleton animation, message placement), and the same frame drawn by SDL's
// software renderer. The child sends another message every 2.5 s, so the
// measured frames mix quiet ones with ones where messages animate.
#include <benchmark/benchmark.h>

#include <memory>

#include "PlayStage.h"
#include "backend/SdlRenderer.h"
#include "phone/MessageScene.h"

namespace {

constexpr int kFramesPerExchange = 150;

class ChatFixture {
public:
    ChatFixture(benchmark::State& state, bool draw)
        : renderer_(draw ? engine::SdlRenderer::createSoftware(800, 1600) : nullptr) {
        if (!benchplay::haveAsset(state, "animations/chat_screen.json")) return;
        stage_ = std::make_unique<benchplay::PlayStage>([] { return Game::MessageScene::createScene(); }, 1,
                                                        renderer_.get());
        chat_ = stage_->screen<Game::MessageScene>(1);
        for (int i = 0; i < 25; ++i) exchange();
    }
    bool ready() const { return chat_ != nullptr; }

    void frame() {
        if (++frame_ % kFramesPerExchange == 0) chat_->showMessage(-1, -1, true);
        stage_->frame();
    }

private:
    void exchange() {
        if (!chat_) return;
        chat_->showMessage(-1, -1, true);
        for (int i = 0; i < kFramesPerExchange; ++i) stage_->frame();
    }

    // Declared first: the stage detaches it from the director before it goes.
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<benchplay::PlayStage> stage_;
    Game::MessageScene* chat_ = nullptr;
    long frame_ = 0;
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
