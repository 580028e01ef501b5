/*
 * Runs a timed change between two scenes that are held by reference, not as children. The director
 * calls start, then update advances the time and has the subclass place the scenes until the
 * duration is over. finishNow does the closing steps, either from update or when called from
 * outside, and the started and finished flags let each phase run only once.
 */
#include "engine/Transition.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene) {
        log("TransitionScene: no incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    duration_ = std::max(0.f, duration);
    in_ = inScene;
    in_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::start(Scene* out, bool cleanupOut) {
    if (started_) return;
    started_ = true;
    cleanupOut_ = cleanupOut;
    // A scene replacing itself must not be drawn twice or get exit callbacks as well as enter
    // ones.
    if (out == in_) out = nullptr;
    out_ = out;
    if (out_) out_->retain();
    onEnter();
    onEnterTransitionDidFinish();
    // Placed before it enters, so the incoming scene's onEnter already sees its starting position.
    place(0.f);
    in_->onEnter();
    if (out_) out_->onExitTransitionDidStart();
    scheduleUpdate();
    Director::getInstance()->getEventDispatcher()->setInputBlocked(true);
}

void TransitionScene::update(float dt) {
    if (!started_ || finished_) return;
    elapsed_ += dt;
    // Same end rule as interval actions.
    const bool done = duration_ <= 0.f || elapsed_ + 1e-5f >= duration_;
    if (!done) {
        // With a duration of 2 and 0.5 elapsed, t is 0.25. The end never goes through place(1);
        // restore sets the final positions.
        place(std::clamp(elapsed_ / duration_, 0.f, 1.f));
        return;
    }
    finishNow();
    Director::getInstance()->finishTransition(this);
}

void TransitionScene::finishNow() {
    if (!started_ || finished_) return;
    // Set before the callbacks, so a nested call returns at once.
    finished_ = true;
    unscheduleUpdate();
    restore();
    // The scene callbacks below may drop the last outside reference to this transition.
    RefPtr<TransitionScene> keep(this);
    if (out_) {
        out_->onExit();
        if (cleanupOut_) out_->cleanup();
    }
    in_->onEnterTransitionDidFinish();
    Director::getInstance()->getEventDispatcher()->setInputBlocked(false);
}

void TransitionScene::restore() {
    in_->setPosition(Vec2::ZERO);
    if (out_) out_->setPosition(Vec2::ZERO);
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld,
                            const Color4B& parentDisplayed) {
    if (finished_) {
        in_->visit(renderer, parentToWorld, parentDisplayed);
        return;
    }
    // Drawn first, so that the incoming scene covers it.
    if (out_) out_->visit(renderer, parentToWorld, parentDisplayed);
    in_->visit(renderer, parentToWorld, parentDisplayed);
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // The scenes are not children: they are cleaned up by whoever ends their life.
}

SlideInTransition* SlideInTransition::create(float duration, Scene* inScene, From from) {
    return createAutoreleased<SlideInTransition>(duration, inScene, from);
}

bool SlideInTransition::init(float duration, Scene* inScene, From from) {
    from_ = from;
    return initWithDuration(duration, inScene);
}

void SlideInTransition::place(float t) {
    const Size win = Director::getInstance()->getWinSize();
    // Share of the way still to go: From::Right with a window 800 wide and t = 0.25 puts the scene
    // at x = 600.
    const float left = 1.f - t;
    static const struct {
        From from;
        float dx, dy;
    } kStarts[] = {{From::Left, -1, 0}, {From::Right, 1, 0}, {From::Top, 0, 1}, {From::Bottom, 0, -1}};
    for (const auto& s : kStarts)
        if (s.from == from_) in_->setPosition(Vec2(s.dx * win.width * left, s.dy * win.height * left));
}

}  // namespace engine
