/*
 * The wrapper is what gets stepped; a subclass supplies only ease(), and update() passes its
 * result on to the inner action.
 */
#pragma once
// Easing: an interval action whose progress runs through a curve.
#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // Fails on null; otherwise holds a reference to the inner action until the destructor.
    bool init(ActionInterval* inner);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    virtual float ease(float t) const = 0;
    // Must be set by init() before the action starts.
    ActionInterval* inner_ = nullptr;
};

// Starts slowly: 2^(10(t-1)).
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

// Ends slowly: 1 - 2^(-10t).
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

// Slow at both ends: the In curve squeezed into the first half, the Out curve into the second.
class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* inner);

protected:
    float ease(float t) const override;
};

}  // namespace engine
