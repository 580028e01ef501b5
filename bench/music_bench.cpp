// Cost of one frame of the music screen's logic (scheduler, actions, the four
// skeletons' animations, touch handling, sounds through the silent audio
// backend), headless at 800 x 1600 with no renderer, while keys are tapped
// in turn, and while the tune pop-up is open.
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
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "play/MusicScene.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "skeleton/SkeletonNode.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

// The music screen running alone in a headless director, with its assets and a scratch store.
class MusicStage {
public:
    explicit MusicStage(int instrument) {
        Log::setEchoToStderr(false);
        FileUtils* files = FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir()});
        std::string pattern = (std::filesystem::temp_directory_path() / "toyphone-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dataDir_ = made;
        files->setWritablePath(dataDir_);
        UserDefault::destroyInstance();

        Director* d = Director::getInstance();
        d->reset();
        view_ = HeadlessGLView::create(Size(800, 1600));
        view_->retain();
        d->setOpenGLView(view_);
        d->setRenderer(nullptr);
        d->runWithScene(Game::MusicScene::createScene(instrument));
        // Past the entrance animations.
        for (int i = 0; i < 90; ++i) d->mainLoop(kFrame);
        music_ = dynamic_cast<Game::MusicScene*>(d->getRunningScene()->getChildren().at(1));
        if (music_) {
            for (int key = 1; key <= 9; ++key) {
                const skeleton::Bone* bone = music_->getScreenSkeleton()->findBone("key" + std::to_string(key));
                if (bone) keys_.push_back(Vec2(bone->getWorldX(), bone->getWorldY()));
            }
        }
    }
    ~MusicStage() {
        Director* d = Director::getInstance();
        d->reset();
        d->setOpenGLView(nullptr);
        view_->release();
        AutoreleasePool::current().clear();
        Game::SoundManager::releaseShared();
        Game::TextureManager::releaseShared();
        Game::SettingsManager::releaseShared();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
        Log::setEchoToStderr(true);
    }

    bool ready() const { return music_ && keys_.size() == 9; }
    Game::MusicScene* music() const { return music_; }

    // One frame; with framesPerTap > 0 every framesPerTap-th frame begins with a tap on the next key.
    void frame(int framesPerTap) {
        if (framesPerTap > 0 && ++frame_ % framesPerTap == 0) {
            const Vec2 at = keys_[tap_++ % keys_.size()];
            view_->handleTouchBegin(0, at.x, at.y);
            view_->handleTouchEnd(0, at.x, at.y);
        }
        Director::getInstance()->mainLoop(kFrame);
    }

private:
    GLView* view_ = nullptr;
    Game::MusicScene* music_ = nullptr;
    std::vector<Vec2> keys_;
    std::vector<std::string> savedPaths_;
    std::string dataDir_;
    int frame_ = 0;
    size_t tap_ = 0;
};

void BM_MusicScreenFrameWithKeys(benchmark::State& state) {
    if (!std::filesystem::is_regular_file(assetDir() + "/animations/music_screen.json")) {
        state.SkipWithError(("no generated assets in " + assetDir()).c_str());
        return;
    }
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
    if (!std::filesystem::is_regular_file(assetDir() + "/animations/music_screen.json")) {
        state.SkipWithError(("no generated assets in " + assetDir()).c_str());
        return;
    }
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
