/*
 * Feeds touches, keys and custom events through an EventDispatcher and checks which listeners hear
 * them and in what order. The fixture runs an empty scene first, so nodes hung below it are
 * running at once and their listeners can receive. Listeners made by recorder() write to the
 * fixture's log, and a test sends input through the Harness, then compares the log. The rule
 * behind many expectations is that the began phase decides the rest: a listener whose began
 * returned false gets no moved, ended or cancelled for that finger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Touch.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Holds what the listeners share with the test: the Harness, its running scene and the log. The
// frame in the constructor is needed because runWithScene() takes effect only then.
struct EventsTest : ::testing::Test {
    EventsTest() {
        scene = Scene::create();
        h.director().runWithScene(scene);
        h.frame();
    }
    EventDispatcher& dispatcher() { return *h.director().getEventDispatcher(); }

    // A touch listener that writes "<name>:<phase>" and claims when asked to.
    EventListenerTouchOneByOne* recorder(const std::string& name, bool claim, bool swallow = false) {
        // The callbacks outlive this call, so name and claim are captured by value, while "this"
        // leads to the log. Tests that need another reaction overwrite a single callback of the
        // returned listener and keep the rest.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    // The parent keeps the node alive; the returned pointer owns nothing. A higher z puts the node
    // further in front, which makes its listeners hear a touch earlier.
    Node* child(Node* parent, int z = 0) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // One whole gesture of a single finger, so a claiming recorder that nothing blocks logs began,
    // moved and ended.
    void touch() {
        h.touchDown(10, 10);
        h.touchMove(12, 12);
        h.touchUp(12, 12);
    }

    Harness h{Size(400, 800)};
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(EventsTest, SceneGraphListenersRunFrontToBackBetweenTheFixedOnes) {
    Node* back = child(scene, 0);
    Node* front = child(scene, 5);
    Node* frontChildBelow = child(front, -1);  // drawn before front itself
    Node* middle = child(scene, 1);
    // Registered in a mixed order on purpose: priority and place in the scene decide, not the time
    // of registration. None of these claims or swallows, so the touch reaches all seven.
    dispatcher().addEventListenerWithFixedPriority(recorder("after", false), 3);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", false), back);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("below", false), frontChildBelow);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", false), front);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("middle", false), middle);
    dispatcher().addEventListenerWithFixedPriority(recorder("first", false), -5);
    dispatcher().addEventListenerWithFixedPriority(recorder("second", false), -1);
    h.touchDown(10, 10);
    // Negative priorities come first in rising order, -5 then -1, and the positive 3 comes last.
    // In between, the nodes go in reverse drawing order: front (5), its child at -1, middle (1),
    // back (0).
    EXPECT_EQ(log, (Log{"first:began", "second:began", "front:began", "below:began", "middle:began", "back:began",
                        "after:began"}));
    log.clear();
    middle->setLocalZOrder(10);  // reordering changes the order at once
    h.touchDown(10, 10);
    // Entries 0 and 1 are the two fixed listeners; entry 2 is the foremost node, now middle with
    // 10 against front's 5.
    EXPECT_EQ(log[2], "middle:began");
}

TEST_F(EventsTest, AFixedMinusOneListenerSeesTouchesFirstAndHidesNothing) {
    // It claims but does not swallow, so it follows the whole gesture and the listeners behind it
    // still get theirs.
    dispatcher().addEventListenerWithFixedPriority(recorder("idle", true), -1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("screen", true), child(scene));
    touch();
    EXPECT_EQ(log, (Log{"idle:began", "screen:began", "idle:moved", "screen:moved", "idle:ended", "screen:ended"}));
}

TEST_F(EventsTest, ClaimingAndSwallowing) {
    const struct {
        const char* what;
        // Claiming is the return value of began; swallowing is a setting on the listener. A touch
        // is hidden from those behind only when both are true.
        bool frontClaims, frontSwallows;
        Log expected;
    } cases[] = {
        {"claims and swallows", true, true, {"front:began", "front:moved", "front:ended"}},
        {"claims without swallowing", true, false,
         {"front:began", "back:began", "front:moved", "back:moved", "front:ended", "back:ended"}},
        {"swallowing without a claim hides nothing", false, true,
         {"front:began", "back:began", "back:moved", "back:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Nodes of earlier cases stay in the scene, but without listeners they cannot add to the
        // log.
        dispatcher().removeAllEventListeners();
        log.clear();
        dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", true), child(scene, 0));
        dispatcher().addEventListenerWithSceneGraphPriority(recorder("front", c.frontClaims, c.frontSwallows),
                                                            child(scene, 1));
        touch();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(EventsTest, AFallbackListenerHearsOnlyTouchesNoNodeTook) {
    // The fallback sits on the back node, registered first, and still hears last.
    const struct {
        const char* what;
        // The back node's fallback claims in every case; these flags set what happens ahead of it.
        // A claim by a node's listener shuts it out even without swallowing, while one by the
        // fixed-priority watcher does not.
        bool nodeClaims, nodeSwallows, stops, watcherClaims;
        Log expected;
    } cases[] = {
        {"nothing claims", false, false, false, false,
         {"node:began", "fallback:began", "fallback:moved", "fallback:ended"}},
        {"a watcher's claim does not count", false, false, false, true,
         {"watcher:began", "node:began", "fallback:began", "watcher:moved", "fallback:moved", "watcher:ended",
          "fallback:ended"}},
        {"a node claims without swallowing", true, false, false, false,
         {"node:began", "node:moved", "node:ended"}},
        {"a node claims and swallows", true, true, false, false, {"node:began", "node:moved", "node:ended"}},
        {"a node stops the began", false, false, true, false, {"node:began"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dispatcher().removeAllEventListeners();
        log.clear();
        Node* back = child(scene, 0);
        auto* fallback = recorder("fallback", true);
        // Without this, the listener would also hear the touch when the front node claims without
        // swallowing, as an ordinary one does.
        fallback->setFallback(true);
        dispatcher().addEventListenerWithSceneGraphPriority(fallback, back);
        auto* node = recorder("node", c.nodeClaims, c.nodeSwallows);
        if (c.stops) {
            // Only began is replaced. It returns false, so the moved and ended callbacks from
            // recorder() stay silent.
            node->onTouchBegan = [this](Touch*, Event* e) {
                log.push_back("node:began");
                e->stopPropagation();
                return false;
            };
        }
        dispatcher().addEventListenerWithSceneGraphPriority(node, child(scene, 1));
        // Added last but heard first, because -1 comes before the listeners of nodes.
        if (c.watcherClaims) dispatcher().addEventListenerWithFixedPriority(recorder("watcher", true), -1);
        touch();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(EventsTest, StoppingPropagationEndsTheBegan) {
    auto* front = recorder("front", false);
    front->onTouchBegan = [this](Touch*, Event* e) {
        log.push_back("front:began");
        // Stopping works without a claim: this listener returns false and the one behind it, which
        // would have claimed, still hears nothing.
        e->stopPropagation();
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("back", true), child(scene, 0));
    dispatcher().addEventListenerWithSceneGraphPriority(front, child(scene, 1));
    h.touchDown(1, 1);
    EXPECT_EQ(log, (Log{"front:began"}));
}

TEST_F(EventsTest, ListenersOfNodesThatAreNotRunningGetNothing) {
    // The three nodes fail to run for different reasons: this one has no parent, the next is taken
    // out of the running scene, and the last hangs in a scene that was never started.
    Node* loose = Node::create();
    Node* inScene = child(scene);
    Scene* other = Scene::create();  // not the running scene
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("loose", true), loose);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("removed", true), inScene);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("other", true), child(other));
    // Removal drops the parent's reference; this extra one keeps the node alive until it is added
    // again.
    inScene->retain();
    // With false the node leaves without cleanup, so its listener stays registered and can resume
    // later.
    inScene->removeFromParentAndCleanup(false);
    touch();
    h.pressBack();
    EXPECT_TRUE(log.empty());
    scene->addChild(inScene);  // entering again resumes it
    // The scene holds the node again, so the extra reference can go.
    inScene->release();
    touch();
    EXPECT_EQ(log, (Log{"removed:began", "removed:moved", "removed:ended"}));
}

TEST_F(EventsTest, CoveredScenesGetNoTouchesOrKeys) {
    Layer* below = Layer::create();
    below->setTouchEnabled(true);
    int keys = 0;
    auto* keysListener = EventListenerKeyboard::create();
    keysListener->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++keys; };
    // The listener is attached while its layer is not yet in a scene; it starts to receive once
    // the layer enters.
    dispatcher().addEventListenerWithSceneGraphPriority(keysListener, below);
    scene->addChild(below);
    h.director().pushScene(Scene::create());
    h.frame();
    h.pressBack();
    EXPECT_EQ(keys, 0);
    h.director().popScene();
    h.frame();
    h.pressBack();
    // The pop brings the layer back and the same listener hears again without being registered
    // anew. The count is 1 because the press during the cover was dropped, not stored.
    EXPECT_EQ(keys, 1);
}

TEST_F(EventsTest, ListenersAddedOrRemovedDuringDeliveryTakeEffectSafely) {
    Node* a = child(scene, 3);
    Node* b = child(scene, 2);
    Node* c = child(scene, 1);
    // Created before "a" because the callback of "a" captures this pointer.
    auto* lb = recorder("b", false);
    auto* la = recorder("a", false);
    la->onTouchBegan = [&, lb](Touch*, Event*) {
        log.push_back("a:began");
        dispatcher().removeEventListener(lb);  // later in this delivery: skipped
        // At z 4 it stands in front of "a", whose turn has already come, so it hears from the next
        // touch on.
        dispatcher().addEventListenerWithSceneGraphPriority(recorder("new", false), child(scene, 4));
        return false;
    };
    auto* lc = recorder("c", false);
    // Removing itself while its own callback runs is allowed, and the callback goes on to return
    // normally.
    lc->onTouchBegan = [&, lc](Touch*, Event*) {
        log.push_back("c:began");
        dispatcher().removeEventListener(lc);  // itself
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(la, a);
    dispatcher().addEventListenerWithSceneGraphPriority(lb, b);
    dispatcher().addEventListenerWithSceneGraphPriority(lc, c);
    h.touchDown(1, 1);
    EXPECT_EQ(log, (Log{"a:began", "c:began"}));
    log.clear();
    // Replaced so that the second touch neither removes "b" again nor adds another "new". What is
    // left is "new" (4) before "a" (3).
    la->onTouchBegan = [&](Touch*, Event*) { return log.push_back("a:began"), false; };
    h.touchDown(1, 1);
    EXPECT_EQ(log, (Log{"new:began", "a:began"}));
}

TEST_F(EventsTest, RemovingANodesListenersStopsThemAtOnce) {
    Node* n = child(scene);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("n", true), n);
    h.touchDown(1, 1);
    // The finger is still down and its touch claimed. Removal ends that claim silently: the log
    // gets neither an ended nor a cancelled.
    dispatcher().removeEventListenersForTarget(n);
    h.touchUp(1, 1);
    EXPECT_EQ(log, (Log{"n:began"}));
    EXPECT_FALSE(dispatcher().hasEventListenersForTarget(n));
}

TEST_F(EventsTest, KeysArriveAsPressedThenReleasedWithTheBackKeyAsSix) {
    auto* keys = EventListenerKeyboard::create();
    // Logging the number instead of comparing enumerators pins the value itself, so renumbering
    // KeyCode would fail here.
    keys->onKeyPressed = [&](EventKeyboard::KeyCode c, Event*) { log.push_back("pressed " + std::to_string(int(c))); };
    keys->onKeyReleased = [&](EventKeyboard::KeyCode c, Event*) { log.push_back("released " + std::to_string(int(c))); };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, child(scene));
    h.pressBack();
    EXPECT_EQ(log, (Log{"pressed 6", "released 6"}));
}

TEST_F(EventsTest, CustomEventsReachListenersOfTheirNameWithTheData) {
    int value = 42;
    int seen = 0;
    // Adding instead of assigning shows a second delivery: 84 in place of 42. The pointer is
    // untyped, so sender and listener must agree that it leads to an int.
    dispatcher().addCustomEventListener("download", [&](EventCustom* e) { seen += *static_cast<int*>(e->getUserData()); });
    dispatcher().addCustomEventListener("other", [&](EventCustom*) { seen = -1000; });
    dispatcher().dispatchCustomEvent("download", &value);
    EXPECT_EQ(seen, 42);
    dispatcher().removeCustomEventListeners("download");
    dispatcher().dispatchCustomEvent("download", &value);
    // The check comes straight after the dispatch, which calls listeners before it returns. Still
    // 42, so the removed listener did not run again.
    EXPECT_EQ(seen, 42);
}

TEST_F(EventsTest, TouchesCarryTheirLocations) {
    Vec2 start, previous, now;
    auto* l = EventListenerTouchOneByOne::create();
    // Without this claim the ended callback below would not be called.
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchEnded = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    dispatcher().addEventListenerWithFixedPriority(l, 1);
    h.touchDown(5, 6);
    h.touchMove(7, 8);
    h.touchUp(9, 10);
    EXPECT_EQ(start, Vec2(5, 6));
    // The previous location is that of the last event, the move to (7, 8), and not the start of
    // the gesture.
    EXPECT_EQ(previous, Vec2(7, 8));
    EXPECT_EQ(now, Vec2(9, 10));
    // Lifting the finger also removes it from the view's list of active touches.
    EXPECT_EQ(h.view().activeTouchCount(), 0u);
}

// A node's held touches cancelled for it (its screen covered): a cancel now with the live touch,
// then nothing more of that finger; other nodes' claims and later touches are untouched.
TEST_F(EventsTest, CancellingANodesTouchesEndsOnlyItsClaims) {
    Node* screen = child(scene, 0);
    Node* button = child(screen, 0);
    Node* other = child(scene, 1);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("screen", true), screen);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("button", true), button);
    dispatcher().addEventListenerWithSceneGraphPriority(recorder("other", true), other);
    Touch* seen = nullptr;
    auto* held = EventListenerTouchOneByOne::create();
    held->onTouchBegan = [](Touch*, Event*) { return true; };
    // Keeps the touch itself, so it can be inspected below while the finger is still down.
    held->onTouchCancelled = [&seen](Touch* t, Event*) { seen = t; };
    dispatcher().addEventListenerWithSceneGraphPriority(held, screen);

    h.touchDown(10, 10);
    log.clear();
    // Passing true takes in the nodes below the screen as well, which is why the button is
    // cancelled along with it.
    dispatcher().cancelTouchesForTarget(screen, true);
    EXPECT_EQ(log, (Log{"screen:cancelled", "button:cancelled"}));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getId(), 0);
    EXPECT_EQ(seen->getLocation(), Vec2(10, 10));

    log.clear();
    dispatcher().cancelTouchesForTarget(screen, true);
    EXPECT_TRUE(log.empty()) << "a claim is cancelled once";
    h.touchMove(12, 12);
    h.touchUp(12, 12);
    // The screen and the button lost their claims for this finger, so its move and lift go to
    // "other" alone.
    EXPECT_EQ(log, (Log{"other:moved", "other:ended"}));

    log.clear();
    touch();
    // "other" is at z 1, in front of the screen at 0. The cancel applied to the earlier finger and
    // left the listeners registered.
    EXPECT_EQ(log.front(), "other:began") << "the next finger reaches everyone again";
    EXPECT_NE(std::find(log.begin(), log.end(), "screen:ended"), log.end());
}

}  // namespace
