#pragma once
// The base of the UI widgets: a node that can take touches through its own
// one-by-one listener and reports them as widget touch events (began, moved,
// ended on the widget, cancelled when released elsewhere), with an enabled
// flag, a highlighted (pressed) state, a hit test and a layout parameter.
// A widget inside another widget (a button in a scroll view) also hands its
// touch phases to that ancestor, which may take the touch over.
#include <functional>

#include "engine/Event.h"
#include "engine/LayoutParameter.h"
#include "engine/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where widget images come from: files resolved through the file search paths.
    enum class TextureResType { LOCAL };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    Widget();
    ~Widget() override;

    // A disabled widget claims no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Registers (or drops) the widget's touch listener. Off for a plain widget.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return listener_ != nullptr; }
    // On by default: a touch the widget claims reaches no listener behind it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    // On by default: touch phases are handed to the nearest ancestor widget too.
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }
    // Pressed look; set while a claimed touch lies on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchEventCallback callback) { touchCallback_ = std::move(callback); }
    // Called after ENDED, for a release on the widget.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Whether a window point lies on the widget: by default its content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when a clipping ancestor (a scroll view) hides the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;
    // The content rectangle test, whatever hitTest() is overridden to.
    bool contentContains(const Vec2& worldPoint) const;
    // Whether the widget clips what it draws (and what can be hit) to its content rectangle.
    virtual bool isClippingChildren() const { return false; }

    void setLayoutParameter(LayoutParameter* parameter) { layoutParameter_ = parameter; }
    LayoutParameter* getLayoutParameter() const { return layoutParameter_.get(); }

    // Drops the current press: the highlight goes and the release reports CANCELED. An ancestor
    // calls it when it takes the touch over (a scroll view starting to scroll).
    void cancelPress();
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // What the widget's listener calls.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant widget's touch phase; by default passed on to the next ancestor widget.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void cleanup() override;

protected:
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The nearest ancestor that is a widget, or null.
    Widget* getParentWidget() const;

private:
    void propagate(TouchEventType type, Widget* sender, Touch* touch);
    void report(TouchEventType type);
    void refreshLook();

    EventListenerTouchOneByOne* listener_ = nullptr;
    TouchEventCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<LayoutParameter> layoutParameter_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    bool enabled_ = true;
    bool swallow_ = true;
    bool propagate_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
};

}  // namespace engine
