#pragma once

namespace Game {

// Set-up and tear-down of the process-wide state.
class Model {
public:
    // Seeds the random generator and creates the settings (which loads them).
    static void init();
    // Drops the texture registry, the sound manager and the idle dispatcher, in that order.
    static void release();
};

}  // namespace Game
