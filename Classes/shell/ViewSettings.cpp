/*
 * Derives the layout from the current window: scale comes from the width alone, and surplus design
 * height is split between top and bottom. The header height is measured once and then reused.
 */
#include "shell/ViewSettings.h"

#include "engine/Director.h"
#include "ui/Header.h"

namespace Game {

const engine::Size ViewSettings::designResolution(800.f, 1600.f);
float ViewSettings::headerHeight = 0.f;
bool ViewSettings::headerMeasured = false;

engine::Size ViewSettings::getDesignResolution() {
    return designResolution;
}

float ViewSettings::getGuiScale() {
    return engine::Director::getInstance()->getWinSize().width / designResolution.width;
}

// An 800 x 1400 window has scale 1 and gives (1600 - 1400) / 2 = 100; a window taller than the
// scaled design gives 0.
float ViewSettings::getOriginY() {
    const float windowHeight = engine::Director::getInstance()->getWinSize().height;
    const float overflow = (designResolution.height * getGuiScale() - windowHeight) * 0.5f;
    return overflow > 0.f ? overflow : 0.f;
}

engine::Point ViewSettings::getExitPos() {
    if (!headerMeasured) {
        // Measured on a throw-away header; the autorelease pool frees it.
        Header* header = Header::create();
        if (header) {
            headerHeight = header->getContentSize().height * header->getScaleY();
        }
        headerMeasured = true;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float g = getGuiScale();
    return engine::Point(window.width - 30.f * g, window.height + getOriginY() - headerHeight - 15.f * g);
}

// Makes the next getExitPos measure a new header.
void ViewSettings::forgetHeaderHeight() {
    headerHeight = 0.f;
    headerMeasured = false;
}

}  // namespace Game
