#pragma once
// One wall clock for press durations and swipes: real in the host, virtual in tests.
#include <cstdint>

namespace engine {

class Clock {
public:
    // Milliseconds since an arbitrary start.
    static int64_t nowMillis();
    // In virtual mode time moves only through advance().
    static void setVirtual(bool enabled);
    static bool isVirtual();
    static void advance(double seconds);
};

}  // namespace engine
