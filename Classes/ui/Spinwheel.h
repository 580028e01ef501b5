#pragma once
// A dimmed busy indicator with a spinning wheel; its owner removes it when the
// work is done.
#include "ui/ModalLayer.h"

namespace engine {
class Sprite;
}

namespace Game {

class Spinwheel : public ModalLayer {
public:
    static Spinwheel* create();

    engine::Sprite* getWheel() const { return wheel; }

private:
    engine::Sprite* wheel = nullptr;
};

}  // namespace Game
