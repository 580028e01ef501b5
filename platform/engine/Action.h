#pragma once
// Base classes of actions: something that changes a node over time. An action
// runs on one target at a time; the action manager steps it every frame.
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called when the action starts on a node (again, when a repeat restarts it).
    virtual void startWithTarget(Node* target);
    // Called when the action is removed, done or not.
    virtual void stop();
    // One frame of dt seconds.
    virtual void step(float dt) = 0;
    // Progress 0..1 (eased actions may overshoot).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // step(dt), then isDone(): the action manager's call each frame, one virtual call for the two.
    virtual bool stepDone(float dt) {
        step(dt);
        return isDone();
    }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0.f;
};

// Elapsed time accumulates the frame times; the action ends in the frame in which
// elapsed >= duration, with a last update(1).
// step and isDone are final, so actions that hold an interval (repeats) step it inline.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) final {
        if (done_) return;
        elapsed_ += dt;
        float t = 1.f;
        if (duration_ > 0.f && elapsed_ + kTimeEpsilon < duration_) {
            t = elapsed_ / duration_;
            t = t < 0.f ? 0.f : t;  // below 1 here; below 0 only after negative frame times
        }
        if (t >= 1.f) done_ = true;
        update(t);
    }
    bool isDone() const final { return done_; }
    bool stepDone(float dt) final {
        step(dt);
        return done_;
    }
    float getElapsed() const { return elapsed_; }

protected:
    // Sums of float frame times must not end an action one frame late.
    static constexpr float kTimeEpsilon = 1e-5f;
    bool initWithDuration(float duration);
    float elapsed_ = 0.f;
    bool done_ = false;
};

// Happens at once, in the first frame it runs.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override { return done_; }

protected:
    virtual void execute() = 0;
    bool done_ = false;
};

}  // namespace engine
