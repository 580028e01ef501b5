#include "engine/Scene.h"

#include <climits>

#include "engine/Director.h"

namespace engine {

Camera* Camera::create() { return createAutoreleased<Camera>(); }

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    camera_ = Camera::create();
    // The lowest z keeps the camera first whatever the screens are added with.
    addChild(camera_, INT_MIN);
    return true;
}

}  // namespace engine
