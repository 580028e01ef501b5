#pragma once
// What the benchmark programs share: the tests' headless stage, a check for the generated assets,
// and a screen running alone on the stage (drawn by the given renderer, or not at all) with the
// game's files and a scratch store; all of it undone at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "support/HeadlessStage.h"

namespace benchplay {

constexpr float kFrame = testsupport::HeadlessStage::kFrame;
using testsupport::assetDir;

// False, and the benchmark skipped, when the generated assets lack `file`.
inline bool haveAsset(benchmark::State& state, const std::string& file) {
    if (std::filesystem::is_regular_file(assetDir() + "/" + file)) return true;
    state.SkipWithError(("no generated assets in " + assetDir()).c_str());
    return false;
}

class PlayStage {
public:
    // Runs `makeScene()` once the director and the store are ready, then `settle` frames.
    template <class MakeScene>
    PlayStage(MakeScene makeScene, int settle, engine::Renderer* renderer = nullptr)
        : stage_(engine::Size(800, 1600), renderer) {
        stage_.useGameFiles();
        stage_.director().runWithScene(makeScene());
        for (int i = 0; i < settle; ++i) frame();
    }

    void frame() { stage_.frame(); }
    engine::GLView* view() const { return &stage_.view(); }
    // The running scene's child at `index` as T (index 0 is the scene's own first child).
    template <class T>
    T* screen(int index) const {
        engine::Scene* scene = stage_.director().getRunningScene();
        return scene ? dynamic_cast<T*>(scene->getChildren().at(index)) : nullptr;
    }

private:
    testsupport::HeadlessStage stage_;
};

}  // namespace benchplay
