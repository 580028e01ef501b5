#pragma once
// Full-screen overlays that take every touch, so nothing underneath reacts
// while they are shown; their own children (buttons) still get touches first.
#include <new>

#include "engine/Layer.h"

namespace Game {

class ModalLayer : public engine::LayerColor {
public:
    static ModalLayer* create(const engine::Color4B& color);
    // The colour layer, then touches one by one, swallowed.
    bool initWithColor(const engine::Color4B& color) override;
    // Claims every touch that reaches it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
};

// A new overlay of class Overlay on a backdrop of `color`, handed to the autorelease pool;
// null when its initialisation fails.
template <class Overlay>
Overlay* createModal(const engine::Color4B& color) {
    auto* overlay = new (std::nothrow) Overlay();
    if (!overlay || !overlay->initWithColor(color)) {
        delete overlay;
        return nullptr;
    }
    overlay->autorelease();
    return overlay;
}

// The grown-up windows: a modal layer with an opening and a closing animation.
class BaseWindow : public ModalLayer {
public:
    static BaseWindow* create(const engine::Color4B& color);
    // Grows from 0.7 to full size while the backdrop fades in.
    void appear();
    // Stops taking touches at once and is gone 0.2 s later; calling it again restarts the 0.2 s.
    void dissapear();
};

}  // namespace Game
