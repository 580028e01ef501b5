/*
 * Registers a keyboard listener for each screen and turns the release of the back key into a call
 * of the virtual backAction().
 */
#include "shell/BaseLayer.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace Game {

namespace {
constexpr engine::EventKeyboard::KeyCode kBackKey = engine::EventKeyboard::KeyCode::KEY_BACK;
}

// A screen that overrides this must call it too, or its back key goes unheard. On failure no
// listener is registered.
bool BaseLayer::init() {
    const bool initialised = engine::Layer::init();
    if (!initialised) {
        return false;
    }
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode keyCode, engine::Event* event) {
        onKeyboardReleased(keyCode, event);
    };
    // Bound to this layer, so a screen covered by another gets no back key.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return initialised;
}

void BaseLayer::onKeyboardReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*) {
    if (keyCode == kBackKey) {
        backAction();
    }
}

}  // namespace Game
