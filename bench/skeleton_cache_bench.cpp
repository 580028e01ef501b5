// What making a skeleton node costs when its files are read and parsed every time (the parsed
// skeleton cache off, capacity 0) and when the parsed data is shared (on): the press sparkle, a
// balloon, and building a whole screen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Controls.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "phone/DialerScene.h"
#include "play/BlastElements.h"
#include "play/MusicScene.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/SkeletonCache.h"
#include "shell/ViewSettings.h"

namespace {

using namespace engine;

// Compares making skeleton nodes and whole screens with the skeleton cache at capacity 0 and at
// its default. Each benchmark checks for the assets, builds a Stage and then creates and frees its
// object in the timed loop. Stage changes process-wide singletons (director, file paths, cache)
// and its destructor puts them back or releases them, so only one may exist at a time. The
// environment variable, when set, wins over the asset folder compiled in.
std::string assetDir() {
    if (const char* env = std::getenv("TOYPHONE_ASSET_DIR")) return env;
    return TOYPHONE_ASSET_DIR;
}

// A headless 800 x 1600 director with the generated assets, a scratch store and the cache on or off.
class Stage {
public:
    explicit Stage(bool cached) {
        Log::setEchoToStderr(false);
        FileUtils* files = FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({assetDir() + "/"});
        // mkdtemp replaces the six X in this buffer with a unique name, so the string must be
        // writable and end with them. If it fails, dataDir_ stays empty and the destructor removes
        // nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "toyphone-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dataDir_ = std::string(made) + "/";
        files->setWritablePath(dataDir_);
        UserDefault::destroyInstance();
        Director* d = Director::getInstance();
        d->reset();
        view_ = HeadlessGLView::create(Size(800, 1600));
        // The stage keeps its own reference, because the benchmarks clear the autorelease pool in
        // each iteration while the view is still in use.
        view_->retain();
        d->setOpenGLView(view_);
        d->setRenderer(nullptr);
        Game::ViewSettings::forgetHeaderHeight();
        // A fixed seed gives the cached and uncached runs the same sequence of drand48 values, so
        // random choices do not skew the comparison.
        srand48(42);
        // Emptied first, so a cached run does not profit from entries left by an earlier one: its
        // first creation parses, and later ones can share.
        Game::SkeletonCache::shared()->clear();
        Game::SkeletonCache::shared()->setCapacity(cached ? Game::SkeletonCache::kDefaultCapacity : 0);
        parent = Node::create();
        parent->retain();
    }
    // Nodes go first: the parent, the director's scenes and whatever waits in the pool are let go
    // before the cache and the managers they may use. The view is detached from the director
    // before its reference is dropped.
    ~Stage() {
        parent->release();
        Director* d = Director::getInstance();
        d->reset();
        d->setOpenGLView(nullptr);
        view_->release();
        AutoreleasePool::current().clear();
        Game::SkeletonCache::shared()->clear();
        Game::SkeletonCache::shared()->setCapacity(Game::SkeletonCache::kDefaultCapacity);
        Game::SoundManager::releaseShared();
        Game::TextureManager::releaseShared();
        Game::SettingsManager::releaseShared();
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // would end the program if it left a destructor.
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
        Log::setEchoToStderr(true);
    }

    Node* parent = nullptr;

private:
    GLView* view_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::string dataDir_;
};

bool haveAssets(benchmark::State& state) {
    // One file stands for the whole generated set. Callers test this before building a Stage, so a
    // skipped run leaves the singletons untouched.
    if (std::filesystem::is_regular_file(assetDir() + "/animations/skeleton.json")) return true;
    state.SkipWithError(("no generated assets in " + assetDir()).c_str());
    return false;
}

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
