/*
 * Gives a node optional touch and key input and, in its coloured variant, a filled rectangle. A
 * non-null listener pointer is itself the enabled flag: switching on creates, retains and
 * registers a listener that forwards events to the layer's virtual handlers, and switching off,
 * cleanup() or destruction gives that reference back. The coloured variant stores its colour as
 * the node's colour and opacity, and draw() receives the colour to show as a parameter.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Renderer.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::~Layer() {
    // The node's destructor unregisters them.
    if (touchListener_) touchListener_->release();
    if (keyListener_) keyListener_->release();
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this check, enabling twice would register a second listener and leak the first, and
    // disabling twice would dereference null.
    if (enabled == isTouchEnabled()) return;
    if (!enabled) {
        eventDispatcher_->removeEventListener(touchListener_);
        // The layer's own reference keeps the listener alive through the removal, so it is
        // released only afterwards.
        touchListener_->release();
        touchListener_ = nullptr;
        return;
    }
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->retain();
    touchListener_->setSwallowTouches(swallowTouches_);
    // The lambdas hold a plain pointer to the layer, so the listener must be unregistered before
    // the layer goes away.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

void Layer::setSwallowsTouches(bool swallow) {
    // Remembered even while touch is off; setTouchEnabled() passes it to the next listener.
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch*, Event*) { return false; }
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == isKeyboardEnabled()) return;
    if (!enabled) {
        eventDispatcher_->removeEventListener(keyListener_);
        keyListener_->release();
        keyListener_ = nullptr;
        return;
    }
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->retain();
    keyListener_->onKeyPressed = [this](EventKeyboard::KeyCode c, Event* e) { onKeyPressed(c, e); };
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode c, Event* e) { onKeyReleased(c, e); };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(keyListener_, this);
}

void Layer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}
void Layer::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// Touch and keys stay off after this until they are enabled again.
void Layer::cleanup() {
    // Cleanup drops the node's listeners; the flags follow.
    if (touchListener_) {
        touchListener_->release();
        touchListener_ = nullptr;
    }
    if (keyListener_) {
        keyListener_->release();
        keyListener_ = nullptr;
    }
    Node::cleanup();
}

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new (std::nothrow) LayerColor();
    // Only an initialised layer is autoreleased; a failed one is deleted directly, and deleting
    // null does nothing.
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call is needed: the virtual init() of this class leads back here and would
    // recurse without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Replaces the window size that Layer::init() has just set.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) {
    if (displayed.a == 0 || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(corners[i]);
        quad[i] = Vertex{p.x, p.y, 0.f, 0.f, displayed};
    }
    // A colour with alpha 255 hides what is behind it and needs no blending; 254 and below do.
    renderer.drawQuad(nullptr, displayed.a == 255 ? BlendMode::Opaque : BlendMode::Alpha, quad);
}

}  // namespace engine
