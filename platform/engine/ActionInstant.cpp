/*
 * One-shot effects on the target, plus a free callback; the base class makes sure execute() runs
 * once per start, and the ones that touch a node do nothing without a target.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createAutoreleased<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}

void CallFunc::execute() {
    // Calling an empty std::function would throw.
    if (!callback_) return;
    RefPtr<CallFunc> keep(this);  // the callback may stop the action that holds this one
    // The copy stays intact even if init() assigns callback_ during the call.
    auto callback = callback_;
    callback();
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

}  // namespace engine
