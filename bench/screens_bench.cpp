// Cost of a frame on every screen at 800 x 1600 while a child taps it: the logic (scheduler,
// actions, skeleton animation, touch handling; nothing drawn) and, apart from it, the drawing of
// the frame by SDL's software renderer. Taps land on the screen's own parts, one every 20 frames;
// a screen a tap opens is closed again at once.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayStage.h"
#include "SceneProbe.h"
#include "backend/SdlRenderer.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "phone/CallerScene.h"
#include "phone/ChargerScene.h"
#include "phone/ContactsListScene.h"
#include "phone/DialerScene.h"
#include "phone/HomeScene.h"
#include "phone/MessageScene.h"
#include "phone/RingerScene.h"
#include "play/AnimalFunScene.h"
#include "play/BlastGameScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"
#include "skeleton/SkeletonNode.h"

namespace {

using namespace engine;

constexpr int kTapEvery = 20;

engine::Scene* wrap(engine::Node* layer) {
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

struct Screen {
    const char* name;
    std::function<Scene*()> make;
    const char* skeleton;            // file base name of the skeleton tapped
    std::vector<const char*> parts;  // its bones, tapped in turn
    bool grid = false;               // without parts: points of a grid over the window instead
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> table = {
        {"Home", [] { return Game::HomeScene::createScene(true); }, "home_screen", {"calling_icon"}},
        {"Dialer", [] { return Game::DialerScene::createScene(0, ""); }, "dialer_screen",
         {"key1", "key5", "key9", "key2"}},
        {"Contacts", [] { return wrap(Game::ContactsListScene::create()); }, "contactlist", {}, true},
        // Untouched: a tap would answer or end the call.
        {"IncomingCall", [] { return Game::RingerScene::createScene(Game::IncomingCall, 3, ""); }, "", {}},
        {"Call",
         [] {
             Scene* scene = Game::CallerScene::createScene(4);
             // The call's 30 s limit would end the run; the talking goes on without it.
             scene->getChildren()[1]->stopAllActions();
             return scene;
         },
         "", {}},
        {"Messages", [] { return Game::MessageScene::createScene(); }, "message_keypad", {}, true},
        // Untouched: charged, it closes, and with it the run.
        {"Charger", [] { return Game::ChargerScene::createScene(); }, "", {}},
        {"Music", [] { return Game::MusicScene::createScene(0); }, "music_screen", {"key1", "key4", "key7"}},
        {"GameCorner", [] { return Game::GameSelectionScene::createScene(); }, "", {}, true},
        {"Balloons", [] { return Game::BlastGameScene::createScene(Game::Balloons); }, "", {}, true},
        {"Bubbles", [] { return Game::BlastGameScene::createScene(Game::Bubbles); }, "", {}, true},
        {"AnimalFun", [] { return Game::AnimalFunScene::createScene(Game::Elephant); }, "", {}, true},
    };
    return table;
}

// One tap (down this frame, up the next) on the next part of the screen, and back to the screen
// when a tap opened another.
class Child {
public:
    Child(const Screen& screen, Scene* own) : screen_(screen), own_(own) {}
    void beforeFrame() {
        Director* d = Director::getInstance();
        GLView* view = d->getOpenGLView();
        if (down_) {
            view->handleTouchEnd(0, at_.x, at_.y);
            down_ = false;
        }
        if (d->getRunningScene() != own_ && !d->isInTransition() && d->getSceneCount() > 1) d->popToRootScene();
        if (++frame_ % kTapEvery) return;
        if (screen_.parts.empty() && !screen_.grid) return;
        if (screen_.parts.empty()) {
            // Three by three points over the window, in turn.
            const Size size = d->getWinSize();
            const std::size_t cell = next_++ % 9;
            at_ = Vec2(size.width * (0.25f + 0.25f * float(cell % 3)), size.height * (0.25f + 0.25f * float(cell / 3)));
        } else {
            std::string why;
            if (!host::partCentre(screen_.skeleton, screen_.parts[next_++ % screen_.parts.size()], true, at_, why))
                return;
        }
        view->handleTouchBegin(0, at_.x, at_.y);
        down_ = true;
    }

private:
    const Screen& screen_;
    Scene* own_;
    int frame_ = 0;
    std::size_t next_ = 0;
    bool down_ = false;
    Vec2 at_;
};

void runScreen(benchmark::State& state, const Screen& screen, bool draw) {
    if (!benchplay::haveAsset(state, "animations/home_screen.json")) return;
    std::unique_ptr<SdlRenderer> renderer = draw ? SdlRenderer::createSoftware(800, 1600) : nullptr;
    // Drawn apart, below.
    testsupport::HeadlessStage stage(Size(800, 1600), nullptr);
    stage.useGameFiles();
    Director* d = &stage.director();

    Scene* scene = screen.make();
    if (!scene) {
        state.SkipWithError("the screen was not made");
    } else {
        d->runWithScene(scene);
        Child child(screen, scene);
        // Past the intro animations and the start-up sounds.
        for (int i = 0; i < 150; ++i) d->mainLoop(1.f / 60.f);
        if (d->getRunningScene() != scene || d->hasEnded()) {
            state.SkipWithError("the screen is not running");
        } else if (!draw) {
            for (auto _ : state) {
                child.beforeFrame();
                d->mainLoop(1.f / 60.f);
            }
        } else {
            for (auto _ : state) {
                state.PauseTiming();
                child.beforeFrame();
                d->mainLoop(1.f / 60.f);
                state.ResumeTiming();
                d->drawWith(*renderer);
            }
        }
        // A run whose screen went away measured empty frames.
        if (d->hasEnded()) state.SkipWithError("the screen ended the run");
    }
    d->reset();
    AudioEngine::getInstance()->stopAllEffects();
}

const bool registered = [] {
    for (const Screen& screen : screens()) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenLogic/") + screen.name).c_str(),
                                     [&screen](benchmark::State& s) { runScreen(s, screen, false); })
            ->Unit(benchmark::kMicrosecond);
        // Wall time: the frame is drawn by several threads.
        benchmark::RegisterBenchmark((std::string("BM_ScreenDraw/") + screen.name).c_str(),
                                     [&screen](benchmark::State& s) { runScreen(s, screen, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

}  // namespace
