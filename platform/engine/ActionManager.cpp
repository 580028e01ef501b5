/*
 * Keeps one Element per target, found through byTarget_ and stepped in elements_ order. Removal
 * goes through detach(), which only nulls the slot, so loops over the same lists keep their
 * indices; purge() later closes the gaps, deletes empty Elements and gives up the target's
 * reference. While update() runs, updating_ turns purge() into a no-op, which is what lets an
 * action's step add or remove actions, even its own.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

// The first action of a target creates its Element and retains the node. For a known target the
// paused argument replaces the current flag, so adding one action can pause or resume the others
// too.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        element = new Element{target, {}, paused, elements_.size()};
        target->retain();
        elements_.push_back(element);
        byTarget_.emplace(target, element);
    }
    element->paused = paused;
    // Adding an action that is already listed changes only the paused flag; it is neither retained
    // twice nor restarted.
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) return;
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

// The slot is nulled before stop() runs, so calls made from stop() no longer find the action.
// During a pass its reference moves to released_, because the action's own step may still be on
// the call stack.
void ActionManager::detach(Element& element, std::size_t index) {
    Action* action = element.actions[index];
    element.actions[index] = nullptr;
    if (!element.dirty) {
        element.dirty = true;
        dirty_.push_back(&element);
    }
    action->stop();
    if (updating_) {
        released_.push_back(action);
    } else {
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Element* element : elements_) {
        if (!element) continue;
        auto it = std::find(element->actions.begin(), element->actions.end(), action);
        if (it == element->actions.end()) continue;
        detach(*element, std::size_t(it - element->actions.begin()));
        break;
    }
    purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Stops at the first match in the order of adding; further actions with the same tag keep
    // running.
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            detach(*element, i);
            break;
        }
    }
    purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i)
        if (element->actions[i]) detach(*element, i);
    purge();
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < elements_.size(); ++e) {
        Element* element = elements_[e];
        if (!element) continue;
        for (std::size_t i = 0; i < element->actions.size(); ++i)
            if (element->actions[i]) detach(*element, i);
    }
    purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions)
        if (action && action->getTag() == tag) return action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return std::size_t(std::count_if(element->actions.begin(), element->actions.end(),
                                     [](const Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    // A counter rather than a flag, so that a nested update() does not let purge() run before the
    // outer pass has ended.
    ++updating_;
    const std::size_t count = elements_.size();  // targets that get actions meanwhile start next frame
    for (std::size_t e = 0; e < count; ++e) {
        Element* element = elements_[e];
        if (!element || element->paused) continue;
        // Taken before the loop, so an action added by a step waits for the next frame. The list
        // may grow meanwhile but never shrinks during a pass.
        const std::size_t actions = element->actions.size();
        for (std::size_t i = 0; i < actions; ++i) {
            Action* action = element->actions[i];
            if (!action) continue;
            // The step may have removed this action (or all of them) already; removed ones live until purge().
            if (action->stepDone(dt) && element->actions[i] == action) detach(*element, i);
            // A step that pauses its own target also holds back the target's remaining actions in
            // this frame.
            if (element->paused) break;
        }
    }
    --updating_;
    purge();
}

void ActionManager::purge() {
    // Only a detach leaves holes, empty targets or actions to release: most frames have none.
    if (updating_ || dirty_.empty()) return;
    // Both work lists are swapped into locals, since the releases below can call back into this
    // manager and fill or purge the members again.
    std::vector<Element*> dirty;
    dirty.swap(dirty_);
    std::vector<Node*> unused;
    for (Element* element : dirty) {
        element->dirty = false;
        auto& list = element->actions;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        if (!list.empty()) continue;
        byTarget_.erase(element->target);
        elements_[element->index] = nullptr;
        ++holes_;
        unused.push_back(element->target);
        delete element;
    }
    // Closed up once holes are half of it: each removal pays a constant share.
    if (holes_ * 2 > elements_.size()) compact();
    std::vector<Action*> released;
    released.swap(released_);
    for (Action* action : released) action->release();
    // Last: releasing a target may destroy it, and its destructor asks this manager again.
    for (Node* target : unused) target->release();
}

// Closes gaps in place and keeps the stepping order. With 10 entries, 5 holes are left alone and 6
// bring purge() here. Each index must be rewritten, because purge() uses it to null the right
// entry.
void ActionManager::compact() {
    std::size_t kept = 0;
    for (Element* element : elements_) {
        if (!element) continue;
        element->index = kept;
        elements_[kept++] = element;
    }
    elements_.resize(kept);
    holes_ = 0;
}

}  // namespace engine
