#include "engine/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {
namespace {
std::atomic<bool> virtualMode{false};
// Virtual time in microseconds so that 1/60 s steps do not drift.
std::atomic<int64_t> virtualMicros{0};
}  // namespace

int64_t Clock::nowMillis() {
    if (virtualMode) return virtualMicros / 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void Clock::setVirtual(bool enabled) { virtualMode = enabled; }
bool Clock::isVirtual() { return virtualMode; }
void Clock::advance(double seconds) { virtualMicros += static_cast<int64_t>(seconds * 1e6 + 0.5); }

}  // namespace engine
