/*
 * Keeps the scene tree and walks it for lifecycle, geometry, colour and drawing. Structural
 * changes go through insertChild, detachChild and reorderChild, which mark the order dirty where
 * needed and raise the graph version; sorting waits until the children are next read. Geometry
 * setters only mark the transform dirty, and the next visit or query rebuilds it. Each frame visit
 * passes the world transform and displayed colour down, so no node has to climb to its ancestors.
 * Timers, actions and listeners live in the director's services, keyed by node, and are held while
 * the node is not running.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FloatVectors.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/SinCos.h"

namespace engine {
namespace {
// Shared by all nodes and raised on each insertion or reorder, so among siblings with equal z the
// one placed last has the highest number.
uint32_t nextOrderOfArrival = 1;
}  // namespace

// A hook may remove or release any child, so each is held for the walk and skipped once it has left.
template <class Hook>
void Node::eachKept(std::vector<Node*> kids, Hook hook) {
    // All are held before the first hook runs: a hook on the first child may drop the last
    // reference to the third, whose pointer is still in this list.
    for (Node* child : kids) child->retain();
    for (Node* child : kids) {
        // detachChild clears parent_, so a child removed by an earlier hook fails this test, yet
        // its hold is still released below.
        if (child->parent_ == this) hook(child);
        child->release();
    }
}

uint64_t Node::graphVersion_ = 1;

Node::Node() {
    Director* director = Director::getInstance();
    scheduler_ = director->getScheduler();
    actionManager_ = director->getActionManager();
    eventDispatcher_ = director->getEventDispatcher();
}

Node::~Node() {
    // Actions retain their target, so none can be left; timers and listeners may be.
    scheduler_->unscheduleAllForTarget(this);
    // The services keep this node as a key, so entries left behind would refer to a destroyed
    // object.
    eventDispatcher_->removeEventListenersForTarget(this);
    ++graphVersion_;
    for (Node* child : children_) {
        // A child that somebody else retains outlives this node and must not keep a pointer to it.
        // Clearing it also lets the child be added to another parent.
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() { return createAutoreleased<Node>(); }

// --- children -----------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // A child that already has a parent is left where it is; remove it there first to move it.
    if (!child || child->parent_ || child == this) return;  // a node has one parent
    // The parent holds one reference for as long as the child is in children_; detachChild or the
    // destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    reorderDirty_ = true;
    ++graphVersion_;
    // The child is fully linked before its hooks run, so they can use the parent and siblings.
    // Under a parent that is not running they wait for the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // The exit hooks and cleanup run while the child is still linked, so they can reach the
    // parent. The release comes last because it may destroy the child.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    ++graphVersion_;
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Taking children from the back means the erase shifts nothing. The list is read afresh on each
// turn, so a child added by an exit hook is removed too.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::sortChildrenIfNeeded() const {
    // children_ and the flag are mutable so that const readers can sort on demand; adding a
    // hundred children costs one sort at the next read.
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        // With (z, arrival) pairs (0, 7), (-1, 9) and (0, 3) the order becomes (-1, 9), (0, 3),
        // (0, 7).
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    // The returned reference is to the live list, so a caller that may add or remove children
    // while walking it needs a copy.
    sortChildrenIfNeeded();
    return children_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren())
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren())
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh number moves the child behind its siblings of equal z, even when its z does not
    // change.
    child->orderOfArrival_ = nextOrderOfArrival++;
    reorderDirty_ = true;
    ++graphVersion_;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // The parent has to re-sort, so the change goes through it. Without a parent the value is
        // just stored, and addChild(child) uses it later.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// --- geometry -------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorForPosition_ = ignore;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    transformDirty_ = true;
}

void Node::setScale(float s) { setScale(s, s); }

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    transformDirty_ = true;
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

AffineTransform Node::getNodeToParentTransform() const { return nodeToParent(); }

void Node::updateNodeToParent() const { computeNodeToParent(); }

[[gnu::always_inline]] inline void Node::computeNodeToParent() const {
    // Scale and rotate (clockwise) about the anchor, then move the anchor to the position.
    if (rotation_ != cachedRotation_) {
        // The cache starts at 0 degrees with identity columns, so a node that is never rotated
        // never pays for sine and cosine.
        turnColumns(rotation_, turnColumns_);
        cachedRotation_ = rotation_;
    }
    // Each load takes two neighbouring floats, so x and y, width and height, and a to ty must stay
    // adjacent in their types. Size 100 by 50 with anchor (0.5, 0.5) gives (50, 25).
    const Float2 anchor = loadFloat2(&anchorPoint_.x) * loadFloat2(&contentSize_.width);
    const Float2 ab = loadFloat2(&turnColumns_[0]) * scaleX_, cd = loadFloat2(&turnColumns_[2]) * scaleY_;
    Float2 origin = loadFloat2(&position_.x);
    // Adding the anchor here cancels its subtraction below at scale 1 without rotation, so the
    // position names the corner. Scaling and turning still happen about the anchor.
    if (ignoreAnchorForPosition_) origin += anchor;
    storeFloat2(&nodeToParent_.a, ab);
    storeFloat2(&nodeToParent_.c, cd);
    // With that anchor (50, 25), position (200, 100), scale 2 and no rotation, the offset is (200
    // - 100, 100 - 50) = (100, 50). The anchor point then lands at 2 * 50 + 100 = 200 and 2 * 25 +
    // 50 = 100, the position.
    storeFloat2(&nodeToParent_.tx, origin - (ab * anchor[0] + cd * anchor[1]));
    transformDirty_ = false;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each step applies the next ancestor after what is gathered so far, so the order runs from
    // the node out to the root and cannot be swapped.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(Vec2::ZERO, contentSize_));
}

// --- colour ---------------------------------------------------------------------

namespace {
// Out of line: most parents cascade nothing, and the frame walk should not pay for the products.
[[gnu::noinline]] Color4B cascade(Color4B out, const Color4B& parent, bool color, bool opacity) {
    if (color) {
        // 255 acts as 1 and the division truncates: 128 under a parent of 128 gives 16384 / 255 =
        // 64. The product is taken as unsigned so it cannot overflow the byte.
        out.r = uint8_t(unsigned(out.r) * parent.r / 255);
        out.g = uint8_t(unsigned(out.g) * parent.g / 255);
        out.b = uint8_t(unsigned(out.b) * parent.b / 255);
    }
    if (opacity) out.a = uint8_t(unsigned(out.a) * parent.a / 255);
    return out;
}
}  // namespace

Color4B Node::combineDisplayed(const Color4B& parent) const {
    const Color4B own(color_, opacity_);
    // The parent's flags decide, not this node's own. A parent that cascades nothing also cuts off
    // whatever it inherited itself.
    if (!parent_ || !(parent_->cascadeColor_ || parent_->cascadeOpacity_)) return own;
    return cascade(own, parent, parent_->cascadeColor_, parent_->cascadeOpacity_);
}

Color3B Node::getDisplayedColor() const {
    // Recurses to the root, where white is the neutral start. The alpha of 255 is a filler, since
    // only the colour channels are returned.
    const Color4B parent = parent_ ? Color4B(parent_->getDisplayedColor(), 255) : Color4B::WHITE;
    const Color4B mine = combineDisplayed(parent);
    return {mine.r, mine.g, mine.b};
}

uint8_t Node::getDisplayedOpacity() const {
    const Color4B parent(255, 255, 255, parent_ ? parent_->getDisplayedOpacity() : 255);
    return combineDisplayed(parent).a;
}

// --- lifecycle ------------------------------------------------------------------

void Node::onEnter() {
    // Copy: a child's hook may add or remove siblings.
    const std::vector<Node*> kids = getChildren();
    // Set before the children enter, so a child added by a hook is entered by insertChild. The
    // running_ test below keeps one that was removed and added again from entering twice.
    running_ = true;
    resume();
    eachKept(kids, [](Node* child) {
        if (!child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    eachKept(getChildren(), [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    eachKept(getChildren(), [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    const std::vector<Node*> kids = getChildren();
    // Cleared before the children exit, so a child added by an exit hook is not entered under a
    // node that is leaving.
    running_ = false;
    pause();
    eachKept(kids, [](Node* child) {
        if (child->running_) child->onExit();
    });
}

void Node::cleanup() {
    stopAllActions();
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    const std::vector<Node*> kids = getChildren();
    for (Node* child : kids) child->cleanup();
}

void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

// --- schedules ------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback captures this without retaining it; cleanup and the destructor unschedule it.
    // On a node that is not running it starts paused, and resume in onEnter lets it go.
    scheduler_->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Zero repeats after the first call means it fires once.
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, const_cast<Node*>(this)); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

// --- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // An action given to a node outside the running scene is added paused and starts when the node
    // enters.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { actionManager_->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actionManager_->getNumberOfRunningActionsInTarget(this); }

// --- drawing --------------------------------------------------------------------

namespace {
// local.then(parentToWorld). Most parents (scenes, layers) only move their children: then the products
// with 1 and 0 give the same values (up to the sign of a zero) and only the offsets add up.
AffineTransform toWorld(const AffineTransform& local, const AffineTransform& parentToWorld) {
    if (!movesOnly(parentToWorld)) return local.then(parentToWorld);
    AffineTransform world = local;
    // Local offset (10, 5) under a parent moved by (100, 20) gives (110, 25); scale and rotation
    // are carried over from the local transform.
    storeFloat2(&world.tx, loadFloat2(&local.tx) + loadFloat2(&parentToWorld.tx));
    return world;
}
}  // namespace

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed) {
    // Returning here skips the whole subtree, so children of a hidden node are not drawn whatever
    // their own flag says.
    if (!visible_) return;
    if (transformDirty_) computeNodeToParent();
    const AffineTransform world = toWorld(nodeToParent_, parentToWorld);
    const Color4B displayed = combineDisplayed(parentDisplayed);
    // A leaf goes straight to draw, without the sort check and the two loops.
    if (children_.empty()) {
        draw(renderer, world, displayed);
        return;
    }
    visitChildren(renderer, world, displayed);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& world, const Color4B& displayed) {
    // This is the live list, not a copy, so draw and visit overrides must not add, remove or
    // reorder children of this node.
    const std::vector<Node*>& kids = getChildren();
    std::size_t i = 0;
    // Sorting puts negative z first, so one index serves both loops: with z of -1, 0 and 3 the
    // order is -1, this node, 0, 3.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) kids[i]->visit(renderer, world, displayed);
    draw(renderer, world, displayed);
    for (; i < kids.size(); ++i) kids[i]->visit(renderer, world, displayed);
}

void Node::draw(Renderer&, const AffineTransform&, const Color4B&) {}

}  // namespace engine
