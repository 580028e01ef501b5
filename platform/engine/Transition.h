#pragma once
// Transitions: a scene that shows an outgoing and an incoming scene while it
// runs, then hands over to the incoming one. At the start the incoming scene
// enters and the outgoing one gets exit-transition-started; at the end the
// outgoing one exits and the incoming one gets enter-transition-finished.
// Touches and keys are not delivered while a transition runs.
#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* inScene);
    ~TransitionScene() override;
    TransitionScene* asTransition() override { return this; }

    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Called by the director when the transition becomes the running scene. `out` (may be null)
    // is the scene shown until now; it is cleaned up at the end when `cleanupOut` is set.
    void start(Scene* out, bool cleanupOut);
    // Runs the end at once (when another scene change cuts the transition short).
    void finishNow();

    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, const Color4B& parentDisplayed) override;
    void cleanup() override;

protected:
    // Places the scenes for progress t (0..1).
    virtual void place(float t) = 0;
    // Puts both scenes back where they stand without a transition.
    virtual void restore();

    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool started_ = false;
    bool finished_ = false;
    bool cleanupOut_ = false;
};

// The incoming scene slides over the outgoing one from one side of the window.
class SlideInTransition : public TransitionScene {
public:
    // The side the incoming scene comes from.
    enum class From { Left, Right, Top, Bottom };
    static SlideInTransition* create(float duration, Scene* inScene, From from);
    bool init(float duration, Scene* inScene, From from);
    From getFrom() const { return from_; }

protected:
    void place(float t) override;

private:
    From from_ = From::Left;
};

}  // namespace engine
