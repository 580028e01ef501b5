/*
 * Turns the raw touches of one listener into widget events. A touch that passes the checks in
 * onTouchBegan() is claimed; its later phases update the highlight, go to the ancestor widgets
 * through propagate() and last to the app's callbacks through report(). An ancestor may call
 * cancelPress() during that hand-over, and the flag it sets lasts until the next claimed touch.
 * The listener pointer doubles as the touch-enabled flag, so it is reset wherever the listener is
 * dropped.
 */
#include "engine/Widget.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::Widget() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Widget::~Widget() {
    // The node's destructor unregisters it.
    if (listener_) listener_->release();
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Cleared directly, not through setHighlighted(), so the look is refreshed once, straight to
    // disabled.
    if (!enabled) highlighted_ = false;
    refreshLook();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        // Removed from the dispatcher first: our own reference keeps the listener alive until that
        // is done.
        eventDispatcher_->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
        return;
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(swallow_);
    // The handlers hold a plain this, not a reference, and call virtual methods, so subclass
    // overrides run.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshLook();
}

void Widget::refreshLook() {
    // Disabled outranks highlighted.
    if (!enabled_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

bool Widget::contentContains(const Vec2& worldPoint) const {
    return Rect(Vec2::ZERO, contentSize_).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::hitTest(const Vec2& worldPoint) const { return contentContains(worldPoint); }

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (const Node* p = parent_; p; p = p->getParent()) {
        const auto* w = dynamic_cast<const Widget*>(p);
        // Each clipping ancestor has to contain the point, not just the nearest one. The test is
        // contentContains(), because an overridden hitTest() may cover a different area than the
        // clip rectangle.
        if (w && w->isClippingChildren() && !w->contentContains(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

Widget* Widget::getParentWidget() const {
    for (Node* p = parent_; p; p = p->getParent())
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    return nullptr;
}

void Widget::cancelPress() {
    // Keeps later moves from highlighting the widget again and turns the release into CANCELED.
    pressCancelled_ = true;
    setHighlighted(false);
}

void Widget::propagate(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagate_) return;
    if (Widget* parent = getParentWidget()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // The original sender is passed on, so a distant ancestor still learns which widget was
    // touched. An ancestor with propagation off ends the chain here.
    propagate(type, sender, touch);
}

void Widget::report(TouchEventType type) {
    if (touchCallback_) {
        // A copy: the callback may replace itself or remove the widget.
        TouchEventCallback callback = touchCallback_;
        callback(this, type);
    }
    // Looked up after the touch callback has run, so a click callback it just set or replaced is
    // the one called.
    if (type == TouchEventType::ENDED && clickCallback_) {
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = touch->getLocation();
    if (!enabled_ || !isAncestorsVisible() || !hitTest(at) || !isClippingParentContainsPoint(at)) return false;
    // Holds the widget until the method returns, since an ancestor or a callback may remove it.
    RefPtr<Widget> keep(this);
    touchBegan_ = at;
    pressCancelled_ = false;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, this, touch);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    if (!pressCancelled_) setHighlighted(enabled_ && hitTest(touchMoved_));
    propagate(TouchEventType::MOVED, this, touch);
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    // Decided before the ancestors are told, so a cancelPress() during this hand-over no longer
    // changes the result.
    const bool onWidget = enabled_ && !pressCancelled_ && hitTest(touchEnded_) &&
                          isClippingParentContainsPoint(touchEnded_);
    setHighlighted(false);
    propagate(TouchEventType::ENDED, this, touch);
    report(onWidget ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    propagate(TouchEventType::CANCELED, this, touch);
    report(TouchEventType::CANCELED);
}

void Widget::cleanup() {
    // Cleanup drops the node's listeners; the flag follows.
    if (listener_) {
        listener_->release();
        // Without the null the destructor would release the listener a second time.
        listener_ = nullptr;
    }
    Node::cleanup();
}

}  // namespace engine
