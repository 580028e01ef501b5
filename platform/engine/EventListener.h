#pragma once
// Listeners registered with the event dispatcher. Each is bound either to a
// node (scene-graph priority: live while the node runs) or to a fixed priority.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;
class EventDispatcher;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Custom };
    Type getType() const { return type_; }
    // A disabled listener keeps its place but gets nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    Node* getSceneGraphNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    const std::string& getListenerId() const { return id_; }

protected:
    explicit EventListener(Type type) : type_(type) {}
    void setListenerId(const std::string& id) { id_ = id; }

private:
    friend class EventDispatcher;
    Type type_;
    std::string id_;  // custom events: the event name
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    unsigned long serial_ = 0;  // order of registration
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    bool init() { return true; }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    // Returning true claims the touch: this listener then gets its moves, end or cancel.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A swallowing listener that claims a touch hides it from the listeners after it.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    // A fallback listener hears a touch's began after every other listener, and only when no
    // node's listener claimed it and nothing stopped it: the touches no part of the screen took.
    // Claims by fixed-priority listeners (watchers of all input) do not count.
    void setFallback(bool fallback) { fallback_ = fallback; }
    bool claims(int touchId) const;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool fallback_ = false;
    std::vector<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    bool init() { return true; }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);
    EventListenerCustom() : EventListener(Type::Custom) {}
    std::function<void(EventCustom*)> onEvent;
};

}  // namespace engine
