#pragma once
// Decides whether one touch was a quick horizontal swipe. The owner feeds it
// the touch's began and ended events from its own listener.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {
class Touch;
}

namespace Game {

// Shared with the animal screen, which also tells vertical swipes apart.
enum SwipeResult { NoSwipe, SwipeLeft, SwipeRight, SwipeDown, SwipeUp };

class SwipeRecogniser : public engine::Ref {
public:
    static constexpr int64_t kMaxDurationMs = 1000;
    // |dx| must be at least this many times |dy|.
    static constexpr float kMinSlope = 4.f;
    // In design units; multiplied by the GUI scale.
    static constexpr float kMinDistance = 250.f;

    static SwipeRecogniser* create();
    bool init() { return true; }
    ~SwipeRecogniser() override = default;

    void onTouchBegan(engine::Touch* touch);
    // NoSwipe, SwipeLeft or SwipeRight for the touch that began at the last onTouchBegan; any other
    // touch, and the same one ended a second time, gives NoSwipe.
    SwipeResult onTouchEnd(engine::Touch* touch);
    // The touch ends without a swipe (cancelled): its start is forgotten.
    void forget(engine::Touch* touch);

    // The rule itself: a movement `delta` that took `elapsedMs` at GUI scale `guiScale`.
    static SwipeResult classify(const engine::Vec2& delta, int64_t elapsedMs, float guiScale);

private:
    engine::Point startPoint;
    int64_t startTime = 0;
    // The finger whose start is held; -1 when none is.
    int startTouch = -1;
};

}  // namespace Game
