/*
 * Times and measures one finger from its began to its ended event, then hands the movement to a
 * stateless rule; a newer began replaces the finger followed so far.
 */
#include "ui/SwipeRecogniser.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Touch.h"
#include "shell/ViewSettings.h"

namespace Game {

SwipeRecogniser* SwipeRecogniser::create() {
    return engine::createAutoreleased<SwipeRecogniser>();
}

void SwipeRecogniser::onTouchBegan(engine::Touch* touch) {
    startPoint = touch->getLocation();
    startTime = engine::Clock::nowMillis();
    startTouch = touch->getId();
}

void SwipeRecogniser::forget(engine::Touch* touch) {
    if (touch->getId() == startTouch) startTouch = -1;
}

SwipeResult SwipeRecogniser::onTouchEnd(engine::Touch* touch) {
    if (touch->getId() != startTouch) return NoSwipe;
    startTouch = -1;
    const engine::Vec2 delta = touch->getLocation() - startPoint;
    return classify(delta, engine::Clock::nowMillis() - startTime, ViewSettings::getGuiScale());
}

SwipeResult SwipeRecogniser::classify(const engine::Vec2& delta, int64_t elapsedMs, float guiScale) {
    if (elapsedMs > kMaxDurationMs) {
        return NoSwipe;
    }
    const float dx = std::fabs(delta.x);
    // With dy 80 the limit is 320, so dx 300 is too steep; with dy 75 it is 300 and passes.
    if (dx < kMinSlope * std::fabs(delta.y)) {
        return NoSwipe;
    }
    // At GUI scale 0.5 a dx of 125 is enough; a motionless tap passes the slope test as 0 < 0 is
    // false and stops here.
    if (dx < kMinDistance * guiScale) {
        return NoSwipe;
    }
    return delta.x < 0.f ? SwipeLeft : SwipeRight;
}

}  // namespace Game
