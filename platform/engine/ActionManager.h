#pragma once
// Steps the running actions of every node once per frame. A node with actions
// is retained until they are done or removed. Actions may be added and removed
// from inside an action's own step (call-backs).
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target now; it first steps in the next update().
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Action*> actions;  // null: removed during a pass
        bool paused;
        std::size_t index;   // in elements_
        bool dirty = false;  // in dirty_
    };
    Element* find(const Node* target) const;
    void detach(Element& element, std::size_t index);
    // Tidies only the targets that lost actions since the last purge, so that tearing down many
    // targets one by one stays linear in their number.
    void purge();
    void compact();

    std::vector<Element*> elements_;  // in the order targets got their first action; null: gone
    std::size_t holes_ = 0;           // null entries of elements_
    std::unordered_map<const Node*, Element*> byTarget_;
    std::vector<Element*> dirty_;     // lost an action since the last purge
    std::vector<Action*> released_;   // removed during a pass, released after it
    int updating_ = 0;
};

}  // namespace engine
