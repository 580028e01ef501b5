#pragma once
// The standard press sparkle, shared by the controls and by a screen's answer to a tap that no
// control took.
#include "engine/Types.h"

namespace engine {
class Node;
}

namespace Game {

// Adds the sparkle at `position` (the parent's space) at z-order `z`; it removes itself 0.2 s
// after its animation ends, and goes with the parent if that is removed first.
void showPressSparkle(engine::Node* parent, const engine::Point& position, float scale, int z);

}  // namespace Game
