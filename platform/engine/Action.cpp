#include "engine/Action.h"

#include <algorithm>

namespace engine {
namespace {
// Sums of float frame times must not end an action one frame late.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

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

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float t = 1.f;
    if (duration_ > 0.f && elapsed_ + kTimeEpsilon < duration_) t = std::clamp(elapsed_ / duration_, 0.f, 1.f);
    if (t >= 1.f) done_ = true;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { update(1.f); }

void ActionInstant::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace engine
