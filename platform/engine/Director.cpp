/*
 * Turns scene requests into one pending change and carries it out on a later frame. The stack
 * calls edit stack_ at once, but what is shown moves only when mainLoop() finds next_ set and
 * calls setNextScene(), which exits the old scene and enters the new one, or hands the old one to
 * a transition. The stack, running_ and next_ each hold their own reference, so a scene survives
 * until the last of them lets go. Ending takes another road: purgeScenes() exits and cleans up
 * what is left.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Trace.h"
#include "engine/Transition.h"
#include "engine/TypeName.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during exit still reach their scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(new Scheduler()), actionManager_(new ActionManager()), eventDispatcher_(new EventDispatcher()) {
    // Actions run as a scheduler update, so a paused or stopped loop halts them without any check
    // in the action manager.
    scheduler_->scheduleUpdate([this](float dt) { actionManager_->update(dt); }, actionManager_,
                               Scheduler::PRIORITY_SYSTEM, false);
}

// --- scene stack --------------------------------------------------------------------

void Director::setNext(Scene* scene, bool cleanupRunning) {
    // Retaining before releasing keeps the scene alive when it is the one already pending.
    if (scene) scene->retain();
    if (next_) next_->release();
    next_ = scene;
    cleanupRunning_ = cleanupRunning;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_ || !stack_.empty()) {
        log("Director: runWithScene with a scene running; pushing instead");
        pushScene(scene);
        return;
    }
    // An earlier end() would otherwise make mainLoop() purge the new scene on its first frame.
    endRequested_ = false;
    scene->retain();
    stack_.push_back(scene);
    setNext(scene, false);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    stack_.push_back(scene);
    setNext(scene, false);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    // The new scene is retained first because it may be the very one on top, whose last reference
    // the release could drop.
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    setNext(scene, true);
}

void Director::popScene() { popScene(nullptr); }

void Director::popScene(Scene* transition) {
    if (stack_.empty()) return;
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        end();
        return;
    }
    // The transition goes into next_ only; the stack already has the revealed scene on top, which
    // is why replaceInStack() may later find nothing to swap.
    setNext(transition ? transition : stack_.back(), true);
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    while (stack_.size() > 1) {
        stack_.back()->release();
        stack_.pop_back();
    }
    setNext(stack_.back(), true);
}

Scene* Director::getPreviousScene() const { return stack_.size() < 2 ? nullptr : stack_[stack_.size() - 2]; }

bool Director::isInTransition() const {
    TransitionScene* t = running_ ? running_->asTransition() : nullptr;
    // A finished transition stays in running_ until the next frame swaps in its scene, so being a
    // transition is not enough.
    return t && !t->isFinished();
}

void Director::replaceInStack(Scene* from, Scene* to) {
    for (Scene*& s : stack_) {
        if (s != from) continue;
        to->retain();
        s->release();
        s = to;
    }
}

void Director::finishTransition(TransitionScene* transition) {
    if (transition != running_ || next_) return;  // another change is already pending
    Scene* in = transition->getInScene();
    replaceInStack(transition, in);
    // No cleanup here: the transition was given the outgoing scene and the cleanup flag at its
    // start, and sceneLeft_ still remembers that a scene went.
    setNext(in, false);
}

void Director::setNextScene() {
    // Needs next_ set. The local reference takes over from next_, which is emptied before any
    // callback so that a scene change asked for in onExit() or onEnter() is queued for the next
    // frame.
    RefPtr<Scene> next(next_);
    next_->release();
    next_ = nullptr;
    const bool cleanup = cleanupRunning_;
    cleanupRunning_ = false;
    sceneLeft_ = sceneLeft_ || cleanup;

    RefPtr<Scene> previous(running_);
    TransitionScene* previousTransition = previous ? previous->asTransition() : nullptr;
    TransitionScene* nextTransition = next->asTransition();
    Scene* outgoing = previous.get();  // the scene on screen until now
    bool nextAlreadyEntered = false;

    if (previousTransition) {
        // Cut short, or already done: its incoming scene is the one on screen now.
        previousTransition->finishNow();
        replaceInStack(previousTransition, previousTransition->getInScene());
        outgoing = previousTransition->getInScene();
        previousTransition->onExitTransitionDidStart();
        previousTransition->onExit();
        previousTransition->cleanup();
        // At a normal end the next scene is the transition's own incoming one, so it is neither
        // exited nor entered again. If another scene cut the transition short, the incoming one is
        // the scene to exit below.
        nextAlreadyEntered = outgoing == next.get();
        if (nextAlreadyEntered) outgoing = nullptr;
    }
    if (outgoing && !nextTransition) {
        outgoing->onExitTransitionDidStart();
        outgoing->onExit();
        if (cleanup) outgoing->cleanup();
    }

    if (running_) running_->release();
    running_ = next.get();
    running_->retain();
    eventDispatcher_->setSceneRoot(running_);

    if (nextTransition) {
        // The transition takes charge of the outgoing scene, which was not exited above, and is
        // told whether it should be cleaned up.
        nextTransition->start(outgoing, cleanup);
    } else if (!nextAlreadyEntered) {
        running_->onEnter();
        running_->onEnterTransitionDidFinish();
    }
    if (Trace::enabled() && !nextTransition) {
        // The screen is the child after the camera.
        const auto& kids = running_->getChildren();
        const std::string screen = kids.size() > 1 ? typeNameOf(*kids[1]) : typeNameOf(*running_);
        Trace::emit("scene", "{\"screen\":" + Trace::quote(screen) + ",\"depth\":" + std::to_string(stack_.size()) + "}");
    }
}

void Director::purgeScenes() {
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    if (running_) {
        RefPtr<Scene> running(running_);
        running_->release();
        running_ = nullptr;
        eventDispatcher_->setSceneRoot(nullptr);
        if (TransitionScene* t = running->asTransition()) {
            t->finishNow();
            if (t->getInScene()->isRunning()) {
                t->getInScene()->onExitTransitionDidStart();
                t->getInScene()->onExit();
            }
            t->getInScene()->cleanup();
        }
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        // A running scene that is also on the stack gets a second cleanup() in the loop below, so
        // cleanup() has to bear repeating.
        running->cleanup();
    }
    // Scenes below the top are not running; they still get their cleanup.
    std::vector<Scene*> stack;
    stack.swap(stack_);
    for (Scene* s : stack) {
        s->cleanup();
        s->release();
    }
    eventDispatcher_->setInputBlocked(false);
}

// --- the loop -------------------------------------------------------------------------

void Director::end() { endRequested_ = true; }

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() { animating_ = true; }

void Director::mainLoop(float dt) {
    if (endRequested_) {
        if (running_ || !stack_.empty()) purgeScenes();
        AutoreleasePool::current().clear();
        return;
    }
    if (!animating_) {
        // Nothing ticks, but work handed over from other threads (which may restart the loop) runs.
        scheduler_->runMainThreadWork();
        return;
    }
    deltaTime_ = dt;
    // Comes before the update, so unless paused a new scene gets its first tick and its first
    // drawing in this same frame.
    if (next_) setNextScene();
    if (!paused_) {
        scheduler_->update(dt);
    } else {
        scheduler_->runMainThreadWork();
    }
    // An end() asked for during the update takes effect now, so the dying scenes are not drawn
    // once more.
    if (endRequested_) {
        purgeScenes();
    } else {
        draw();
    }
    AutoreleasePool::current().clear();
    // A finished transition still holds the scene it covered until the next frame replaces it.
    if (sceneLeft_ && !endRequested_ && !next_ && running_ && !running_->asTransition()) {
        // With a transition that starts in frame 10 and finishes in frame 40, frame 41 puts the
        // incoming scene in running_ and the hook runs at the end of that frame.
        sceneLeft_ = false;
        if (sceneLeftHook_) sceneLeftHook_();
    }
    ++frames_;
}

void Director::draw() {
    if (renderer_) drawWith(*renderer_);
}

void Director::drawWith(Renderer& renderer) {
    renderer.beginFrame(getWinSize(), clearColor_);
    if (running_) running_->visit(renderer, AffineTransform::IDENTITY, Color4B::WHITE);
    renderer.endFrame();
}

Size Director::getWinSize() const { return view_ ? view_->getFrameSize() : Size::ZERO; }

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

void Director::reset() {
    // Scenes go first, while the scheduler, actions and listeners their exit code may use are
    // still in place.
    purgeScenes();
    endRequested_ = false;
    paused_ = false;
    animating_ = true;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60.0;
    deltaTime_ = 0.f;
    frames_ = 0;
    sceneLeft_ = false;
    sceneLeftHook_ = nullptr;
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.f);
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    AutoreleasePool::current().clear();
}

}  // namespace engine
