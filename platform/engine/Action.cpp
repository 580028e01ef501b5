/*
 * Start and stop bookkeeping shared by the actions: starting records the target and resets the run
 * state, stopping clears the target, and an instant action executes once per start.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    done_ = false;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { update(1.f); }

void ActionInstant::update(float) {
    if (done_) return;
    // Set first, so a nested update() cannot execute twice.
    done_ = true;
    execute();
}

}  // namespace engine
