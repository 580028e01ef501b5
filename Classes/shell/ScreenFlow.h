#pragma once
// What every full-screen screen does alike: its create/createScene pair, the
// 0.5 s slide-in when it opens another screen or closes, its place below the
// origin offset and its background (the header and back button: ui/ScreenHeader.h).
#include <string>
#include <new>
#include <utility>

#include "engine/Scene.h"
#include "engine/Transition.h"

namespace skeleton {
class SkeletonNode;
}

namespace Game {

constexpr float kScreenSlideSeconds = 0.5f;

using SlideFrom = engine::SlideInTransition::From;

// Constructs the screen, hands it to the autorelease pool and initialises it with `args`; as
// with every screen the initialisation's result is not looked at.
template <class Screen, class... Args>
Screen* createScreen(Args&&... args) {
    Screen* screen = new (std::nothrow) Screen();
    if (!screen) {
        return nullptr;
    }
    screen->autorelease();
    screen->init(std::forward<Args>(args)...);
    return screen;
}

// A new scene whose only child is Screen::create(args...).
template <class Screen, class... Args>
engine::Scene* createScreenScene(Args&&... args) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Screen::create(std::forward<Args>(args)...));
    return scene;
}

// Pushes `scene` sliding in from `from`.
void pushScreen(engine::Scene* scene, SlideFrom from);
// Pops the running screen while the one beneath slides in from `from`; popping the last
// scene ends the director. Refused (false) while another change waits for the next frame: a
// second pop would take the screen beneath with it.
bool popScreen(SlideFrom from);

// A push, pop or replace asked for and not yet applied (it is, at the start of the next frame),
// or a pop still sliding.
bool screenChangePending();
// The screen layer of a scene: its child after the camera; null without one.
engine::Node* screenOf(const engine::Scene* scene);
// The screen layer of the scene on top: the scene's child after its camera. A screen still
// sliding in counts as on top already. Null without one.
engine::Node* screenOnTop();
// The first node of the running scene other than its camera and `screen`: a window laid over it.
engine::Node* overlayOver(engine::Node* screen);
// Whether the screen on top is a `Screen`.
template <class Screen>
bool isOnTop() {
    return dynamic_cast<Screen*>(screenOnTop()) != nullptr;
}

// Places a screen layer at (getOriginX(), -getOriginY()), so the design canvas's middle is the
// window's and the free space of the window is shared equally on both sides.
void placeScreenLayer(engine::Node* screen);
// Adds a window-sized overlay to a screen layer, placed so that it covers the window itself whatever
// offset the view rule gives the screen.
void addOnWindow(engine::Node* parent, engine::Node* overlay, int z);
// The common background skeleton "animations/bg" at GUI scale, z-order 0, showing `skin`.
skeleton::SkeletonNode* addScreenBackground(engine::Node* screen, const std::string& skin);

}  // namespace Game
