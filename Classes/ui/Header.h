#pragma once
// The decorative strip across the top of every full-screen screen. Its scaled
// height also decides where the screens' back button sits.
#include "engine/Sprite.h"

namespace Game {

class Header : public engine::Sprite {
public:
    static Header* create();
    // Loads the strip, scales it to the window and hangs it from the top edge of the visible
    // area. Succeeds even when the image is missing.
    bool init() override;
};

}  // namespace Game
