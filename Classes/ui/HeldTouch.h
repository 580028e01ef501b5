#pragma once
// The one finger a screen follows from its touch-began to its end: while it is held a
// second finger neither takes the press over nor ends it.
#include "engine/Touch.h"

namespace Game {

class HeldTouch {
public:
    bool isFree() const { return id == kNone; }
    // Follows this finger; false when another one is held already.
    bool take(const engine::Touch* touch) {
        if (!isFree()) return false;
        id = touch->getId();
        return true;
    }
    bool holds(const engine::Touch* touch) const { return !isFree() && touch->getId() == id; }
    // Lets go of the finger if it is the held one; false for any other.
    bool release(const engine::Touch* touch) {
        if (!holds(touch)) return false;
        id = kNone;
        return true;
    }

private:
    static constexpr int kNone = -1;
    int id = kNone;
};

}  // namespace Game
