#pragma once
// The director: the scene stack, the frame (scene change, scheduler, drawing,
// autorelease drain) and the engine services every node uses. Scene changes
// asked for during a frame take effect at the start of the next one.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TransitionScene;

class Director {
public:
    static Director* getInstance();

    // --- scene stack ----------------------------------------------------------------
    void runWithScene(Scene* scene);
    // The running scene stays below the new one, neither exited for good nor cleaned up.
    void pushScene(Scene* scene);
    // The top scene is replaced and cleaned up.
    void replaceScene(Scene* scene);
    // Removes the top scene (cleaned up); the one below runs again. Popping the last scene ends
    // the director.
    void popScene();
    // Removes the top scene and runs `transition`, which normally slides in the previous scene
    // (getPreviousScene()); popping the last scene ends the director.
    void popScene(Scene* transition);
    // Pops everything above the bottom scene.
    void popToRootScene();
    // The scene shown now (a transition while one runs).
    Scene* getRunningScene() const { return running_; }
    // The scene directly below the top of the stack; null with fewer than two scenes.
    Scene* getPreviousScene() const;
    const std::vector<Scene*>& getSceneStack() const { return stack_; }
    std::size_t getSceneCount() const { return stack_.size(); }
    bool isInTransition() const;

    // --- the loop -----------------------------------------------------------------------
    // One frame of dt seconds: apply a pending scene change, update the scheduler unless
    // paused, draw, drain the autorelease pool. While the loop is stopped only work
    // handed over from other threads runs; while paused, that work runs instead of the update.
    void mainLoop(float dt);
    // Ends at the start of the next frame: every scene exits and is cleaned up.
    void end();
    bool hasEnded() const { return endRequested_; }
    // Paused: no scheduler updates (so no actions); drawing goes on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stopped: nothing ticks and nothing is drawn.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    float getDeltaTime() const { return deltaTime_; }
    uint64_t getTotalFrames() const { return frames_; }

    // --- window and drawing ---------------------------------------------------------------
    // The window size in points (zero without a view).
    Size getWinSize() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    GLView* getOpenGLView() const { return view_; }
    void setOpenGLView(GLView* view);
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    // Draws the running scene as it stands with `renderer` (no frame runs): screenshots of a
    // run that does not draw every frame.
    void drawWith(Renderer& renderer);

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Drops every scene, schedule, action and listener and returns to the first state (the
    // view and renderer stay). For test fixtures and a host that restarts.
    void reset();

    // Runs at the end of the frame in which a popped or replaced scene has gone (its transition
    // over, the autorelease pool drained): where caches let go of what only that scene used.
    // reset() clears it.
    void setSceneLeftHook(std::function<void()> hook) { sceneLeftHook_ = std::move(hook); }

    // Called by a transition when it has run its course: its incoming scene takes its place.
    void finishTransition(TransitionScene* transition);

private:
    Director();
    void setNextScene();
    void setNext(Scene* scene, bool cleanupRunning);
    void replaceInStack(Scene* from, Scene* to);
    void purgeScenes();
    void draw();

    std::vector<Scene*> stack_;  // retained
    Scene* running_ = nullptr;   // retained
    Scene* next_ = nullptr;      // retained
    bool cleanupRunning_ = false;
    bool sceneLeft_ = false;  // a scene was popped or replaced; the hook runs once no transition is on
    std::function<void()> sceneLeftHook_;
    bool endRequested_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    float deltaTime_ = 0.f;
    uint64_t frames_ = 0;
    Color4B clearColor_ = Color4B::BLACK;

    GLView* view_ = nullptr;  // retained
    Renderer* renderer_ = nullptr;
    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;
};

}  // namespace engine
