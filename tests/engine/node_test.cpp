/*
 * Checks the scene graph: child order, ownership, coordinate conversion, lifecycle hooks and
 * opacity. Nodes from create() sit in the autorelease pool, so a test either drains it at the end
 * of its scope or clears it midway to show who still holds a node. Lifecycle hooks travel from a
 * parent to its children, and the last test has one of those hooks remove a sibling while the
 * parent is still passing the call on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/Renderer.h"

using namespace engine;

namespace {

// Declared first in a test, it is destroyed last, and it also drains the pool when an ASSERT
// returns early.
struct PoolDrain {
    ~PoolDrain() { AutoreleasePool::current().clear(); }
};

// The tolerance absorbs float error from the sine and cosine of a rotation.
void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

// The z values 1, -1, 1 must come out as b, a, c: a and c tie and keep the order in which they
// were added.
TEST(Node, ChildrenSortByZThenInsertion) {
    PoolDrain drain;
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 1);
    root->addChild(b, -1);
    root->addChild(c, 1);
    ASSERT_EQ(root->getChildrenCount(), 3u);
    EXPECT_EQ(root->getChildren()[0], b);
    EXPECT_EQ(root->getChildren()[1], a);
    EXPECT_EQ(root->getChildren()[2], c);
    a->setLocalZOrder(1);  // re-setting the z moves a node behind its equals
    EXPECT_EQ(root->getChildren()[2], a);
}

TEST(Node, ParentKeepsChildAlive) {
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    // root has no parent, so without this reference clearing the pool would free it along with the
    // child. The release at the end pairs with it.
    root->retain();
    AutoreleasePool::current().clear();
    // The pool has given up its reference, so the one left belongs to the parent.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(child->getParent(), root);
    root->removeChild(child);  // frees the child
    EXPECT_EQ(root->getChildrenCount(), 0u);
    root->release();
}

TEST(Node, TransformsRotateClockwiseAboutAnchor) {
    PoolDrain drain;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90);  // clockwise: +x of the node points down in the parent
    Node* child = Node::create();
    child->setContentSize(Size(20, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setScale(2);
    parent->addChild(child);

    // Turned 90 degrees clockwise, (10, 0) becomes (0, -10); added to the position (100, 50) this
    // gives (100, 40).
    expectNear(parent->convertToWorldSpace(Vec2(10, 0)), Vec2(100, 40));
    // The anchor (centre) of the child sits at its position.
    expectNear(child->convertToWorldSpace(Vec2(10, 5)), Vec2(100, 40));
    expectNear(child->convertToNodeSpace(Vec2(100, 40)), Vec2(10, 5));
    // The box is in the parent's coordinates: scale 2 makes the width 20 into 40, and the centred
    // anchor keeps its middle at x = 10.
    const Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.getMidX(), 10, 1e-3);
}

TEST(Node, IgnoreAnchorPlacesBottomLeftAtPosition) {
    PoolDrain drain;
    Node* n = Node::create();
    n->setContentSize(Size(100, 100));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setIgnoreAnchorPointForPosition(true);
    n->setPosition(10, 20);
    // If the anchor counted, the node's origin would land at (10 - 50, 20 - 50) = (-40, -30).
    expectNear(n->convertToWorldSpace(Vec2::ZERO), Vec2(10, 20));
}

TEST(Node, LifecycleReachesChildrenAddedToRunningParent) {
    PoolDrain drain;
    Node* root = Node::create();
    root->onEnter();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    // The grandchild is attached before its parent joins the running root, so entering has to pass
    // down through both levels.
    child->addChild(grandchild);
    root->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_TRUE(grandchild->isRunning());
    root->onExit();
    EXPECT_FALSE(grandchild->isRunning());
}

TEST(Node, OpacityCascadesOnlyWhenEnabled) {
    PoolDrain drain;
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is about 64.25, stored as 64. Before cascading is enabled, the child shows
    // its own 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

namespace {
// Removes `victim` from the scene graph in each lifecycle hook; the parent's list may have held
// the last reference to it.
class SiblingRemover : public Node {
public:
    // A plain pointer that holds no reference; it must be reset once the node is freed, because
    // drop() reads through it.
    Node* victim = nullptr;
    int hooks = 0;
    void onEnter() override { Node::onEnter(); drop(); }
    void onEnterTransitionDidFinish() override { Node::onEnterTransitionDidFinish(); drop(); }
    void onExitTransitionDidStart() override { Node::onExitTransitionDidStart(); drop(); }
    void onExit() override { Node::onExit(); drop(); }

private:
    // Counts before looking at the victim, so a hook is recorded even when there is nothing to
    // remove.
    void drop() {
        ++hooks;
        if (victim && victim->getParent()) victim->removeFromParent();
    }
};
}  // namespace

TEST(Node, HooksThatRemoveALaterSiblingSkipIt) {
    using Hook = void (Node::*)();
    const struct {
        const char* name;
        Hook hook;
        bool runningFirst;
    } cases[] = {
        {"enter", &Node::onEnter, false},
        {"enter finished", &Node::onEnterTransitionDidFinish, true},
        {"exit starts", &Node::onExitTransitionDidStart, true},
        {"exit", &Node::onExit, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PoolDrain drain;
        Node* root = Node::create();
        root->retain();
        // Entering before the children are added makes them enter as they join, while victim is
        // still null and nothing is removed.
        if (c.runningFirst) root->onEnter();
        auto* remover = createAutoreleased<SiblingRemover>();
        root->addChild(remover);
        Node* victim = new Node();  // only the parent will hold it
        victim->init();
        root->addChild(victim);
        // Gives up the reference from new, so removal from the parent frees the node in the middle
        // of the hook.
        victim->release();
        remover->victim = victim;
        // Joining a running root may already have fired hooks, so the check counts from here.
        const int before = remover->hooks;
        (root->*c.hook)();
        EXPECT_EQ(remover->hooks, before + 1);
        EXPECT_EQ(root->getChildren().size(), 1u);
        remover->victim = nullptr;  // gone for good
        if (c.runningFirst) root->onExit();
        root->release();
    }
}
