#pragma once
// A screen running alone in a headless 800 x 1600 director (drawn by the given renderer, or not
// at all), with the generated assets on the search path and a scratch store; all of it undone at
// the end.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"

namespace benchplay {

constexpr float kFrame = 1.f / 60.f;

inline std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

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
    PlayStage(MakeScene makeScene, int settle, engine::Renderer* renderer = nullptr) {
        engine::Log::setEchoToStderr(false);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir() + "/"});
        std::string pattern = (std::filesystem::temp_directory_path() / "toyphone-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
        files->setWritablePath(dataDir_ + "/");
        engine::UserDefault::destroyInstance();

        engine::Director* d = engine::Director::getInstance();
        d->reset();
        view_ = engine::HeadlessGLView::create(engine::Size(800, 1600));
        view_->retain();
        d->setOpenGLView(view_);
        d->setRenderer(renderer);
        d->runWithScene(makeScene());
        for (int i = 0; i < settle; ++i) frame();
    }
    ~PlayStage() {
        engine::Director* d = engine::Director::getInstance();
        d->reset();
        d->setRenderer(nullptr);
        d->setOpenGLView(nullptr);
        view_->release();
        engine::AutoreleasePool::current().clear();
        Game::SoundManager::releaseShared();
        Game::TextureManager::releaseShared();
        Game::SettingsManager::releaseShared();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
        engine::Log::setEchoToStderr(true);
    }
    PlayStage(const PlayStage&) = delete;
    PlayStage& operator=(const PlayStage&) = delete;

    void frame() { engine::Director::getInstance()->mainLoop(kFrame); }
    engine::GLView* view() const { return view_; }
    // The running scene's child at `index` as T (index 0 is the scene's own first child).
    template <class T>
    T* screen(int index) const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<T*>(scene->getChildren().at(index)) : nullptr;
    }

private:
    engine::GLView* view_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::string dataDir_;
};

}  // namespace benchplay
