/*
 * Moves between scenes with timed slides through the director, and finds the screen node inside
 * the running scene. A pop checks for a pending change itself, while a push does not, so its
 * caller has to check first, as BaseLayer does.
 */
#include "shell/ScreenFlow.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/SkeletonLoading.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

void pushScreen(engine::Scene* scene, SlideFrom from) {
    engine::Director::getInstance()->pushScene(engine::SlideInTransition::create(kScreenSlideSeconds, scene, from));
}

bool popScreen(SlideFrom from) {
    if (screenChangePending()) {
        engine::log("ScreenFlow: a pop while another scene change is pending; ignored");
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* previous = director->getPreviousScene();
    // With no previous scene there is nothing to slide in, so the pop gets a null transition.
    director->popScene(previous ? engine::SlideInTransition::create(kScreenSlideSeconds, previous, from) : nullptr);
    return true;
}

bool screenChangePending() {
    // The top of the stack is what runs once the change is applied; a pop's slide runs outside it.
    engine::Director* director = engine::Director::getInstance();
    const std::vector<engine::Scene*>& stack = director->getSceneStack();
    // After a push over A, the new top differs from the running A until the director switches, so
    // this is true; an empty stack gives false.
    return !stack.empty() && stack.back() != director->getRunningScene();
}

engine::Node* overlayOver(engine::Node* screen) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        // The first match in child order wins, even if several overlays are present.
        if (child != scene->getDefaultCamera() && child != screen) return child;
    }
    return nullptr;
}

engine::Node* screenOf(const engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() < 2) return nullptr;
    // The screen is taken by position, as the second child, so adding another node ahead of it
    // would return the wrong one.
    return scene->getChildren()[1];
}

engine::Node* screenOnTop() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // During a slide the running scene is the transition, so the search moves to the scene coming
    // in.
    if (engine::TransitionScene* slide = scene ? scene->asTransition() : nullptr) scene = slide->getInScene();
    return screenOf(scene);
}

void placeScreenLayer(engine::Node* screen) {
    // An origin of 40 puts the layer at -40.
    screen->setPositionY(-ViewSettings::getOriginY());
}

skeleton::SkeletonNode* addScreenBackground(engine::Node* screen, const std::string& skin) {
    skeleton::SkeletonNode* background = createNamedSkeleton("bg", ViewSettings::getGuiScale());
    screen->addChild(background, 0);
    background->setSkin(skin);
    return background;
}

}  // namespace Game
