#include "shell/ScreenFlow.h"

#include "engine/Director.h"
#include "shell/SkeletonLoading.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

void pushScreen(engine::Scene* scene, SlideFrom from) {
    engine::Director::getInstance()->pushScene(engine::SlideInTransition::create(kScreenSlideSeconds, scene, from));
}

void popScreen(SlideFrom from) {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* previous = director->getPreviousScene();
    director->popScene(previous ? engine::SlideInTransition::create(kScreenSlideSeconds, previous, from) : nullptr);
}

void placeScreenLayer(engine::Node* screen) {
    screen->setPositionY(-ViewSettings::getOriginY());
}

skeleton::SkeletonNode* addScreenBackground(engine::Node* screen, const std::string& skin) {
    skeleton::SkeletonNode* background = createNamedSkeleton("bg", ViewSettings::getGuiScale());
    screen->addChild(background, 0);
    background->setSkin(skin);
    return background;
}

}  // namespace Game
