#pragma once
// Layers: window-sized nodes placed by their bottom-left corner, with an
// optional one-by-one touch listener and key listener that call the virtual
// handlers below; LayerColor fills its content with one colour.
#include "engine/Event.h"
#include "engine/Node.h"

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    // Registers (or drops) a scene-graph touch listener calling onTouch*().
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowTouches_; }
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Registers (or drops) a scene-graph key listener calling onKey*().
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyListener_ != nullptr; }
    virtual void onKeyPressed(EventKeyboard::KeyCode code, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode code, Event* event);

    void cleanup() override;

protected:
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    EventListenerKeyboard* keyListener_ = nullptr;
    bool swallowTouches_ = false;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override { return initWithColor(Color4B(0, 0, 0, 0)); }
    // Window-sized.
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float w) { setContentSize(Size(w, contentSize_.height)); }
    void changeHeight(float h) { setContentSize(Size(contentSize_.width, h)); }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const Color4B& displayed) override;
};

}  // namespace engine
