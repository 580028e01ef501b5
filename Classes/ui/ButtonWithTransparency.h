#pragma once
// A one-image button that counts a touch only where the image's pixel is not
// fully transparent.
#include <memory>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"

namespace Game {

class ButtonWithTransparency : public engine::Button {
public:
    static ButtonWithTransparency* create(const std::string& file);
    ~ButtonWithTransparency() override;
    using engine::Button::init;
    virtual bool init(const std::string& file);

    // Inside the button's box and on a pixel whose alpha is not 0. The row is counted from the
    // top of the image, so the bottom edge (y = 0) samples the top row.
    bool hitTest(const engine::Vec2& worldPoint) const override;

private:
    std::unique_ptr<engine::Image> image;
};

}  // namespace Game
