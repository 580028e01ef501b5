// The screen lifecycle every screen inherits: one leave until the screen enters again, the
// cover that stops its loops and lets its touches go, and the return that brings the loops back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
#include "shell/ScreenFlow.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

// Sounds are asked for by name without an ending, but the harness reports the file that was
// played, hence the two spellings.
const char* const kLoop = "home/home_screen_default";
const char* const kLoopFile = "home/home_screen_default.mp3";
const char* const kJingle = "home/home_screen_loading";

// A screen that writes down its hooks, loops one sound from its first entry and holds every touch.
class ProbeScreen : public Game::BaseLayer {
public:
    static ProbeScreen* create() { return Game::createScreen<ProbeScreen>(); }

    bool init() override {
        if (!BaseLayer::init()) return false;
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener then hears its end or its cancelling, and
        // the hooks record which of them came.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { hooks.push_back("touch ended"); };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { hooks.push_back("touch cancelled"); };
        // The listener is tied to this node, so it is paused and resumed together with the screen.
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    void backAction() override {
        // Written before close(), so "back" is on record whenever the key got through, even if the
        // close is then refused.
        hooks.push_back("back");
        close();
    }
    void onShown() override {
        hooks.push_back("shown");
        // The loop is asked for only here. After a cover "shown" does not come again, so a loop
        // heard on the return was brought back by LoopingSound and the screen.
        loop.play(kLoop);
    }
    void onCovered() override { hooks.push_back("covered"); }
    void onUncovered() override { hooks.push_back("uncovered"); }
    void onLeft() override { hooks.push_back("left"); }

    std::vector<std::string> hooks;
    Game::LoopingSound loop{this};
};

// Handed over as a function to openScreen and replaceScreen, or called directly for a push that
// doesn't go through the probe.
engine::Scene* plainScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    return scene;
}

// Drives a stack of a plain scene and the probe above it through the harness, which moves time by
// hand. openProbe() has to run first, since bottom and probe are null until then.
struct BaseLayerTest : ::testing::Test {
    GameHarness h{engine::Size(800, 1600)};
    engine::Scene* bottom = nullptr;
    ProbeScreen* probe = nullptr;
    engine::RefPtr<ProbeScreen> keep;  // its hooks are read after it is popped

    // A plain scene at the bottom and the probe pushed over it, its slide done.
    void openProbe() {
        bottom = plainScene();
        h.director().runWithScene(bottom);
        // One frame lets the bottom scene enter before another is pushed over it.
        h.frame();
        probe = ProbeScreen::create();
        keep = probe;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(probe);
        Game::pushScreen(scene, Game::SlideFrom::Right);
        // One second outlasts the slide. The tests use 0.2 s when they want to be in the middle of
        // it.
        h.step(1.f);
    }
    void cover() {
        // Pushed past the probe, so this is a cover from elsewhere and not a leave the probe asked
        // for.
        Game::pushScreen(plainScene(), Game::SlideFrom::Left);
        h.step(1.f);
    }
    void uncover() {
        Game::popScreen(Game::SlideFrom::Right);
        h.step(1.f);
    }
};

// Two ways out asked for in one frame, or the second while the first slides: only the first
// counts. `stack` is the depth after both.
struct LeaveCase {
    // Also becomes part of the test's name, so it must stay unique after spaces are turned into
    // underscores.
    const char* name;
    std::function<void(BaseLayerTest&)> first;
    std::function<void(BaseLayerTest&)> second;
    float secondAfter;  // seconds between the two; 0 is the same frame
    std::size_t stack;
};

// googletest finds this by the argument's type and prints the name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

void closeProbe(BaseLayerTest& t) { t.probe->close(); }
void backKey(BaseLayerTest& t) { t.h.pressBack(); }
void openOver(BaseLayerTest& t) { t.probe->openScreen(plainScene, Game::SlideFrom::Left); }
void replaceProbe(BaseLayerTest& t) { t.probe->replaceScreen(plainScene, Game::SlideFrom::Left); }
// Goes straight to the screen flow and not through the probe, so the refusal can't rest on the
// probe's own state alone.
void popDirectly(BaseLayerTest&) { Game::popScreen(Game::SlideFrom::Right); }

// The depth starts at 2, the bottom and the probe. A close that counts leaves 1, an open 3 and a
// replace 2. If a second close also counted, the bottom scene would go too, and if "close then
// open" counted twice the depth would not be 1.
const LeaveCase kLeaveCases[] = {
    {"close twice", closeProbe, closeProbe, 0.f, 1},
    {"close then back", closeProbe, backKey, 0.f, 1},
    {"back twice", backKey, backKey, 0.f, 1},
    {"close during the slide", closeProbe, closeProbe, 0.2f, 1},
    {"open twice", openOver, openOver, 0.f, 3},
    {"open then close", openOver, closeProbe, 0.f, 3},
    {"open then back", openOver, backKey, 0.f, 3},
    {"close then open", closeProbe, openOver, 0.f, 1},
    {"replace then close", replaceProbe, closeProbe, 0.f, 2},
    {"close then a pop from elsewhere", closeProbe, popDirectly, 0.f, 1},
};

struct BaseLayerLeaveTest : BaseLayerTest, ::testing::WithParamInterface<LeaveCase> {};

// Makes the first request, lets the slide begin if the case asks for it, makes the second, then
// waits until everything has settled before looking at the stack.
TEST_P(BaseLayerLeaveTest, OnlyTheFirstLeaveCounts) {
    const LeaveCase& c = GetParam();
    openProbe();
    ASSERT_EQ(h.sceneStack().size(), 2u);
    c.first(*this);
    if (c.secondAfter > 0.f) h.step(c.secondAfter);
    c.second(*this);
    h.step(1.f);
    EXPECT_EQ(h.sceneStack().size(), c.stack);
    EXPECT_FALSE(h.director().hasEnded());
    EXPECT_EQ(h.sceneStack().front(), bottom) << "the screen beneath stays";
}

INSTANTIATE_TEST_SUITE_P(Pairs, BaseLayerLeaveTest, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             // googletest accepts only letters, digits and underscores in the
                             // names of generated tests.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(BaseLayerTest, ABackKeyAfterALeaveReachesNoBackAction) {
    openProbe();
    probe->openScreen(plainScene, Game::SlideFrom::Left);
    h.pressBack();
    // The key is pressed in the same frame as the leave, before the new scene has taken over, so
    // it is the leaving screen that must stay deaf to it.
    EXPECT_EQ(std::count(probe->hooks.begin(), probe->hooks.end(), "back"), 0);
    EXPECT_TRUE(probe->isLeaving());
}

TEST_F(BaseLayerTest, ACoverStopsTheLoopAndLetsTheTouchGoAndTheReturnBringsTheLoopBack) {
    openProbe();
    ASSERT_TRUE(h.isEffectPlaying(kLoopFile));
    h.touchDown(400, 800);
    cover();
    EXPECT_TRUE(probe->isCovered());
    EXPECT_FALSE(h.isEffectPlaying(kLoopFile));
    // The finger was already let go when the cover came. Lifting it now must add no "touch ended"
    // to the hooks checked below.
    h.touchUp(400, 800);
    h.frame();
    uncover();
    EXPECT_FALSE(probe->isCovered());
    EXPECT_TRUE(probe->isActive());
    EXPECT_TRUE(h.isEffectPlaying(kLoopFile));
    // Two starts: one at the first entry and one on the return. A third would mean that the loop
    // was started twice on the way back.
    EXPECT_EQ(h.effectCount(kLoopFile), 2);
    EXPECT_EQ(probe->hooks, (std::vector<std::string>{"shown", "touch cancelled", "covered", "uncovered"}));
}

// A screen that opens another while a finger is held on it (a timer, another listener) lets the
// finger go at once: its listeners, paused for the leave, would never hear its end.
TEST_F(BaseLayerTest, ALeaveLetsGoOfAHeldFingerAndTheScreenHearsTheNextOneOnItsReturn) {
    openProbe();
    h.touchDown(400, 800);
    ASSERT_TRUE(probe->openScreen(plainScene, Game::SlideFrom::Left));
    // Checked with no frame in between, so the cancel has to come inside openScreen. "covered" is
    // not there yet because the slide hasn't run.
    EXPECT_EQ(probe->hooks, (std::vector<std::string>{"shown", "touch cancelled"}));
    h.touchUp(400, 800);
    h.step(1.f);
    uncover();
    // A whole new touch, down and up. It shows that the listeners are resumed and that no old
    // finger blocks them.
    h.tap(400, 800);
    EXPECT_EQ(probe->hooks.back(), "touch ended");
}

TEST_F(BaseLayerTest, AClosedScreenIsNeitherCoveredNorUncovered) {
    openProbe();
    probe->close();
    h.step(1.f);
    // A pop for good reports only "left". keep holds the probe, so its hooks can still be read
    // after it is off the stack.
    EXPECT_EQ(probe->hooks, (std::vector<std::string>{"shown", "left"}));
    EXPECT_FALSE(h.isEffectPlaying(kLoopFile));
}

// A loop asked for when the screen cannot play it: under a cover it waits for the return; on a
// screen on its way out for good it never starts; stopped, it does not come back.
struct LoopCase {
    // before brings the screen into the state and asks for the loop, after lets the screen return
    // or finish leaving. The two flags say whether the loop is heard after each.
    const char* name;
    std::function<void(BaseLayerTest&)> before;
    std::function<void(BaseLayerTest&)> after;
    bool playsBefore;
    bool playsAfter;
};

const LoopCase kLoopCases[] = {
    {"asked for under a cover",
     [](BaseLayerTest& t) {
         t.cover();
         t.probe->loop.play(kLoop);
     },
     [](BaseLayerTest& t) { t.uncover(); }, false, true},
    {"asked for during the cover's slide",
     [](BaseLayerTest& t) {
         // At 0.2 s the cover is still sliding in, so the probe is partly visible, yet the loop
         // must already wait for the return.
         Game::pushScreen(plainScene(), Game::SlideFrom::Left);
         t.h.step(0.2f);
         t.probe->loop.play(kLoop);
     },
     [](BaseLayerTest& t) {
         t.h.step(1.f);
         t.uncover();
     },
     false, true},
    {"asked for after the close",
     [](BaseLayerTest& t) {
         // One frame lets the close begin. The loop asked for after it must stay silent both
         // during the slide and afterwards.
         t.probe->close();
         t.h.frame();
         t.probe->loop.play(kLoop);
     },
     [](BaseLayerTest& t) { t.h.step(1.f); }, false, false},
    {"stopped before a cover",
     [](BaseLayerTest& t) {
         t.probe->loop.stop();
         t.cover();
     },
     [](BaseLayerTest& t) { t.uncover(); }, false, false},
    {"waiting for its delay when covered",
     [](BaseLayerTest& t) {
         // The cover takes 1 s, longer than the delay of 0.5 s, so the delay would run out under
         // the cover. The loop must still be heard after the return.
         t.probe->loop.playAfter(0.5f, kLoop, kJingle);
         t.cover();
     },
     [](BaseLayerTest& t) { t.uncover(); }, false, true},
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

struct BaseLayerLoopTest : BaseLayerTest, ::testing::WithParamInterface<LoopCase> {};

TEST_P(BaseLayerLoopTest, PlaysOnlyWhileTheScreenShows) {
    const LoopCase& c = GetParam();
    openProbe();
    c.before(*this);
    // Gives sounds asked for in the step before a frame to start, so that silence is a real result
    // and not just an early look.
    h.frame();
    EXPECT_EQ(h.isEffectPlaying(kLoopFile), c.playsBefore);
    c.after(*this);
    EXPECT_EQ(h.isEffectPlaying(kLoopFile), c.playsAfter);
    EXPECT_LE(h.playingCount(""), 1) << "never a second loop";
}

INSTANTIATE_TEST_SUITE_P(Loops, BaseLayerLoopTest, ::testing::ValuesIn(kLoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) {
                             // Apostrophes are replaced as well, since "asked for during the
                             // cover's slide" contains one.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '\'') ch = '_';
                             return name;
                         });

// Starts from three scenes, so a wrongly accepted pop would show as a depth of 1 rather than 2.
// The second pop is tried in the same frame, the third in the middle of the slide; both must
// return false.
TEST_F(BaseLayerTest, ASecondPopWhileOneIsPendingIsRefused) {
    openProbe();
    cover();
    ASSERT_EQ(h.sceneStack().size(), 3u);
    EXPECT_TRUE(Game::popScreen(Game::SlideFrom::Right));
    EXPECT_FALSE(Game::popScreen(Game::SlideFrom::Right));
    h.step(0.2f);
    EXPECT_FALSE(Game::popScreen(Game::SlideFrom::Right)) << "the pop still slides";
    h.step(1.f);
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_TRUE(h.logContains("ScreenFlow: a pop while another scene change is pending"));
}

}  // namespace
