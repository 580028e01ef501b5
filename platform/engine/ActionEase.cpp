/*
 * Bends the progress of an inner interval action. The wrapper does the timekeeping, and its
 * update() hands the curved value straight to the inner update(), so the inner elapsed time and
 * done flag take no part. Start and stop are forwarded, because the inner action needs the target
 * itself.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

bool ActionEase::init(ActionInterval* inner) {
    if (!inner) return false;
    inner_ = inner;
    inner_->retain();
    // The inner duration is copied once; changing it later does not reach the wrapper.
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

// The curves are exact at both ends so an eased action lands on its end value.
EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) {
    return createAutoreleased<EaseExponentialIn>(inner);
}

float EaseExponentialIn::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return std::pow(2.f, 10.f * (t - 1.f));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseExponentialOut>(inner);
}

float EaseExponentialOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    // At t = 0.5 this is 1 - 2^-5, about 0.969.
    return 1.f - std::pow(2.f, -10.f * t);
}

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* inner) {
    return createAutoreleased<EaseExponentialInOut>(inner);
}

float EaseExponentialInOut::ease(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    if (t < 0.5f) return 0.5f * std::pow(2.f, 10.f * (2.f * t - 1.f));
    // Both halves give 0.5 at t = 0.5; at t = 0.75 this is about 0.984.
    return 0.5f * (2.f - std::pow(2.f, -10.f * (2.f * t - 1.f)));
}

}  // namespace engine
