/*
 * Turns window input into engine events and dispatches them at once through the director, keeping
 * a table of the touches that are down. One Touch object serves an id from its begin through its
 * moves to its end or cancel. The table owns one reference to each touch, given back in finish or
 * in the destructor.
 */
#include "engine/GLView.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"

namespace engine {
namespace {
// A function-local static is built on first use, so a factory can be installed even during static
// initialization.
GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
}  // namespace

GLView* GLView::create(const std::string& title) {
    if (factory()) {
        // A factory that returns null falls through to the headless view.
        if (GLView* view = factory()(title)) return view;
    }
    return HeadlessGLView::create(Size(450, 900), title);
}

void GLView::setFactory(Factory f) { factory() = std::move(f); }

GLView::~GLView() {
    for (auto& entry : touches_) entry.second->release();
}

bool GLView::initView(const std::string& title, const Size& frameSize) {
    title_ = title;
    frameSize_ = frameSize;
    return true;
}

void GLView::deliver(EventTouch::EventCode code, Touch* touch) {
    EventTouch event;
    event.setEventCode(code);
    event.setTouches({touch});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchBegin(int id, float x, float y) {
    auto it = touches_.find(id);
    if (it != touches_.end()) {
        // The old touch is cancelled where it last was, not where the new one begins.
        const Vec2 at = it->second->getLocation();
        finish(id, at.x, at.y, EventTouch::EventCode::CANCELLED);
    }
    Touch* touch = Touch::create(id, Vec2(x, y));
    touch->retain();
    touches_[id] = touch;
    // A listener may end this id during delivery, which drops the table's reference; keep holds
    // the touch until deliver returns.
    RefPtr<Touch> keep(touch);
    deliver(EventTouch::EventCode::BEGAN, touch);
}

void GLView::handleTouchMove(int id, float x, float y) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch(it->second);
    touch->moveTo(Vec2(x, y));
    deliver(EventTouch::EventCode::MOVED, touch.get());
}

void GLView::finish(int id, float x, float y, EventTouch::EventCode code) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    Touch* touch = it->second;
    // Erasing before delivery means a listener that ends the same id again finds nothing, so the
    // touch is not finished twice. The table's reference passes to this function and is released
    // last.
    touches_.erase(it);
    touch->moveTo(Vec2(x, y));
    deliver(code, touch);
    touch->release();
}

void GLView::handleTouchEnd(int id, float x, float y) { finish(id, x, y, EventTouch::EventCode::ENDED); }

void GLView::handleTouchCancel(int id, float x, float y) { finish(id, x, y, EventTouch::EventCode::CANCELLED); }

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

HeadlessGLView* HeadlessGLView::create(const Size& frameSize, const std::string& title) {
    return createAutoreleased<HeadlessGLView>(frameSize, title);
}

}  // namespace engine
