/*
 * Moves an inner container behind a fixed window and decides where it goes each frame. A touch
 * arrives either directly or from a child widget through interceptTouchEvent(), and both ways lead
 * to press(), drag() and release(). While the finger is down, drag() moves the container and
 * records samples; release() turns these into a velocity, and update() then glides or springs
 * until the container rests. Dragging, gliding and springing exclude one another. init() must have
 * created inner_ before children are added or the container is moved.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Renderer.h"
#include "engine/Touch.h"

namespace engine {
namespace {
constexpr int64_t kVelocityWindowMs = 100;  // moves older than this do not count for the release speed
constexpr float kMinFrameSeconds = 1.f / 60.f;
// Speed falls by exp(-dt / 0.4), to about 37 percent after 0.4 s; from 1000 points per second a
// free glide lasts about 1.8 s.
constexpr float kInertiaSeconds = 0.4f;     // time constant of the glide's slow-down
constexpr float kOverscrollBrake = 20.f;    // per second, past an edge
constexpr float kStopSpeed = 10.f;          // points per second
constexpr float kSpringRate = 10.f;         // per second, back to the edge
constexpr float kSpringSnap = 0.5f;         // points
}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

ScrollView::ScrollView() { anchorPoint_ = Vec2::ZERO; }

bool ScrollView::init() {
    inner_ = Node::create();
    if (!inner_) return false;
    // Calls the base version, because the view's own addChild() would put the container into
    // itself.
    Node::addChild(inner_, 0);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// --- children and layout --------------------------------------------------------------

void ScrollView::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }

void ScrollView::addChild(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
    layoutDirty_ = true;
}

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    inner_->addChild(child, localZOrder, tag);
    layoutDirty_ = true;
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    inner_->addChild(child, localZOrder, name);
    layoutDirty_ = true;
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
        layoutDirty_ = true;
    } else {
        Widget::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
    layoutDirty_ = true;
}

void ScrollView::setLayoutType(LayoutType type) {
    layoutType_ = type;
    layoutDirty_ = true;
}

void ScrollView::forceDoLayout() {
    layOutChildren(*inner_, layoutType_);
    layoutDirty_ = false;
}

// --- sizes and positions -----------------------------------------------------------------

float ScrollView::topGap() const {
    // Zero when the container's top meets the view's, negative when it lies above: a view 100 high
    // with a container 300 high at y 0 gives -200.
    return contentSize_.height - (inner_->getPositionY() + inner_->getContentSize().height);
}

void ScrollView::fitInner(const Size& size, float gap) {
    const Size fitted(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    inner_->setContentSize(fitted);
    // y is the container's bottom edge, so keeping the top in place means moving the origin down:
    // with view height 100, gap -50 and a container grown from 300 to 400, y goes from -150 to
    // -250.
    moveInner(clampToBounds(Vec2(inner_->getPositionX(), contentSize_.height - gap - fitted.height)));
    layoutDirty_ = true;
}

void ScrollView::setContentSize(const Size& size) {
    if (!inner_) {
        Widget::setContentSize(size);
        return;
    }
    // Must be read before the base call changes the height it is measured from.
    const float gap = topGap();
    Widget::setContentSize(size);
    fitInner(inner_->getContentSize(), gap);
}

void ScrollView::setInnerContainerSize(const Size& size) { fitInner(size, topGap()); }

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { moveInner(position); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

Vec2 ScrollView::minPosition() const {
    const Size inner = inner_->getContentSize();
    // View 100 and container 300 give -200. A container smaller than the view gives 0, which keeps
    // the lower bound passed to std::clamp from exceeding the upper.
    return {std::min(0.f, contentSize_.width - inner.width), std::min(0.f, contentSize_.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    const Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.f), std::clamp(p.y, lo.y, 0.f)};
}

Vec2 ScrollView::along(const Vec2& v) const {
    switch (direction_) {
        case Direction::VERTICAL: return {0.f, v.y};
        case Direction::HORIZONTAL: return {v.x, 0.f};
        case Direction::BOTH: return v;
        case Direction::NONE: break;
    }
    return Vec2::ZERO;
}

void ScrollView::moveInner(const Vec2& p) { inner_->setPosition(p); }

void ScrollView::jumpToTop() {
    stopAutoScroll();
    moveInner(Vec2(inner_->getPositionX(), minPosition().y));
}

void ScrollView::jumpToBottom() {
    stopAutoScroll();
    moveInner(Vec2(inner_->getPositionX(), 0.f));
}

void ScrollView::jumpToLeft() {
    stopAutoScroll();
    moveInner(Vec2(0.f, inner_->getPositionY()));
}

void ScrollView::jumpToRight() {
    stopAutoScroll();
    moveInner(Vec2(minPosition().x, inner_->getPositionY()));
}

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    const float f = std::clamp(percent, 0.f, 100.f) / 100.f;
    // Vertical positions run from the minimum up to 0 as the percentage grows: with a minimum of
    // -200, 0 gives -200, 25 gives -150 and 100 gives 0.
    moveInner(Vec2(inner_->getPositionX(), minPosition().y * (1.f - f)));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    const float f = std::clamp(percent, 0.f, 100.f) / 100.f;
    moveInner(Vec2(minPosition().x * f, inner_->getPositionY()));
}

void ScrollView::stopAutoScroll() {
    autoScrolling_ = springing_ = false;
    velocity_ = Vec2::ZERO;
}

// --- dragging ------------------------------------------------------------------------------

void ScrollView::press(const Touch* touch) {
    touchId_ = touch->getId();
    dragging_ = true;
    stopAutoScroll();
    samples_.clear();
}

void ScrollView::drag(const Touch* touch) {
    const Vec2 delta = along(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
    const Vec2 from = inner_->getPosition();
    Vec2 to = from + delta;
    const Vec2 inside = clampToBounds(to);
    // Past an edge the container follows at half speed with bounce, not at all without.
    if (to.x != inside.x) to.x = bounce_ ? from.x + delta.x * 0.5f : inside.x;
    // Moving from -4 by 10 would reach 6, past the limit 0: bounce halves the whole step and ends
    // at 1, without bounce it stops at 0.
    if (to.y != inside.y) to.y = bounce_ ? from.y + delta.y * 0.5f : inside.y;
    moveInner(to);
    const int64_t now = Clock::nowMillis();
    // The sample holds the distance really moved, so pushing against an edge without bounce builds
    // up no speed.
    samples_.push_back({now, to - from});
    while (!samples_.empty() && now - samples_.front().millis > kVelocityWindowMs) samples_.pop_front();
}

void ScrollView::release() {
    dragging_ = false;
    touchId_ = -1;
    viaChild_ = takenOver_ = false;
    const int64_t now = Clock::nowMillis();
    Vec2 moved;
    int64_t first = now;
    for (const Sample& s : samples_) {
        // Filtered again here because drag() drops old samples only when the finger moves: a
        // finger that rests for more than 100 ms before lifting gives no glide.
        if (now - s.millis > kVelocityWindowMs) continue;
        moved += s.delta;
        first = std::min(first, s.millis);
    }
    samples_.clear();
    const float seconds = std::max(kMinFrameSeconds, float(now - first) / 1000.f);
    // Three moves of 10 points, the first of them 60 ms ago, give 30 / 0.06 = 500 points per
    // second.
    velocity_ = moved / seconds;
    autoScrolling_ = inertia_ && velocity_.length() > kStopSpeed;
    if (!autoScrolling_) velocity_ = Vec2::ZERO;
    // Also restarts a spring-back that press() had stopped, even when the touch was only a tap.
    springing_ = !autoScrolling_ && clampToBounds(inner_->getPosition()) != inner_->getPosition();
}

void ScrollView::update(float dt) {
    if (dragging_ || dt <= 0.f) return;
    Vec2 p = inner_->getPosition();
    if (autoScrolling_) {
        p += velocity_ * dt;
        const Vec2 inside = clampToBounds(p);
        if (p != inside) {
            if (bounce_) {
                // Exponential factors slow the glide alike at any frame rate; at 60 frames per
                // second this brake alone leaves about 72 percent of the speed per frame.
                velocity_ = velocity_ * std::exp(-kOverscrollBrake * dt);
            } else {
                // Only the blocked axis stops, so a diagonal glide goes on along the edge.
                if (p.x != inside.x) velocity_.x = 0.f;
                if (p.y != inside.y) velocity_.y = 0.f;
                p = inside;
            }
        }
        velocity_ = velocity_ * std::exp(-dt / kInertiaSeconds);
        moveInner(p);
        if (velocity_.length() < kStopSpeed) {
            autoScrolling_ = false;
            velocity_ = Vec2::ZERO;
            springing_ = clampToBounds(p) != p;
        }
    } else if (springing_) {
        const Vec2 target = clampToBounds(p);
        Vec2 next = p + (target - p) * (1.f - std::exp(-kSpringRate * dt));
        // Each step covers a share of what is left, about 15 percent at 60 frames per second, and
        // would approach the edge without end; the snap finishes it.
        if ((target - next).length() < kSpringSnap) {
            next = target;
            springing_ = false;
        }
        moveInner(next);
    }
}

// --- touches ---------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // Already followed through a child widget that does not swallow.
    if (viaChild_ && touch->getId() == touchId_) return false;
    if (!Widget::onTouchBegan(touch, event)) return false;
    press(touch);
    viaChild_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    // Moves of a touch followed through a child come in by interceptTouchEvent(); dragging here
    // too would count them twice.
    if (!viaChild_ && touch->getId() == touchId_) drag(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    if (!viaChild_ && touch->getId() == touchId_) release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    if (!viaChild_ && touch->getId() == touchId_) release();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!isEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            press(touch);
            viaChild_ = true;
            takenOver_ = false;
            break;
        case TouchEventType::MOVED:
            if (!viaChild_ || touch->getId() != touchId_) return;
            // Measured from where the touch started, and must exceed the limit. The first drag()
            // then applies just the latest step, so the container does not leap by the whole
            // distance.
            if (!takenOver_ && touch->getLocation().distance(touch->getStartLocation()) > kTakeOverDistance) {
                takenOver_ = true;
                if (sender) sender->cancelPress();
            }
            if (takenOver_) drag(touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (viaChild_ && touch->getId() == touchId_) release();
            break;
    }
}

// --- drawing -----------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed) {
    if (!visible_) return;
    if (layoutDirty_) forceDoLayout();
    if (!clipping_) {
        Widget::visit(renderer, parentToWorld, parentDisplayed);
        return;
    }
    const AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    renderer.pushClip(toWorld.applyToRect(Rect(Vec2::ZERO, contentSize_)));
    // Gets the parent's transform, not toWorld, which already contains the view's own.
    Widget::visit(renderer, parentToWorld, parentDisplayed);
    renderer.popClip();
}

}  // namespace engine
