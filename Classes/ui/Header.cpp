#include "ui/Header.h"

#include "engine/Director.h"
#include "shell/ViewSettings.h"

namespace Game {

Header* Header::create() {
    return engine::createAutoreleased<Header>();
}

bool Header::init() {
    initWithFile(ViewSettings::kHeaderImage);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setScale(ViewSettings::getGuiScale());
    setAnchorPoint(engine::Vec2(0.5f, 1.f));
    setPosition(window.width * 0.5f, window.height + ViewSettings::getOriginY());
    return true;
}

}  // namespace Game
