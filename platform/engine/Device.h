#pragma once
// Device services the game asks for: keeping the screen on.
#include <functional>

namespace engine {

class Device {
public:
    static void setKeepScreenOn(bool on);
    static bool isKeepScreenOn();
    // The host's window applies the flag (for example by holding off the screen saver).
    static void setKeepScreenOnHandler(std::function<void(bool)> handler);
};

}  // namespace engine
