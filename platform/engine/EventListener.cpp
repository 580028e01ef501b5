/*
 * Builds each kind of listener as an autoreleased object and tells whether a one-by-one listener
 * holds a given touch. A custom listener has only a default constructor, so its name and callback
 * reach it through init.
 */
#include "engine/EventListener.h"

#include <algorithm>

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::claims(int touchId) const {
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    // The dispatcher is a friend and can match a custom event to its listeners by this id.
    setListenerId(eventName);
    onEvent = std::move(callback);
    return true;
}

}  // namespace engine
