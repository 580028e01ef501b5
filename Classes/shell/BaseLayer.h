#pragma once
// The common base of every full-screen screen: the device's back key, released
// while the screen is in the running scene, calls backAction().
#include "engine/Event.h"
#include "engine/Layer.h"

namespace Game {

class BaseLayer : public engine::Layer {
public:
    // Initialises the layer and, when that succeeds, listens for released keys.
    bool init() override;
    // Called on the release of the back key; screens override it (most with their close()).
    virtual void backAction() {}

    void onKeyboardReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event);
};

}  // namespace Game
