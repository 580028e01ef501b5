/*
 * Keeps a decoded copy of the button's image and lets its alpha bytes decide where a touch counts.
 * init() sets up the ordinary button and then fills the copy; hitTest() runs the inherited box
 * test first and looks up the pixel only for points that pass it.
 */
#include "ui/ButtonWithTransparency.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace Game {

ButtonWithTransparency* ButtonWithTransparency::create(const std::string& file) {
    return engine::createAutoreleased<ButtonWithTransparency>(file);
}

ButtonWithTransparency::~ButtonWithTransparency() = default;

bool ButtonWithTransparency::init(const std::string& file) {
    if (!engine::Button::init(file, "", "", engine::Widget::TextureResType::LOCAL)) {
        return false;
    }
    auto decoded = std::make_unique<engine::Image>();
    const std::string fullPath = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty() || !decoded->initWithImageFile(fullPath) || decoded->isEmpty()) {
        engine::log("ButtonWithTransparency: no image %s; the button takes no touch", file.c_str());
        // init() still succeeds here, but image stays null and hitTest() then refuses every point.
        return true;
    }
    image = std::move(decoded);
    return true;
}

bool ButtonWithTransparency::hitTest(const engine::Vec2& worldPoint) const {
    if (!engine::Button::hitTest(worldPoint) || !image) {
        return false;
    }
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    const unsigned width = static_cast<unsigned>(image->getWidth());
    const unsigned height = static_cast<unsigned>(image->getHeight());
    // The box test keeps both values within [0, size].
    const unsigned row = static_cast<unsigned>(static_cast<float>(height) - local.y) % height;
    const unsigned column = static_cast<unsigned>(local.x) % width;
    // Four bytes per pixel with alpha last: in an image 100 wide, row 2 and column 5 read byte
    // (200 + 5) * 4 + 3 = 823.
    return image->getData()[(width * row + column) * 4 + 3] != 0;
}

}  // namespace Game
