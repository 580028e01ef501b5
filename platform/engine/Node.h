#pragma once
// The scene-graph node: children, transforms, colour and opacity, lifecycle,
// drawing, and its schedules, actions and event listeners, which run only
// while the node is running (between enter and exit).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- children -------------------------------------------------------------
    // Children are kept in local z-order, then in order of insertion.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Sorted by z-order, then insertion.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int localZOrder);

    // --- identity -------------------------------------------------------------
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getLocalZOrder() const { return localZOrder_; }
    virtual void setLocalZOrder(int z);

    // --- geometry -------------------------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Anchor in fractions of the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // When set the position names the bottom-left corner (layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Only meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- colour ---------------------------------------------------------------
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Own colour and opacity combined with those of ancestors that cascade.
    Color3B getDisplayedColor() const;
    uint8_t getDisplayedOpacity() const;

    // --- lifecycle ------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops this node's actions, timers and event listeners, recursively; called when a node is
    // removed with cleanup.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Holds or releases this node's schedules, actions and listeners (enter and exit do this).
    virtual void pause();
    virtual void resume();

    // --- schedules ----------------------------------------------------------------
    // update(dt) every frame, at the given priority (lower runs first).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // A keyed timer: first after `delay`, then every `interval` seconds, `repeat` more times.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Every `interval` seconds without end (0: every frame).
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key) { schedule(std::move(callback), 0.f, key); }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions --------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- engine services (the director's) ----------------------------------------------
    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    // Changes with every structural change of any node graph (add, remove, reorder).
    static uint64_t graphVersion() { return graphVersion_; }

    // --- drawing --------------------------------------------------------------
    // Draws children with negative z, then this node, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed);
    // parentDisplayed carries the cascaded colour and opacity of the parent.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed);

protected:
    // The node-to-parent transform, brought up to date in place: the frame's walk reads it
    // without a copy or a call when nothing changed.
    const AffineTransform& nodeToParent() const {
        if (transformDirty_) updateNodeToParent();
        return nodeToParent_;
    }
    void updateNodeToParent() const;
    // updateNodeToParent's body, inlined into the frame walk.
    void computeNodeToParent() const;
    // The part of visit() for a node with children: those below zero, this node, the rest.
    void visitChildren(Renderer& renderer, const AffineTransform& world, const Color4B& displayed);
    void sortChildrenIfNeeded() const;
    // Displayed colour of this node given its parent's displayed colour.
    Color4B combineDisplayed(const Color4B& parentDisplayed) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;
    int localZOrder_ = 0;
    uint32_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    mutable AffineTransform nodeToParent_;
    // The rotation last used and its matrix columns (cos, -sin), (sin, cos): moving or scaling a
    // node leaves them valid.
    mutable float cachedRotation_ = 0.f;
    mutable float turnColumns_[4] = {1.f, 0.f, 0.f, 1.f};

    Color3B color_;
    uint8_t opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    bool running_ = false;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    static uint64_t graphVersion_;

private:
    // Runs `hook` on each of `kids` that is still a child of this node when its turn comes
    // (defined in Node.cpp, its only user).
    template <class Hook>
    void eachKept(std::vector<Node*> kids, Hook hook);
};

}  // namespace engine
