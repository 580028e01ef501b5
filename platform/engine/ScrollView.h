#pragma once
// A scrolling view: a window of its content size onto an inner container that
// holds the children and moves under the finger along the scroll direction.
// A released drag keeps moving and slows down (inertia); with bounce on the
// container may be pulled past its edges and springs back, otherwise it stops
// at them. What is drawn, and what can be hit, is clipped to the view.
// Touches on child widgets reach the view too: once such a touch has moved
// far enough, the view scrolls and the child's press is cancelled.
#include <deque>

#include "engine/Layout.h"
#include "engine/Widget.h"

namespace engine {

class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    // Distance in window points a touch on a child widget moves before the view takes it over.
    static constexpr float kTakeOverDistance = 10.f;

    static ScrollView* create();
    ScrollView();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    // How the inner container places its children (ABSOLUTE leaves them where they are put).
    void setLayoutType(LayoutType type);
    LayoutType getLayoutType() const { return layoutType_; }
    void forceDoLayout();

    // The container of the children, anchored at its bottom-left corner.
    Node* getInnerContainer() const { return inner_; }
    // Never smaller than the view. The top edge stays where it was on screen.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;
    void setContentSize(const Size& size) override;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 shows the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    // 0 shows the left edge, 100 the right.
    void jumpToPercentHorizontal(float percent);
    // Ends inertia and spring-back where the container is now.
    void stopAutoScroll();
    // Inertia or spring-back under way.
    bool isAutoScrolling() const { return autoScrolling_ || springing_; }
    bool isDragging() const { return dragging_; }

    // Children go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool isClippingChildren() const override { return clipping_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed) override;

private:
    struct Sample {
        int64_t millis;
        Vec2 delta;
    };
    // Lowest and highest container positions that keep the view covered.
    Vec2 minPosition() const;
    Vec2 clampToBounds(const Vec2& p) const;
    Vec2 along(const Vec2& v) const;
    void press(const Touch* touch);
    void drag(const Touch* touch);
    void release();
    void moveInner(const Vec2& p);
    // Resizes the container keeping its top edge `gap` below the view's top.
    void fitInner(const Size& size, float gap);
    float topGap() const;

    Node* inner_ = nullptr;  // a child of the view
    Direction direction_ = Direction::VERTICAL;
    LayoutType layoutType_ = LayoutType::ABSOLUTE;
    bool layoutDirty_ = true;
    bool inertia_ = true;
    bool bounce_ = false;
    bool clipping_ = true;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    bool springing_ = false;
    int touchId_ = -1;           // the touch being followed
    bool viaChild_ = false;      // it began on a child widget
    bool takenOver_ = false;     // that touch now scrolls the view
    Vec2 velocity_;
    std::deque<Sample> samples_;
};

}  // namespace engine
