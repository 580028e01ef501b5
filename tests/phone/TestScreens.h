#pragma once
// Scenes the screen tests stand on: a bare screen on the base lifecycle, and the contact list.
#include "engine/Scene.h"
#include "phone/ContactsListScene.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"

namespace phonetest {

class PlainScreen : public Game::BaseLayer {
public:
    static PlainScreen* create() { return Game::createScreen<PlainScreen>(); }
};

inline engine::Scene* plainScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(PlainScreen::create());
    return scene;
}

inline engine::Scene* contactsScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Game::ContactsListScene::create());
    return scene;
}

}  // namespace phonetest
