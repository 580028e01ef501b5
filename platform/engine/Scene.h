#pragma once
// A scene: the root of what the director shows. Its first child is always its
// camera (a plain node that draws nothing); screens come after it.
#include "engine/Node.h"

namespace engine {

class Camera : public Node {
public:
    static Camera* create();
};

class TransitionScene;

class Scene : public Node {
public:
    static Scene* create();
    // Window-sized, positioned by its bottom-left corner, with its camera.
    bool init() override;
    Camera* getDefaultCamera() const { return camera_; }
    // Non-null when this scene is a transition.
    virtual TransitionScene* asTransition() { return nullptr; }

protected:
    Camera* camera_ = nullptr;
};

}  // namespace engine
