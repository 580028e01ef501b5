/*
 * Loads the header image under a file name joined from fixed parts and places it at the top of the
 * window, using the scale and vertical offset from ViewSettings.
 */
#include "ui/Header.h"

#include <string>

#include "engine/Director.h"
#include "shell/ViewSettings.h"

namespace Game {

namespace {
const std::string kImagePrefix = "textures/misc/header_";
const std::string kSkin = "boy";
const std::string kImageExtension = ".png";
}  // namespace

Header* Header::create() {
    return engine::createAutoreleased<Header>();
}

bool Header::init() {
    initWithFile(kImagePrefix + kSkin + kImageExtension);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setScale(ViewSettings::getGuiScale());
    setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // With the top-centre anchor this is the middle of the strip's upper edge.
    setPosition(window.width * 0.5f, window.height + ViewSettings::getOriginY());
    return true;
}

}  // namespace Game
