/*
 * Turns progress into changes of a node, either directly (move, scale, rotate, fade) or by driving
 * child actions. Property actions read the node's value when they start and compute each frame
 * from it, so rounding errors do not add up. Sequence, spawn and repeat turn progress back into
 * seconds and call update() on their children; only the endless repeat steps its child, because it
 * needs the child's elapsed time. A callback inside a child may stop the composition around it,
 * hence the temporary self references and the repeated checks of the target.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

// --- move -------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Derived from start_ alone, so a position set by other code during the run is overwritten.
    if (target_) target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The base class has just read start_, so update(1) lands on end_. Each start recomputes the
    // delta from where the node is then.
    delta_ = end_ - start_;
}

// --- scale ------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // endX_/endY_ hold the factors here.
    deltaX_ = startX_ * endX_ - startX_;
    // Replaces the deltas the base class computed by taking the factors for end scales. With a
    // start scale of 2 and a factor of 1.5 the delta is 1 and the run ends at 3.
    deltaY_ = startY_ * endY_ - startY_;
}

// --- rotate -----------------------------------------------------------------------

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    RotateTo* action = createAutoreleased<RotateTo>(duration, degrees);
    // The inherited init() put the angle into delta_, which startWithTarget() overwrites; the goal
    // has to be kept here.
    if (action) action->end_ = degrees;
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // fmod leaves diff between -360 and 360, so one correction brings it within half a turn. From
    // 350 to 10 the difference -340 becomes 20, and the node ends at 370, not at 10.
    float diff = std::fmod(end_ - start_, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    delta_ = diff;
}

// --- fade -------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = float(start_) + (float(end_) - float(start_)) * t;
    // Overshooting progress can leave 0..255, and the cast alone would wrap it round. Halfway from
    // 255 to 0 the value 127.5 rounds to 128.
    target_->setOpacity(uint8_t(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = createAutoreleased<FadeIn>(duration, uint8_t(255));
    return action;
}

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t(0)); }

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

// --- sequence ---------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        // The start time is the sum of the durations before it: children of 1, 0 and 2 seconds
        // start at 0, 1 and 1.
        steps_.push_back({a, total});
        total += a->getDuration();
    }
    // At least one step must exist, since advanceTo() starts steps_[0] unchecked.
    if (steps_.empty()) return false;
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (const Step& step : steps_) step.action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child has started yet; the first one starts in the first update(), not here.
    current_ = -1;
}

void Sequence::stop() {
    // Only the current child can need a stop: advanceTo() stopped the earlier ones and the later
    // ones have not started. An interval child sets its done flag in step(), which is not used
    // here, so the last one is stopped here even after its final update.
    if (current_ >= 0 && current_ < int(steps_.size()) && !steps_[std::size_t(current_)].action->isDone())
        steps_[std::size_t(current_)].action->stop();
    current_ = -1;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = target_;
    if (!target) return;
    // Uses the exact total at the end, free of rounding in the product.
    const float now = t >= 1.f ? duration_ : t * duration_;
    // Most frames stay within the current action; nothing of this sequence is touched after its update.
    if (current_ >= 0 && updateWithin(t, now)) return;
    advanceTo(t, now, target);
}

bool Sequence::updateWithin(float t, float now) {
    const Step& step = steps_[std::size_t(current_)];
    const float d = step.action->getDuration();
    const bool last = current_ == int(steps_.size()) - 1;
    // The end of a child is exclusive: at now == start + d it is left to advanceTo(), which
    // finishes it with update(1). The last child takes whatever remains.
    if (!last && (t >= 1.f || now >= step.start + d)) return false;
    // A child without length gets 1 instead of a division by zero.
    step.action->update(d > 0.f ? std::clamp((now - step.start) / d, 0.f, 1.f) : 1.f);
    return true;
}

void Sequence::advanceTo(float t, float now, Node* target) {
    RefPtr<Sequence> keep(this);  // a child may stop this sequence (stopAllActions from a callback)
    // Each turn finishes the current child and starts the next, so one long frame can pass
    // several. With children of 1, 0 and 2 seconds and now = 1.5, the first two get update(1) and
    // the third 0.25. updateWithin() accepts the last child in any case, which ends the loop and
    // keeps current_ in range.
    for (;;) {
        if (current_ < 0) {
            current_ = 0;
            steps_[0].action->startWithTarget(target);
        }
        if (updateWithin(t, now)) return;
        FiniteTimeAction* a = steps_[std::size_t(current_)].action;
        a->update(1.f);
        a->stop();
        // The test of current_ also catches a stop followed by a new start on the same target.
        if (target_ != target || current_ < 0) return;  // stopped from inside the child
        ++current_;
        steps_[std::size_t(current_)].action->startWithTarget(target);
    }
}

// --- spawn ------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0.f;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    // One flag per stored action, at the same index.
    finished_.assign(actions_.size(), false);
    if (actions_.empty()) return false;
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        finished_[i] = false;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    // Finished children were already stopped in update().
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    // A child's callback may drop the last reference to this spawn. If it stops the spawn, target_
    // becomes null and the loop ends.
    RefPtr<Spawn> keep(this);
    const float now = t >= 1.f ? duration_ : t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* a = actions_[i];
        const float d = a->getDuration();
        if (t >= 1.f || now >= d) {
            // Marked before the update, so a stop() from inside the child leaves this child to the
            // line below and it is stopped once. With children of 1 and 3 seconds and now = 1.5,
            // the first finishes here and the second gets 0.5.
            finished_[i] = true;
            a->update(1.f);
            a->stop();
        } else {
            a->update(now / d);
        }
    }
}

// --- repeat -----------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    // Zero repetitions are refused, since startWithTarget() starts the inner action at once.
    if (!action || times == 0) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    return initWithDuration(action->getDuration() * float(times));
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run the inner action is already stopped and was not started again.
    if (count_ < times_) inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = target_;
    if (!target) return;
    RefPtr<Repeat> keep(this);
    const float d = inner_->getDuration();
    const float now = t >= 1.f ? duration_ : t * duration_;
    // Ends every run that lies wholly before now: with d = 1, five times and now = 2.5, two runs
    // finish, the third starts and gets 0.5 below. At t >= 1 all remaining runs finish, whatever
    // the rounding.
    while (count_ < times_ && (t >= 1.f || d <= 0.f || now >= float(count_ + 1) * d)) {
        inner_->update(1.f);
        inner_->stop();
        // Stopped from inside the child, so the inner action must not start again.
        if (target_ != target) return;
        if (++count_ < times_) inner_->startWithTarget(target);
        if (d <= 0.f && t < 1.f) return;  // zero-length actions: one run per frame
    }
    // d is positive here: with zero length the loop has either returned or used up all runs.
    if (count_ < times_) inner_->update(std::clamp((now - float(count_) * d) / d, 0.f, 1.f));
}

// --- repeat forever ---------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    // Members are read after this call, so the owner must keep this action alive during a step;
    // the action manager does so by delaying releases.
    inner_->step(dt);
    // The target check keeps a repeat that was stopped during the step from starting again.
    if (inner_->isDone() && target_ == target) restart(target);
}

bool RepeatForever::stepDone(float dt) {
    step(dt);
    return false;
}

void RepeatForever::restart(Node* target) {
    const float d = inner_->getDuration();
    // Read before the restart, which resets the elapsed time.
    float leftover = inner_->getElapsed() - d;
    // Whole runs that fit into the leftover are skipped: with d = 1 and 3.25 elapsed, 2.25 shrinks
    // to 0.25.
    if (d > 0.f && leftover > d) leftover = std::fmod(leftover, d);
    inner_->stop();
    inner_->startWithTarget(target);
    // A run that ended within kTimeEpsilon of its duration may leave a slightly negative rest,
    // which is dropped.
    if (leftover > 0.f && d > 0.f) inner_->step(leftover);
}

}  // namespace engine
