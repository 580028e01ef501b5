/*
 * Requests scene changes on a Director, advances a Harness frame by frame and compares the running
 * scene, the stack and the order of lifecycle hooks with what is expected. A change is requested
 * first and carried out by a later frame, so the order in a test is request, frame, compare.
 * JournalScene objects write into one shared vector, which the fixture empties for a new test and
 * runA() empties again once A has settled. Loops that need a fresh stack call reset() before
 * runA(). Later tests turn to pausing, work from other threads, input during a transition and
 * reset itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "engine/Transition.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// One vector for all scenes, so that the hooks of two scenes interleave in the order they really
// ran. Being global it outlives a test, hence the clearing in the fixture's constructor.
std::vector<std::string> journal;

// A scene that writes its lifecycle hooks to the journal as "<name>:<hook>".
class JournalScene : public Scene {
public:
    static JournalScene* create(const std::string& name) {
        auto* s = createAutoreleased<JournalScene>();
        s->name_ = name;
        return s;
    }
    // Like the other overrides, this calls Scene first and writes afterwards, so an entry means
    // the base class has finished that step.
    void onEnter() override {
        Scene::onEnter();
        journal.push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal.push_back(name_ + ":enterDone");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        journal.push_back(name_ + ":exitStart");
    }
    void onExit() override {
        Scene::onExit();
        journal.push_back(name_ + ":exit");
    }
    // Tells a scene that is gone for good from one that is merely covered: a pushed-over scene
    // logs "exit" without "cleanup", a popped or replaced one logs both.
    void cleanup() override {
        Scene::cleanup();
        journal.push_back(name_ + ":cleanup");
    }

private:
    std::string name_;
};

// GoogleTest builds a new fixture for each test, so each starts with its own Harness. Members are
// constructed before the constructor's body runs, so the journal is emptied after the Harness is
// up.
struct DirectorTest : ::testing::Test {
    DirectorTest() { journal.clear(); }
    // The slide tests derive their start offsets from this size: 400 sideways, 800 up or down.
    Harness h{Size(400, 800)};
    // Runs A and settles it, then empties the journal.
    JournalScene* runA() {
        JournalScene* a = JournalScene::create("A");
        h.director().runWithScene(a);
        // runWithScene() merely queues A; without this frame A's enter hooks would land in the
        // journal of the calling test.
        h.frame();
        journal.clear();
        return a;
    }
};

using Journal = std::vector<std::string>;

TEST_F(DirectorTest, SceneChangesWaitForTheNextFrame) {
    JournalScene* a = JournalScene::create("A");
    h.director().runWithScene(a);
    EXPECT_EQ(h.runningScene(), nullptr);
    EXPECT_TRUE(journal.empty());
    h.frame();
    EXPECT_EQ(h.runningScene(), a);
    EXPECT_EQ(journal, (Journal{"A:enter", "A:enterDone"}));
    // A new scene is not empty: it brings its own camera, so code counting children has to allow
    // for one more.
    EXPECT_EQ(a->getChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<Camera*>(a->getChildren()[0]), nullptr);
}

TEST_F(DirectorTest, PlainChangesRunTheHooksInOrder) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // director and scene come in as arguments.
        void (*change)(Director&, Scene* b);
        Journal expected;
        // A push keeps A underneath, giving 2; a replace puts B in A's place, giving 1.
        std::size_t stackAfter;
    };
    const Case cases[] = {
        {"push", [](Director& d, Scene* b) { d.pushScene(b); }, {"A:exitStart", "A:exit", "B:enter", "B:enterDone"}, 2},
        {"replace", [](Director& d, Scene* b) { d.replaceScene(b); },
         {"A:exitStart", "A:exit", "A:cleanup", "B:enter", "B:enterDone"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one director, so the stack left by the previous one must go. Anything
        // logged on the way is dropped by the clear at the end of runA().
        h.director().reset();
        runA();
        JournalScene* b = JournalScene::create("B");
        c.change(h.director(), b);
        h.frame();
        EXPECT_EQ(journal, c.expected);
        EXPECT_EQ(h.runningScene(), b);
        EXPECT_EQ(h.sceneStack().size(), c.stackAfter);
    }
}

TEST_F(DirectorTest, PopReturnsToTheSceneBelowAndCleansUpTheTop) {
    JournalScene* a = runA();
    h.director().pushScene(JournalScene::create("B"));
    h.frame();
    // Drops A's exit and B's enter from the push, leaving just the hooks of the pop.
    journal.clear();
    h.director().popScene();
    h.frame();
    // A enters again as the same object. It was not cleaned up when B covered it, so it needs no
    // rebuilding.
    EXPECT_EQ(journal, (Journal{"B:exitStart", "B:exit", "B:cleanup", "A:enter", "A:enterDone"}));
    EXPECT_EQ(h.runningScene(), a);
}

TEST_F(DirectorTest, PushWithSlideInRunsTheTransitionHooksAtStartAndEnd) {
    runA();
    JournalScene* b = JournalScene::create("B");
    h.director().pushScene(SlideInTransition::create(0.5f, b, SlideInTransition::From::Left));
    h.frame();
    // With a transition the new scene enters before the old one starts to leave, the reverse of a
    // plain push, because both are on screen during the slide.
    EXPECT_EQ(journal, (Journal{"B:enter", "A:exitStart"}));
    EXPECT_TRUE(h.director().isInTransition());
    // After one frame 29/30 of the way is left: -400 * 29 / 30 is about -386.7.
    EXPECT_NEAR(b->getPositionX(), -400.f * 29.f / 30.f, 0.5f);  // one frame of 30 in, from the left
    // 1 + 28 = 29 frames, one short of the end, so no further hook may have run.
    h.frames(28);
    EXPECT_EQ(journal.size(), 2u);
    h.frame();  // the 30th frame: 0.5 s have passed
    EXPECT_EQ(journal, (Journal{"B:enter", "A:exitStart", "A:exit", "B:enterDone"}));
    EXPECT_EQ(b->getPosition(), Vec2::ZERO);
    h.frame();  // hand-over at the start of the next frame
    EXPECT_EQ(h.runningScene(), b);
    EXPECT_EQ(h.sceneStack().size(), 2u);
    // The stack holds B itself, not the transition that was passed to pushScene().
    EXPECT_EQ(h.sceneStack()[1], b);
    EXPECT_FALSE(h.director().isInTransition());
    EXPECT_EQ(journal.size(), 4u);  // no hook runs twice
}

TEST_F(DirectorTest, PopWithTransitionSlidesThePreviousSceneInAndCleansUpThePoppedOne) {
    JournalScene* a = runA();
    h.director().pushScene(JournalScene::create("B"));
    h.frame();
    journal.clear();
    Director& d = h.director();
    // The transition needs the scene to slide in, and that is read while B is still on top. After
    // the pop, A would be the top and no longer the previous scene.
    d.popScene(SlideInTransition::create(0.5f, d.getPreviousScene(), SlideInTransition::From::Right));
    // The stack shrinks as soon as popScene() returns, while the hooks wait for the frames below.
    EXPECT_EQ(h.sceneStack().size(), 1u);
    h.step(0.5f);
    h.frame();
    EXPECT_EQ(journal, (Journal{"A:enter", "B:exitStart", "B:exit", "B:cleanup", "A:enterDone"}));
    EXPECT_EQ(h.runningScene(), a);
}

// Counts the scenes of its kind alive, so the scene-left hook can tell the popped one has gone.
class CountedScene : public Scene {
public:
    // Counts constructions minus destructions, so a zero proves that the object was destroyed and
    // not just taken off the stack.
    static int alive;
    static CountedScene* create() { return createAutoreleased<CountedScene>(); }
    CountedScene() { ++alive; }
    ~CountedScene() override { --alive; }
};
int CountedScene::alive = 0;

// The hook runs once per scene left, at the end of the frame in which the scene has gone: after a
// pop or a replace, not after a push, and after a transition only once it is over.
TEST_F(DirectorTest, TheSceneLeftHookRunsOnceTheLeftSceneHasGone) {
    Director& d = h.director();
    std::vector<int> aliveAtHook;
    runA();
    // Set after runA(), so that starting A cannot add an entry.
    d.setSceneLeftHook([&] { aliveAtHook.push_back(CountedScene::alive); });
    struct Step {
        const char* what;
        std::function<void()> act;
        float seconds;
        // The list is cumulative. The first pop leaves no counted scene, adding 0; the replace
        // destroys one while its successor lives, adding 1. Both pushes add nothing, since A stays
        // on the stack.
        std::vector<int> hooks;  // what the hook saw, all told
    };
    const Step steps[] = {
        {"push", [&] { d.pushScene(CountedScene::create()); }, 0.1f, {}},
        {"pop", [&] { d.popScene(); }, 0.1f, {0}},
        {"push with a slide", [&] { d.pushScene(SlideInTransition::create(0.3f, CountedScene::create(),
                                                                          SlideInTransition::From::Left)); },
         0.5f, {0}},
        {"replace", [&] { d.replaceScene(CountedScene::create()); }, 0.1f, {0, 1}},
        {"pop with a slide", [&] { d.popScene(SlideInTransition::create(0.3f, d.getPreviousScene(),
                                                                         SlideInTransition::From::Right)); },
         0.f, {0, 1}},
    };
    for (const Step& step : steps) {
        step.act();
        h.step(step.seconds);
        EXPECT_EQ(aliveAtHook, step.hooks) << step.what;
    }
    // Half-way through the slide nothing has gone yet; at its end the popped scene has.
    h.step(0.1f);
    EXPECT_EQ(aliveAtHook, (std::vector<int>{0, 1})) << "during the slide";
    h.step(0.3f);
    EXPECT_EQ(aliveAtHook, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(CountedScene::alive, 0);

    // Also drops the lambda, which refers to a local vector, before that vector goes out of scope;
    // the Harness lives longer than the test body.
    d.reset();
    EXPECT_EQ(aliveAtHook.size(), 3u) << "reset clears the hook";
}

TEST_F(DirectorTest, SlideDirectionsStartOffTheirSide) {
    const struct {
        SlideInTransition::From from;
        // The y axis points up, so a scene coming from the top starts at +800.
        Vec2 start;
    } cases[] = {{SlideInTransition::From::Left, {-400, 0}},
                 {SlideInTransition::From::Right, {400, 0}},
                 {SlideInTransition::From::Top, {0, 800}},
                 {SlideInTransition::From::Bottom, {0, -800}}};
    for (const auto& c : cases) {
        h.director().reset();
        runA();
        Scene* b = Scene::create();
        h.director().pushScene(SlideInTransition::create(1.f, b, c.from));
        h.frame(0.f);  // starts the transition without moving it
        EXPECT_NEAR(b->getPositionX(), c.start.x, 0.01f);
        EXPECT_NEAR(b->getPositionY(), c.start.y, 0.01f);
        // Half of the one second duration, so half of the offset is left: from the left, -400
        // becomes -200. The slide is linear.
        h.frame(0.5f);
        EXPECT_NEAR(b->getPositionX(), c.start.x / 2, 0.01f);
        EXPECT_NEAR(b->getPositionY(), c.start.y / 2, 0.01f);
    }
}

TEST_F(DirectorTest, ASceneChangeDuringATransitionFinishesItFirst) {
    runA();
    JournalScene* b = JournalScene::create("B");
    h.director().pushScene(SlideInTransition::create(0.5f, b, SlideInTransition::From::Left));
    h.frame();
    JournalScene* c = JournalScene::create("C");
    h.director().pushScene(c);  // as a screen's enter hook may do
    h.frame();
    // One frame does it all: the slide, one frame old, is cut short with its closing hooks for A
    // and B, and only then does B make way for C.
    EXPECT_EQ(journal, (Journal{"B:enter", "A:exitStart", "A:exit", "B:enterDone", "B:exitStart", "B:exit",
                                "C:enter", "C:enterDone"}));
    // A's pointer was not kept, so the bottom entry is compared with itself; what counts is the
    // size of three with B and C on top.
    EXPECT_EQ(h.sceneStack(), (std::vector<Scene*>{h.sceneStack()[0], b, c}));
    EXPECT_FALSE(h.director().isInTransition());
}

TEST_F(DirectorTest, PreviousSceneIsTheOneBelowTheTop) {
    Director& d = h.director();
    EXPECT_EQ(d.getPreviousScene(), nullptr);
    Scene* a = Scene::create();
    Scene* b = Scene::create();
    Scene* c = Scene::create();
    d.runWithScene(a);
    // A single scene has nothing below it, so the answer is null, just as for an empty stack.
    EXPECT_EQ(d.getPreviousScene(), nullptr);
    d.pushScene(b);
    // No frame has run yet: the answer follows the requested stack, not the running scene.
    EXPECT_EQ(d.getPreviousScene(), a);
    d.pushScene(c);
    EXPECT_EQ(d.getPreviousScene(), b);
    h.frame();
    d.popScene();
    EXPECT_EQ(d.getPreviousScene(), a);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    for (bool withTransition : {false, true}) {
        SCOPED_TRACE(withTransition);
        // The second round reuses a director that ended in the first, so reset() has to make it
        // usable again.
        h.director().reset();
        runA();
        if (withTransition) {
            h.director().popScene(SlideInTransition::create(0.5f, Scene::create(), SlideInTransition::From::Left));
        } else {
            h.director().popScene();
        }
        EXPECT_TRUE(h.director().hasEnded());
        h.frame();
        // The same hooks are expected in both rounds. With no scene left below, the transition is
        // not played and its scene never enters.
        EXPECT_EQ(journal, (Journal{"A:exitStart", "A:exit", "A:cleanup"}));
        EXPECT_EQ(h.runningScene(), nullptr);
        EXPECT_TRUE(h.sceneStack().empty());
    }
}

TEST_F(DirectorTest, PauseStopsUpdatesButNotDrawingAndStoppingTheLoopStopsBoth) {
    Scene* a = Scene::create();
    a->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    h.director().runWithScene(a);
    h.frame();
    ASSERT_EQ(ticks, 1);
    // A baseline, so the checks below count just the frames drawn from here on.
    const int drawn = h.renderer().framesDrawn();

    h.director().pause();
    h.frames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(h.renderer().framesDrawn(), drawn + 3);
    EXPECT_EQ(h.renderer().commands().size(), 1u);  // the colour layer is still drawn

    // Pausing is undone first, so that in the next three frames the stopped loop alone can hold
    // back the ticks.
    h.director().resume();
    h.director().stopAnimation();
    h.frames(3);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(h.renderer().framesDrawn(), drawn + 3);

    h.director().startAnimation();
    h.frame();
    // One tick for one frame: those missed while stopped are not made up.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(h.renderer().framesDrawn(), drawn + 4);
}

TEST_F(DirectorTest, WorkFromAnotherThreadArrivesWhilePausedOrStopped) {
    Scene* a = Scene::create();
    int ticks = 0;
    a->schedule([&](float) { ++ticks; }, "tick");
    h.director().runWithScene(a);
    h.frame();
    // A worker that resumes the game must reach the main thread even though nothing ticks.
    struct Case {
        const char* name;
        void (*halt)(Director&);
        void (*restart)(Director&);
    };
    const Case cases[] = {
        {"paused", [](Director& d) { d.pause(); }, [](Director& d) { d.resume(); }},
        {"stopped", [](Director& d) { d.stopAnimation(); }, [](Director& d) { d.startAnimation(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.halt(h.director());
        h.frame();
        // Read after the halted frame, so a later rise can come only from the restart.
        const int before = ticks;
        std::thread worker([&] {
            h.director().getScheduler()->performInMainThread([&] { c.restart(h.director()); });
        });
        // Joining first makes sure the work is queued before the next frame, and that frame runs
        // it while the references it captured are still valid.
        worker.join();
        h.frame();  // runs the hand-over only
        EXPECT_EQ(ticks, before);
        h.frame();
        EXPECT_EQ(ticks, before + 1);
    }
}

TEST_F(DirectorTest, NoTouchOrKeyReachesAListenerWhileATransitionRuns) {
    runA();
    int touches = 0, keys = 0;
    struct Counting : Layer {
        // A local class cannot use the function's local variables, so the counters come in as
        // pointers. They must be set before input is enabled.
        int* touches;
        int* keys;
        bool onTouchBegan(Touch*, Event*) override { return ++*touches, true; }
        void onKeyReleased(EventKeyboard::KeyCode, Event*) override { ++*keys; }
    };
    auto* counting = createAutoreleased<Counting>();
    counting->touches = &touches;
    counting->keys = &keys;
    counting->setTouchEnabled(true);
    counting->setKeyboardEnabled(true);
    Scene* b = Scene::create();
    b->addChild(counting);
    h.director().pushScene(SlideInTransition::create(0.5f, b, SlideInTransition::From::Left));
    // B has entered by now and its layer would be listening; the running transition is what keeps
    // the input away.
    h.frame();
    h.touchDown(100, 100);
    h.touchUp(100, 100);
    h.pressBack();
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);
    // Covers the 0.5 s slide plus the frame that hands over to B.
    h.step(0.6f);
    h.tap(100, 100);
    h.pressBack();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(DirectorTest, ResetLeavesNothingRunning) {
    runA();
    int ticks = 0;
    h.runningScene()->schedule([&](float) { ++ticks; }, "tick");
    h.director().reset();
    h.frame();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(h.runningScene(), nullptr);
    // Unlike popping the last scene, a reset does not count as the end of the director.
    EXPECT_FALSE(h.director().hasEnded());
}

}  // namespace
