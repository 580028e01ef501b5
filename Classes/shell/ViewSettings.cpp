#include "shell/ViewSettings.h"

#include "engine/Director.h"
#include "engine/Sprite.h"

namespace Game {

const engine::Size ViewSettings::designResolution(800.f, 1600.f);
const char* const ViewSettings::kHeaderImage = "textures/misc/header_boy.png";
float ViewSettings::headerHeight = 0.f;
bool ViewSettings::headerMeasured = false;

engine::Size ViewSettings::getDesignResolution() {
    return designResolution;
}

float ViewSettings::getGuiScale() {
    return engine::Director::getInstance()->getWinSize().width / designResolution.width;
}

float ViewSettings::getOriginY() {
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    const float overflow = (designResolution.height * getGuiScale() - windowHeight) * 0.5f;
    return overflow > 0.f ? overflow : 0.f;
}

engine::Point ViewSettings::getExitPos() {
    if (!headerMeasured) {
        // Measured on a throw-away sprite of the header's picture, which the header shows at GUI
        // scale; the autorelease pool frees it.
        if (engine::Sprite* strip = engine::Sprite::create(kHeaderImage)) {
            headerHeight = strip->getContentSize().height * getGuiScale();
        }
        headerMeasured = true;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float g = getGuiScale();
    return engine::Point(window.width - 30.f * g, window.height + getOriginY() - headerHeight - 15.f * g);
}

void ViewSettings::forgetHeaderHeight() {
    headerHeight = 0.f;
    headerMeasured = false;
}

}  // namespace Game
