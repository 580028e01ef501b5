#pragma once
// Delivers touches, keys and custom events to listeners in a fixed order:
// fixed priorities below 0 (ascending), then scene-graph listeners front to
// back (the node drawn last first), then fixed priorities above 0. Listeners
// may be added and removed while an event is being delivered: new ones get
// the next event, removed ones get nothing more.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener gets events while the node is running in the scene given by setSceneRoot().
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is the scene graph's own place; it is moved to 1 with a log line.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A fixed-priority (1) listener of a named event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    // The node's own scene-graph listeners (and those of its descendants when recursive).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasEventListenersForTarget(const Node* node) const;
    // The touches claimed by the node's touch listeners (and its descendants' when recursive) end
    // for them now with a cancel; the finger's later moves and lift go to nobody of theirs.
    void cancelTouchesForTarget(Node* node, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // The scene whose nodes' listeners are live: the director's running scene.
    void setSceneRoot(Node* root) { root_ = root; }
    Node* getSceneRoot() const { return root_; }
    // Everything off (custom events included).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Touches and keys off, custom events still delivered (while a transition runs).
    void setInputBlocked(bool blocked) { inputBlocked_ = blocked; }
    bool isInputBlocked() const { return inputBlocked_; }

private:
    struct Order {
        uint64_t graphVersion = ~uint64_t(0);
        uint64_t listenersVersion = ~uint64_t(0);
        const Node* root = nullptr;
        std::vector<EventListener*> listeners;
    };

    void add(EventListener* listener);
    void remove(EventListener* listener);
    bool live(const EventListener* listener) const;
    // The delivery order of one kind of listener (custom ones by event name), cached until the
    // scene graph or the listeners change.
    const std::vector<EventListener*>& orderFor(EventListener::Type type, const std::string& id);
    void buildOrder(EventListener::Type type, const std::string& id, std::vector<EventListener*>& out);
    void numberSceneGraph(Node* node, int& next);
    // A copy of the order for one delivery, reused between deliveries.
    std::vector<EventListener*>& snapshot(EventListener::Type type, const std::string& id);
    void dispatchTouch(EventTouch* event);
    void dispatchTouchOne(EventTouch* event, Touch* touch, std::vector<EventListener*>& listeners);
    // The fallback listeners of a began that no node's listener took.
    void beginFallback(EventTouch* event, Touch* touch, std::vector<EventListener*>& listeners);
    // A began offered to one listener; true when it claims the touch (kept while it stays registered).
    static bool offerBegan(EventListenerTouchOneByOne* listener, EventTouch* event, Touch* touch);
    void dispatchKeyboard(EventKeyboard* event);
    void dispatchCustom(EventCustom* event);
    void collect(Node* node, bool recursive, std::vector<EventListener*>& out) const;
    void purge();

    std::vector<EventListener*> listeners_;  // every registered listener, retained
    std::unordered_map<int, RefPtr<Touch>> liveTouches_;  // by id, from began to end or cancel
    std::unordered_map<const Node*, int> nodeListenerCount_;
    std::unordered_map<const Node*, int> drawIndex_;  // scratch of buildOrder
    Order touchOrder_, keyboardOrder_;
    std::unordered_map<std::string, Order> customOrders_;
    std::deque<std::vector<EventListener*>> snapshots_;  // one per nesting level; a deque keeps outer ones in place
    uint64_t listenersVersion_ = 0;
    unsigned long nextSerial_ = 1;
    Node* root_ = nullptr;
    int dispatching_ = 0;
    bool needsPurge_ = false;
    bool enabled_ = true;
    bool inputBlocked_ = false;
};

}  // namespace engine
