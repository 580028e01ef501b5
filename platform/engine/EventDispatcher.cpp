/*
 * Keeps registered listeners in one list and delivers touch, keyboard and custom events in a set
 * order: negative priorities, then scene-graph listeners from front to back, then positive
 * priorities. dispatchEvent() picks the route, snapshot() copies the cached order for it, and a
 * listener is tested with live() just before its callback. Callbacks may add or remove listeners,
 * pause nodes or dispatch again: removal only marks a listener, and purge() drops it once
 * dispatching_ is back to zero. Touches also carry state, since only listeners that claimed a
 * touch's beginning get its moves and its end.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

EventDispatcher::~EventDispatcher() {
    for (EventListener* l : listeners_) {
        l->registered_ = false;
        l->release();
    }
}

// --- registration -----------------------------------------------------------------

void EventDispatcher::add(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    listener->serial_ = nextSerial_++;
    // Claims are touch ids, and ids are reused: one left from an earlier registration would match
    // an unrelated new touch.
    if (auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(listener)) touch->claimed_.clear();
    listeners_.push_back(listener);
    ++listenersVersion_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        log("EventDispatcher: listener is registered already");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener on a node that is not running waits until resumeEventListenersForTarget() clears
    // the flag.
    listener->paused_ = !node->isRunning();
    ++nodeListenerCount_[node];
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener is registered already");
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 belongs to the scene graph, using 1");
        fixedPriority = 1;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->paused_ = false;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Only unregisters: the list entry and its reference stay until purge(), so loops over listeners_
// or a snapshot can go on while a callback removes listeners. The registered_ test keeps a second
// call from lowering the node count twice.
void EventDispatcher::remove(EventListener* listener) {
    if (!listener->registered_) return;
    listener->registered_ = false;
    if (listener->node_) {
        auto it = nodeListenerCount_.find(listener->node_);
        // Erased at zero, because other methods take the mere presence of an entry to mean that
        // the node has listeners.
        if (it != nodeListenerCount_.end() && --it->second <= 0) nodeListenerCount_.erase(it);
        listener->node_ = nullptr;
    }
    needsPurge_ = true;
    ++listenersVersion_;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    remove(listener);
    purge();
}

void EventDispatcher::collect(Node* node, bool recursive, std::vector<EventListener*>& out) const {
    if (nodeListenerCount_.count(node)) {
        for (EventListener* l : listeners_)
            if (l->registered_ && l->node_ == node) out.push_back(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) collect(child, true, out);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> found;
    collect(node, recursive, found);
    for (EventListener* l : found) remove(l);
    purge();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (EventListener* l : listeners_)
        if (l->registered_ && l->type_ == EventListener::Type::Custom && l->id_ == eventName) remove(l);
    purge();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : listeners_) remove(l);
    purge();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> found;
    collect(node, recursive, found);
    // No version is bumped: live() reads the flag at delivery, so a pause takes effect even for
    // the event being dispatched now, and no order needs rebuilding.
    for (EventListener* l : found) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> found;
    collect(node, recursive, found);
    for (EventListener* l : found) l->paused_ = false;
}

// Sends a cancel to listeners under the node that hold a claim, without asking live(), enabled_ or
// inputBlocked_. Claimants elsewhere keep the touch, and liveTouches_ still lists it.
void EventDispatcher::cancelTouchesForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> found;
    collect(node, recursive, found);
    // Counts as a dispatch so that purge() cannot release the listeners in found while callbacks
    // run.
    ++dispatching_;
    for (EventListener* base : found) {
        if (base->type_ != EventListener::Type::TouchOneByOne) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        RefPtr<EventListener> keep(l);
        std::vector<int> claimed;
        // Claims are taken away before the callbacks, so later moves and the end of these touches
        // pass the listener by, and a nested cancel finds nothing to repeat.
        claimed.swap(l->claimed_);
        for (int id : claimed) {
            auto live = liveTouches_.find(id);
            if (live == liveTouches_.end() || !l->onTouchCancelled) continue;
            RefPtr<Touch> touch(live->second);
            EventTouch event;
            event.setEventCode(EventTouch::EventCode::CANCELLED);
            event.setTouches({touch.get()});
            event.setCurrentTarget(l->node_);
            l->onTouchCancelled(touch.get(), &event);
        }
    }
    --dispatching_;
    purge();
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const { return nodeListenerCount_.count(node) > 0; }

void EventDispatcher::purge() {
    if (dispatching_ || !needsPurge_) return;
    needsPurge_ = false;
    std::vector<EventListener*> gone;
    auto keep = std::stable_partition(listeners_.begin(), listeners_.end(),
                                      [](const EventListener* l) { return l->registered_; });
    gone.assign(keep, listeners_.end());
    listeners_.erase(keep, listeners_.end());
    // Orders may still name them; they are rebuilt before the next delivery.
    touchOrder_.listeners.clear();
    keyboardOrder_.listeners.clear();
    customOrders_.clear();
    // A version the counter does not reach in practice, which forces orderFor() to rebuild the
    // emptied orders.
    touchOrder_.listenersVersion = keyboardOrder_.listenersVersion = ~uint64_t(0);
    // Released last: destroying a listener can run code that calls back in here, and by now the
    // lists are consistent.
    for (EventListener* l : gone) l->release();
}

// --- order --------------------------------------------------------------------------

bool EventDispatcher::live(const EventListener* l) const {
    // Asked before each delivery and not while ordering, since an earlier callback of the same
    // event may have removed, disabled or paused this listener or taken its node off the scene.
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    return !l->node_ || l->node_->isRunning();
}

void EventDispatcher::numberSceneGraph(Node* node, int& next) {
    // Draw order: children below zero, the node, then the other children.
    const std::vector<Node*>& kids = node->getChildren();
    // Relies on children being sorted by local z order. For a node with one child at z -1 and one
    // at z 0, all with listeners, the numbers are 0 for the lower child, 1 for the node and 2 for
    // the upper child; buildOrder() then asks them in the reverse order.
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberSceneGraph(kids[i], next);
    if (nodeListenerCount_.count(node)) drawIndex_[node] = next++;
    for (; i < kids.size(); ++i) numberSceneGraph(kids[i], next);
}

void EventDispatcher::buildOrder(EventListener::Type type, const std::string& id, std::vector<EventListener*>& out) {
    out.clear();
    drawIndex_.clear();
    int next = 0;
    if (root_ && !nodeListenerCount_.empty()) numberSceneGraph(root_, next);
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (!l->registered_ || l->type_ != type) continue;
        if (type == EventListener::Type::Custom && l->id_ != id) continue;
        if (l->node_) {
            if (drawIndex_.count(l->node_)) graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) { return a->fixedPriority_ < b->fixedPriority_; };
    // Equal priorities keep their registration order. Priorities 5, -2 and 1 plus one node
    // listener come out as -2, node, 1, 5.
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // Highest number first, so what is drawn last, on top, is asked first; at() finds its node
    // because graph holds only numbered ones.
    std::stable_sort(graph.begin(), graph.end(), [this](const EventListener* a, const EventListener* b) {
        return drawIndex_.at(a->node_) > drawIndex_.at(b->node_);
    });
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), after.begin(), after.end());
}

const std::vector<EventListener*>& EventDispatcher::orderFor(EventListener::Type type, const std::string& id) {
    Order& order = type == EventListener::Type::TouchOneByOne ? touchOrder_
                   : type == EventListener::Type::Keyboard   ? keyboardOrder_
                                                             : customOrders_[id];
    const uint64_t graph = Node::graphVersion();
    if (order.graphVersion != graph || order.listenersVersion != listenersVersion_ || order.root != root_) {
        buildOrder(type, id, order.listeners);
        order.graphVersion = graph;
        order.listenersVersion = listenersVersion_;
        order.root = root_;
    }
    return order.listeners;
}

// Copies the order because a callback may cause a nested dispatch that rebuilds the cached one.
// Each nesting depth has its own buffer: an outer event uses index 0, an event sent from its
// callback index 1. Callers hold the returned reference across callbacks, so growing snapshots_
// must leave existing buffers where they are.
std::vector<EventListener*>& EventDispatcher::snapshot(EventListener::Type type, const std::string& id) {
    const std::size_t level = std::size_t(dispatching_);
    if (snapshots_.size() <= level) snapshots_.resize(level + 1);
    const std::vector<EventListener*>& order = orderFor(type, id);
    snapshots_[level].assign(order.begin(), order.end());
    return snapshots_[level];
}

// --- delivery -----------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    event->resetPropagation();
    switch (event->getType()) {
        case Event::Type::Touch:
            // Blocking holds back touches and keys but not custom events. An end lost this way
            // leaves its claim behind until the same id begins again.
            if (!inputBlocked_) dispatchTouch(static_cast<EventTouch*>(event));
            break;
        case Event::Type::Keyboard:
            if (!inputBlocked_) dispatchKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::Custom:
            dispatchCustom(static_cast<EventCustom*>(event));
            break;
    }
    event->setCurrentTarget(nullptr);
    purge();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    // The event lives on this stack frame, so a listener must not keep the pointer.
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    // The order is taken once per event; every touch of it walks the same copy.
    std::vector<EventListener*>& listeners = snapshot(EventListener::Type::TouchOneByOne, std::string());
    ++dispatching_;
    for (Touch* touch : event->getTouches()) {
        if (!touch) continue;
        RefPtr<Touch> keep(touch);
        // Stopping one touch of a multi-touch event must not hide the next one.
        event->resetPropagation();
        dispatchTouchOne(event, touch, listeners);
    }
    --dispatching_;
}

void EventDispatcher::dispatchTouchOne(EventTouch* event, Touch* touch, std::vector<EventListener*>& listeners) {
    const int id = touch->getId();
    const EventTouch::EventCode code = event->getEventCode();
    auto unclaim = [id](EventListenerTouchOneByOne* l) {
        l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), id), l->claimed_.end());
    };
    if (code == EventTouch::EventCode::BEGAN) {
        // A touch id starts afresh: claims left by a lost end (a blocked frame) are dropped.
        for (EventListener* l : listeners) unclaim(static_cast<EventListenerTouchOneByOne*>(l));
        liveTouches_[id] = RefPtr<Touch>(touch);
    } else if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Gone before the callbacks, so a cancelTouchesForTarget() made from one of them does not
        // cancel a touch that is already ending.
        liveTouches_.erase(id);
    }
    bool taken = false;
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!live(l)) continue;
        // Fallback listeners are offered a beginning only in beginFallback(), yet get moves and
        // ends here like other claimants.
        if (l->fallback_ && code == EventTouch::EventCode::BEGAN) continue;
        RefPtr<EventListener> keep(l);
        event->setCurrentTarget(l->node_);
        bool claimed = false;
        switch (code) {
            case EventTouch::EventCode::BEGAN:
                claimed = offerBegan(l, event, touch);
                // A fixed-priority listener that claims without swallowing does not count, so
                // fallbacks still get their chance.
                if (claimed && l->node_) taken = true;
                break;
            case EventTouch::EventCode::MOVED:
                if (!l->claims(id)) continue;
                claimed = true;
                if (l->onTouchMoved) l->onTouchMoved(touch, event);
                break;
            case EventTouch::EventCode::ENDED:
            case EventTouch::EventCode::CANCELLED:
                if (!l->claims(id)) continue;
                claimed = true;
                unclaim(l);
                if (code == EventTouch::EventCode::ENDED) {
                    if (l->onTouchEnded) l->onTouchEnded(touch, event);
                } else if (l->onTouchCancelled) {
                    l->onTouchCancelled(touch, event);
                }
                break;
        }
        // Swallowing ends the walk only for a claimant. With two overlapping nodes, if the front
        // one claims and swallows, the one behind is not offered the touch.
        if ((claimed && l->swallow_) || event->isStopped()) {
            taken = true;
            break;
        }
    }
    if (code == EventTouch::EventCode::BEGAN && !taken) beginFallback(event, touch, listeners);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Claimants that were paused, or sat behind a swallowing one, were not reached above and
        // must still give up the id.
        for (EventListener* l : listeners) unclaim(static_cast<EventListenerTouchOneByOne*>(l));
    }
}

void EventDispatcher::beginFallback(EventTouch* event, Touch* touch, std::vector<EventListener*>& listeners) {
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(base);
        if (!l->fallback_ || !live(l)) continue;
        RefPtr<EventListener> keep(l);
        event->setCurrentTarget(l->node_);
        const bool claimed = offerBegan(l, event, touch);
        if ((claimed && l->swallow_) || event->isStopped()) break;
    }
}

bool EventDispatcher::offerBegan(EventListenerTouchOneByOne* l, EventTouch* event, Touch* touch) {
    const bool claimed = l->onTouchBegan && l->onTouchBegan(touch, event);
    // A listener that removed itself in its callback records no claim, but true is still returned,
    // so the caller treats the touch as claimed.
    if (claimed && l->registered_) l->claimed_.push_back(touch->getId());
    return claimed;
}

void EventDispatcher::dispatchKeyboard(EventKeyboard* event) {
    std::vector<EventListener*>& listeners = snapshot(EventListener::Type::Keyboard, std::string());
    ++dispatching_;
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerKeyboard*>(base);
        // Keys have no claims: live listeners are called in turn until one stops the event.
        if (!live(l)) continue;
        RefPtr<EventListener> keep(l);
        event->setCurrentTarget(l->node_);
        auto& callback = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (callback) callback(event->getKeyCode(), event);
        if (event->isStopped()) break;
    }
    --dispatching_;
}

void EventDispatcher::dispatchCustom(EventCustom* event) {
    std::vector<EventListener*>& listeners = snapshot(EventListener::Type::Custom, event->getEventName());
    ++dispatching_;
    for (EventListener* base : listeners) {
        auto* l = static_cast<EventListenerCustom*>(base);
        if (!live(l)) continue;
        // The reference keeps the listener, and the callback object running inside it, alive until
        // this step is over.
        RefPtr<EventListener> keep(l);
        event->setCurrentTarget(l->node_);
        if (l->onEvent) l->onEvent(event);
        if (event->isStopped()) break;
    }
    --dispatching_;
}

}  // namespace engine
