// Cost of the engine's frame and of touch delivery, headless: a renderer that
// discards what it is given stands in for the backend, so only the engine's
// own work (scheduler, actions, transforms, quad building, listener order) counts.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "support/HeadlessStage.h"

namespace {

using namespace engine;

// Accepts every call and draws nothing, but adds up the vertices it is handed, so a benchmark can
// report how much geometry the engine produced.
class DiscardingRenderer : public Renderer {
public:
    void beginFrame(const Size&, const Color4B&) override {}
    void drawTriangles(const Texture2D*, BlendMode, const Vertex* v, std::size_t n, const uint16_t*,
                       std::size_t) override {
        // Keeps the compiler from treating the vertex data as unused.
        benchmark::DoNotOptimize(v);
        vertices += n;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    std::size_t vertices = 0;
};

// The headless stage with a renderer that only counts, and a running scene.
class Stage {
public:
    Stage() : stage_(Size(800, 1600), &renderer) {
        scene = Scene::create();
        stage_.director().runWithScene(scene);
        stage_.frame();
    }
    GLView& view() { return stage_.view(); }
    DiscardingRenderer renderer;
    Scene* scene = nullptr;

private:
    testsupport::HeadlessStage stage_;
};

// Times frames in which all 500 sprites both turn and move, so their transforms change from frame
// to frame.
void BM_Frame500Nodes(benchmark::State& state) {
    Stage stage;
    Texture2D* texture = Texture2D::createWithPixels(8, 8, std::vector<uint8_t>(8 * 8 * 4, 200));
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        // A grid of 25 columns and 20 rows. The last sprite, i = 499, starts at (768, 1520), still
        // inside the 800 x 1600 window.
        s->setPosition(float(i % 25) * 32.f, float(i / 25) * 80.f);
        s->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        // The two moves cancel out, so a sprite returns to its place every two seconds and does
        // not drift away, however many iterations run.
        s->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(1.f, Vec2(10, 5)), MoveBy::create(1.f, Vec2(-10, -5)))));
        stage.scene->addChild(s);
    }
    Director* d = Director::getInstance();
    d->mainLoop(1.f / 60.f);
    for (auto _ : state) d->mainLoop(1.f / 60.f);
    // The + 1 counts the untimed frame before the loop, whose vertices are in the total as well.
    state.counters["vertices/frame"] =
        benchmark::Counter(double(stage.renderer.vertices) / double(state.iterations() + 1));
}
BENCHMARK(BM_Frame500Nodes)->Unit(benchmark::kMicrosecond);

// Times a touch's begin and end with 100 listeners, each attached to its own node.
void BM_TouchDispatch100Listeners(benchmark::State& state) {
    Stage stage;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    int seen = 0;
    for (int i = 0; i < 100; ++i) {
        Node* n = Node::create();
        // Spreads the nodes over z orders 0 to 6, so the listeners' scene graph order differs from
        // the order they were added in.
        stage.scene->addChild(n, i % 7);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&seen](Touch*, Event*) {
            ++seen;
            // Declining the touch means that no listener claims it, so each begin is offered to
            // all 100.
            return false;
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    }
    // An untimed frame with the nodes in place, before the first touch is sent.
    Director::getInstance()->mainLoop(1.f / 60.f);
    for (auto _ : state) {
        stage.view().handleTouchBegin(0, 100.f, 200.f);
        stage.view().handleTouchEnd(0, 100.f, 200.f);
    }
    // Each iteration sends one begin, so three iterations must give 300 calls. This keeps a run
    // that skipped listeners from passing as a fast one.
    if (seen != 100 * int(state.iterations())) state.SkipWithError("a listener missed a touch");
}
BENCHMARK(BM_TouchDispatch100Listeners)->Unit(benchmark::kMicrosecond);

// Tearing down a screen whose nodes each run an action: every node's clean-up stops its actions,
// so the cost a target should not grow with the number of targets still running.
void BM_TearDownActionTargets(benchmark::State& state) {
    Stage stage;
    const int targets = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        AutoreleasePool::current().clear();
        Node* screen = Node::create();
        for (int i = 0; i < targets; ++i) {
            Node* n = Node::create();
            n->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
            screen->addChild(n);
        }
        stage.scene->addChild(screen);
        state.ResumeTiming();
        screen->removeFromParentAndCleanup(true);
    }
    state.SetComplexityN(targets);
}
BENCHMARK(BM_TearDownActionTargets)->RangeMultiplier(4)->Range(256, 16384)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
