// Cost of one frame of the music screen's logic (scheduler, actions, the four
// skeletons' animations, touch handling, sounds through the silent audio
// backend), headless at 800 x 1600 with no renderer, while keys are tapped
// in turn, and while the tune pop-up is open.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PlayStage.h"
#include "play/MusicScene.h"
#include "skeleton/SkeletonNode.h"

namespace {

using benchplay::PlayStage;
using engine::Vec2;

// The music screen alone on the stage, past its entrance animations, with its nine keys found.
class MusicStage : public PlayStage {
public:
    explicit MusicStage(int instrument)
        : PlayStage([instrument] { return Game::MusicScene::createScene(instrument); }, 90),
          music_(screen<Game::MusicScene>(1)) {
        if (!music_) return;
        for (int key = 1; key <= 9; ++key) {
            const skeleton::Bone* bone = music_->getScreenSkeleton()->findBone("key" + std::to_string(key));
            if (bone) keys_.push_back(Vec2(bone->getWorldX(), bone->getWorldY()));
        }
    }

    bool ready() const { return music_ && keys_.size() == 9; }
    Game::MusicScene* music() const { return music_; }

    // One frame; with framesPerTap > 0 every framesPerTap-th frame begins with a tap on the next key.
    void frame(int framesPerTap) {
        if (framesPerTap > 0 && ++frame_ % framesPerTap == 0) {
            const Vec2 at = keys_[tap_++ % keys_.size()];
            view()->handleTouchBegin(0, at.x, at.y);
            view()->handleTouchEnd(0, at.x, at.y);
        }
        PlayStage::frame();
    }

private:
    Game::MusicScene* music_ = nullptr;
    std::vector<Vec2> keys_;
    int frame_ = 0;
    size_t tap_ = 0;
};

bool haveAssets(benchmark::State& state) { return benchplay::haveAsset(state, "animations/music_screen.json"); }

void BM_MusicScreenFrameWithKeys(benchmark::State& state) {
    if (!haveAssets(state)) return;
    MusicStage stage(static_cast<int>(state.range(0)));
    if (!stage.ready()) {
        state.SkipWithError("the music screen did not come up");
        return;
    }
    const int framesPerTap = static_cast<int>(state.range(1));
    for (auto _ : state) stage.frame(framesPerTap);
}
// The drum (index 0) and the piano (index 10); a tap every sixth frame (ten a second), and one in
// every frame (the cost of a frame that handles a tap).
BENCHMARK(BM_MusicScreenFrameWithKeys)
    ->Args({0, 6})
    ->Args({10, 6})
    ->Args({10, 1})
    ->ArgNames({"instrument", "framesPerTap"})
    ->Unit(benchmark::kMicrosecond);

void BM_MusicScreenFrameWithTune(benchmark::State& state) {
    if (!haveAssets(state)) return;
    MusicStage stage(1);
    if (!stage.ready()) {
        state.SkipWithError("the music screen did not come up");
        return;
    }
    stage.music()->openPopup();
    for (int i = 0; i < 60; ++i) stage.frame(0);
    for (auto _ : state) {
        // The pop-up would close itself after its tune; keep it open.
        if (!stage.music()->isPopupOpen()) stage.music()->openPopup();
        stage.frame(0);
    }
}
BENCHMARK(BM_MusicScreenFrameWithTune)->Unit(benchmark::kMicrosecond);

}  // namespace
