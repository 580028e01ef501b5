#include "shell/ViewSettings.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Sprite.h"

namespace Game {

namespace {
// The design height every window shows whole: all of it. The screens were drawn on the full canvas
// with the header over its top, and parts of them reach to both ends (the chat's keypad, the
// dialer's keys), so any window shorter than 1:2 is scaled to its height and not cut.
constexpr float kNeededHeight = 1600.f;

engine::Size window() { return engine::Director::getInstance()->getWinSize(); }
}  // namespace

const engine::Size ViewSettings::designResolution(800.f, 1600.f);
const char* const ViewSettings::kHeaderImage = "textures/misc/header_boy.png";
float ViewSettings::headerHeight = 0.f;
bool ViewSettings::headerMeasured = false;

engine::Size ViewSettings::getDesignResolution() {
    return designResolution;
}

float ViewSettings::getGuiScale() {
    const engine::Size w = window();
    return std::min(w.width / designResolution.width, w.height / kNeededHeight);
}

float ViewSettings::getOriginY() {
    return (designResolution.height * getGuiScale() - window().height) * 0.5f;
}

float ViewSettings::getOriginX() {
    const float spare = (window().width - designResolution.width * getGuiScale()) * 0.5f;
    return spare > 0.f ? spare : 0.f;
}

engine::Size ViewSettings::getScreenSize() {
    return engine::Size(designResolution.width * getGuiScale(), window().height);
}

engine::Rect ViewSettings::getBleedRect() {
    const engine::Size w = window();
    return engine::Rect(-getOriginX(), getOriginY(), w.width, w.height);
}

engine::Point ViewSettings::toScreenLayer(const engine::Point& windowPoint) {
    return engine::Point(windowPoint.x - getOriginX(), windowPoint.y + getOriginY());
}

engine::Point ViewSettings::canvasToWindow(const engine::Point& canvasPoint) {
    const float g = getGuiScale();
    return engine::Point(canvasPoint.x * g + getOriginX(), canvasPoint.y * g - getOriginY());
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
    const engine::Size screen = getScreenSize();
    const float g = getGuiScale();
    return engine::Point(screen.width - 30.f * g, screen.height + getOriginY() - headerHeight - 15.f * g);
}

// Makes the next getExitPos measure a new header.
void ViewSettings::forgetHeaderHeight() {
    headerHeight = 0.f;
    headerMeasured = false;
}

}  // namespace Game
