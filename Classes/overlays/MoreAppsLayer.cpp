#include "overlays/MoreAppsLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Sprite.h"
#include "overlays/MoreAppsButton.h"
#include "overlays/ShareTexts.h"
#include "services/TextureManager.h"
#include "shell/ViewSettings.h"
#include "ui/IconButton.h"

namespace Game {

namespace {

const engine::Color4B kBackdrop(24, 55, 101, 255);

struct AppPlace {
    MoreAppsButtonType type;
    float sideX;  // times dx from the centre
    float sideY;  // times dy from the centre
};
const AppPlace kPlaces[] = {
    {MoreApp1, -1.f, -1.f},
    {MoreApp2, -1.f, 1.f},
    {MoreApp3, 1.f, -1.f},
    {MoreApp4, 1.f, 1.f},
};

// Measured by the first window of the process and kept, as the layout was first laid.
bool offsetsKnown = false;
float offsetX = 0.f;
float offsetY = 0.f;

}  // namespace

MoreAppsLayer* MoreAppsLayer::create(bool exitMode) {
    auto* layer = createModal<MoreAppsLayer>(kBackdrop);
    if (layer) layer->init(exitMode);
    return layer;
}

bool MoreAppsLayer::init(bool exitModeOn) {
    exitMode = exitModeOn;
    const float g = ViewSettings::getGuiScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    engine::Sprite* background = TextureManager::shared()->createSprite(MoreAppsBackground);
    background->setPosition(window.width * 0.5f, window.height * 0.5f);
    background->setScale(g);
    addChild(background);
    // The layer stays on the window: moved up by the origin offset, as once laid out, its close
    // button left a cut screen and the home screen showed below the opaque backdrop.

    IconButton* closeButton = IconButton::create(IconButtonType::Close, [this](IconButton*, bool) { close(); });
    closeButton->setScale(g * 1.2f);
    closeButton->setAnchorPoint(engine::Vec2(1.f, 1.f));
    // At the backdrop's top-right corner, which is the window's own unless the window is wider or
    // taller than the canvas.
    const engine::Point corner = ViewSettings::canvasToWindow(engine::Point(800.f, 1600.f));
    const float top = std::min(window.height, corner.y);
    closeButton->setPosition(corner.x - 50.f * g, top - 120.f * g);
    addChild(closeButton, 1);

    if (!offsetsKnown) {
        offsetX = 190.f * g;
        offsetY = 220.f * g;
        offsetsKnown = true;
    }
    for (const AppPlace& place : kPlaces) {
        MoreAppsButton* button = MoreAppsButton::create(place.type);
        button->setScale(g);
        button->setPosition(window.width * 0.5f + place.sideX * offsetX,
                            window.height * 0.5f + place.sideY * offsetY);
        addChild(button);
    }

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
        event->stopPropagation();
        close();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void MoreAppsLayer::close() {
    if (exitMode) {
        endAppFromWindow("MoreAppsLayer");
        return;
    }
    dissapear();
}

void MoreAppsLayer::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    BaseWindow::onExit();
}

}  // namespace Game
