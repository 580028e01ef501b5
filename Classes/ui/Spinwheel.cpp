/*
 * Builds a modal layer dimmed by kDim, with a scaled background sprite in the middle of the window
 * and a wheel on top of it that turns without end. Nothing here stops the wheel or times the layer
 * out.
 */
#include "ui/Spinwheel.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "services/TextureManager.h"
#include "shell/ViewSettings.h"

namespace Game {

namespace {
const engine::Color4B kDim(0, 0, 0, 200);
constexpr float kBackgroundScale = 0.7f;
constexpr float kTurnSeconds = 1.f;
}  // namespace

Spinwheel* Spinwheel::create() {
    auto* spinner = createModal<Spinwheel>(kDim);
    if (!spinner) {
        return nullptr;
    }

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = TextureManager::shared()->createSprite(LoadingBackground);
    background->setScale(kBackgroundScale * ViewSettings::getGuiScale());
    background->setPosition(window.width * 0.5f, window.height * 0.5f);
    spinner->addChild(background);

    spinner->wheel = TextureManager::shared()->createSprite(LoadingTop);
    // The wheel is a child of the background, so it is placed in the background's own unscaled
    // space and takes on its scale. Half the content size is therefore the centre at any GUI
    // scale.
    const engine::Size inner = background->getContentSize();
    spinner->wheel->setPosition(inner.width * 0.5f, inner.height * 0.5f);
    spinner->wheel->runAction(engine::RepeatForever::create(engine::RotateBy::create(kTurnSeconds, 360.f)));
    background->addChild(spinner->wheel);
    return spinner;
}

}  // namespace Game
