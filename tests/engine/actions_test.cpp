/*
 * Runs actions on a node in a live scene and checks their end values, order, timing and what they
 * leave behind. The harness drives the director: frames(n) counts frames, thirty to half a second,
 * and step(s) takes seconds. An action given to a node moves on only while its node is running and
 * the director is not paused. The expected values therefore follow from the action's duration and
 * the time stepped since it could start.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Actions.h"
#include "engine/Layer.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

struct ActionsTest : ::testing::Test {
    // The scene gets a frame of its own before the node joins, so the frames a test counts start
    // with its actions.
    ActionsTest() {
        scene = Scene::create();
        h.director().runWithScene(scene);
        h.frame();
        node = Node::create();
        scene->addChild(node);
    }
    // Declared first, so it is ready before the constructor body uses it. The two pointers below
    // own nothing; a test that takes the node out of the scene must hold a reference itself.
    Harness h{Size(400, 800)};
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, IntervalActionsEndInTheFrameElapsedReachesTheDuration) {
    node->runAction(MoveTo::create(0.5f, Vec2(300, 0)));
    // Half of the 30 frames, so half of the 300 points. After 29 frames the action still runs, and
    // the 30th ends it.
    h.frames(15);
    EXPECT_NEAR(node->getPositionX(), 150.f, 0.01f);
    h.frames(14);
    EXPECT_LT(node->getPositionX(), 300.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    h.frame();
    // Compared exactly: the last frame must land on the target itself, without rounding left over
    // from the steps.
    EXPECT_EQ(node->getPositionX(), 300.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, EachKindReachesItsEndValue) {
    // Lambdas without captures convert to plain function pointers, and the casts give every `make`
    // the same return type. Building the action inside the loop gives each case a fresh one.
    const struct {
        const char* what;
        Action* (*make)();
        void (*check)(Node*);
    } cases[] = {
        {"move by", [] { return (Action*)MoveBy::create(0.2f, Vec2(-5, 7)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 17)); }},
        {"scale to", [] { return (Action*)ScaleTo::create(0.2f, 2.f, 3.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2.f); EXPECT_FLOAT_EQ(n->getScaleY(), 3.f); }},
        {"scale by", [] { return (Action*)ScaleBy::create(0.2f, 3.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f); }},
        {"rotate by", [] { return (Action*)RotateBy::create(0.2f, 90.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 100.f); }},
        {"rotate to the short way", [] { return (Action*)RotateTo::create(0.2f, 350.f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -10.f); }},
        {"fade out", [] { return (Action*)FadeOut::create(0.2f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade in", [] { return (Action*)FadeIn::create(0.2f); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade to", [] { return (Action*)FadeTo::create(0.2f, 150); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 150); }},
        {"eased in", [] { return (Action*)EaseExponentialIn::create(MoveTo::create(0.2f, Vec2(40, 0))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 0)); }},
        {"eased out", [] { return (Action*)EaseExponentialOut::create(ScaleTo::create(0.2f, 0.7f)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 0.7f); }},
        {"spawn", [] { return (Action*)Spawn::create(ScaleTo::create(0.1f, 2.f), FadeTo::create(0.2f, 10)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 2.f); EXPECT_EQ(n->getOpacity(), 10); }},
        {"repeat", [] { return (Action*)Repeat::create(MoveBy::create(0.05f, Vec2(1, 0)), 4); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 14.f); }},
        {"hide", [] { return (Action*)Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    };
    // Each case starts from the same state, from which the expected values follow: move by gives
    // (10 - 5, 10 + 7), scale by 0.5 * 3 = 1.5, rotate by 10 + 90 = 100. Rotating from 10 to 350
    // takes the short way of -20 and ends at -10, not 350. Repeat adds 1 four times to 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        node->stopAllActions();
        node->setPosition(10, 10);
        node->setScale(0.5f);
        node->setRotation(10);
        node->setOpacity(100);
        node->setVisible(true);
        node->runAction(c.make());
        // Longer than the 0.2 seconds of the longest case, so every action must be over and
        // removed.
        h.step(0.25f);
        c.check(node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ExponentialCurvesBendTheRightWay) {
    node->runAction(EaseExponentialIn::create(MoveTo::create(1.f, Vec2(100, 0))));
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(EaseExponentialOut::create(MoveTo::create(1.f, Vec2(100, 0))));
    h.step(0.5f);
    // Halfway through, the curve that starts slowly has covered 2^-5 of the way, about 3.1 points.
    // Its mirror image below has covered all but that, about 96.9.
    EXPECT_NEAR(node->getPositionX(), 100.f * std::pow(2.f, -5.f), 0.05f);
    EXPECT_NEAR(other->getPositionX(), 100.f * (1 - std::pow(2.f, -5.f)), 0.05f);
}

TEST_F(ActionsTest, SequenceRunsStepsInTurnAndInstantStepsBetweenThem) {
    std::vector<std::string> log;
    node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] {
                                         log.push_back("x=" + std::to_string(int(node->getPositionX())));
                                     }),
                                     MoveBy::create(0.1f, Vec2(0, 10)), CallFunc::create([&] { log.push_back("end"); })));
    // Six frames are 0.1 seconds: the first move ends and its callback runs in that same frame,
    // while the upward move has not yet gained any height.
    h.frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"x=10"}));
    EXPECT_EQ(node->getPositionY(), 0.f);
    h.frames(6);
    EXPECT_EQ(log, (std::vector<std::string>{"x=10", "end"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

TEST_F(ActionsTest, RepeatForeverCarriesTheLeftoverTimeIntoTheNextRound) {
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    h.step(2.5f);
    // Two and a half turns of 360 degrees; the angle keeps growing instead of wrapping. The
    // tolerance of 0.1 degrees is under a millisecond of turning, so time lost between rounds
    // would show.
    EXPECT_NEAR(node->getRotation(), 900.f, 0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutWithCleanup) {
    // Removal drops the scene's reference, so without this one the checks below could touch a
    // destroyed node.
    RefPtr<Node> keep(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "t");
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
    // Twelve frames, twice what the delay needs, so a timer that survived the removal would tick
    // on past 5.
    h.step(0.2f);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isScheduled("t"));
    EXPECT_EQ(ticks, 5);  // actions run before timers: the removal in frame 6 comes first
    EXPECT_EQ(node->getReferenceCount(), 1u);  // the action manager let go of it
}

TEST_F(ActionsTest, ACallbackMayStopEveryActionOfItsTarget) {
    bool after = false;
    // The callback clears the list of actions that is being worked through at that moment. The
    // rest of this sequence and the move added next must both be dropped before they do anything.
    node->runAction(Sequence::create(CallFunc::create([&] { node->stopAllActions(); }),
                                     CallFunc::create([&] { after = true; })));
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    h.step(0.5f);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 0.f);
}

TEST_F(ActionsTest, TargetsKeepTheirTurnWhenMostOfThoseBetweenThemGoAway) {
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 11; ++i) {
        nodes.emplace_back(Node::create());
        nodes.back()->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
        // The last node stays outside the scene, yet its action already gives it a place in the
        // manager's order.
        if (i < 10) scene->addChild(nodes.back().get());
    }
    h.frame();
    // Seven of ten go: the manager closes up its list of targets on the way.
    for (int i : {0, 1, 2, 4, 5, 6, 8}) nodes[i]->removeFromParentAndCleanup(true);
    // Joining the scene late does not change its place, which dates from its first action.
    scene->addChild(nodes[10].get());
    std::vector<int> order;
    // Given out in reverse, so the expected order cannot come from the order of these calls.
    for (int i : {10, 9, 7, 3}) nodes[i]->runAction(CallFunc::create([&order, i] { order.push_back(i); }));
    h.frame();
    EXPECT_EQ(order, (std::vector<int>{3, 7, 9, 10})) << "in the order the targets got their first action";
    for (int i = 0; i < 11; ++i) {
        const bool kept = i == 3 || i == 7 || i == 9 || i == 10;
        // The endless rotation is what remains on the kept nodes; the callbacks have finished and
        // gone.
        EXPECT_EQ(nodes[i]->getNumberOfRunningActions(), kept ? 1u : 0u) << i;
        // Only this test holds a target the manager let go of.
        if (!kept) {
            EXPECT_EQ(nodes[i]->getReferenceCount(), 1u) << i;
        }
    }
}

TEST_F(ActionsTest, ActionsOfANodeThatIsNotRunningWait) {
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveTo::create(0.1f, Vec2(50, 0)));
    // Five times the action's duration, yet none of it may count while the node has no running
    // scene.
    h.step(0.5f);
    EXPECT_EQ(loose->getPositionX(), 0.f);
    scene->addChild(loose.get());
    // Exactly the full duration, so the action must start from its beginning once the node joins.
    h.step(0.1f);
    EXPECT_EQ(loose->getPositionX(), 50.f);
}

TEST_F(ActionsTest, PausedDirectorHoldsActions) {
    node->runAction(MoveTo::create(0.5f, Vec2(50, 0)));
    h.director().pause();
    // Twice the action's duration. Were this time saved up, the move would jump ahead after
    // resuming.
    h.step(1.f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    h.director().resume();
    h.step(0.5f);
    EXPECT_EQ(node->getPositionX(), 50.f);
}

TEST_F(ActionsTest, FadeOfAColourLayerChangesWhatIsDrawn) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    scene->addChild(layer);
    layer->runAction(FadeTo::create(0.2f, 200));
    h.step(0.2f);
    // The layer is the one thing that draws; the scene and the plain node add no command of their
    // own.
    ASSERT_EQ(h.renderer().commands().size(), 1u);
    // The layer starts fully transparent, so an alpha of 200 in the recorded vertices can come
    // only from the fade.
    EXPECT_EQ(h.renderer().vertices()[0].color.a, 200);
    EXPECT_EQ(h.renderer().commands()[0].blend, BlendMode::Alpha);
}

}  // namespace
