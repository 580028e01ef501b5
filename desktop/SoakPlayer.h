#pragma once
// A child at play, for soak runs: seeded random taps (mostly on the parts of
// the skeletons on screen), swipes, multi-second presses, back presses and
// idle pauses, some long enough for the incoming call and the charger.
#include <cstdint>
#include <random>
#include <string>

#include "ScriptRunner.h"
#include "engine/Types.h"

namespace host {

class SoakPlayer {
public:
    // Touches go to `target`; the window is `size` points.
    SoakPlayer(uint32_t seed, engine::Size size, ScriptTarget& target);

    // Plays what is due before the frame that starts at game time `now`.
    void beforeFrame(double now);

    // What was done so far, by kind.
    struct Counts {
        long taps = 0, partTaps = 0, swipes = 0, presses = 0, backs = 0, pauses = 0, longPauses = 0;
    };
    const Counts& counts() const { return counts_; }

private:
    enum class Step { Idle, Holding, Swiping };
    void startAction(double now);
    bool partPoint(engine::Vec2& out);
    engine::Vec2 anyPoint();
    double uniform(double lo, double hi);

    std::mt19937 random_;
    engine::Size size_;
    ScriptTarget& target_;
    Counts counts_;

    Step step_ = Step::Idle;
    double until_ = 0.0;  // end of the current pause, press or swipe
    double swipeStart_ = 0.0;
    engine::Vec2 from_, to_;
};

}  // namespace host
