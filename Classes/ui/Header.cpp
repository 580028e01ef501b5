#include "ui/Header.h"

#include <algorithm>

#include "engine/Director.h"
#include "shell/ViewSettings.h"

namespace Game {

Header* Header::create() {
    return engine::createAutoreleased<Header>();
}

bool Header::init() {
    initWithFile(ViewSettings::kHeaderImage);
    // Scaled with the canvas, and stretched across the whole window where it is wider.
    const engine::Rect window = ViewSettings::getBleedRect();
    const float g = ViewSettings::getGuiScale();
    const float width = getContentSize().width;
    setScale(g);
    if (width > 0.f) setScaleX(std::max(g, window.size.width / width));
    setAnchorPoint(engine::Vec2(0.5f, 1.f));
    setPosition(window.getMidX(), window.getMaxY());
    return true;
}

}  // namespace Game
