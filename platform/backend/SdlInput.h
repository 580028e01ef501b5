#pragma once
// Turns SDL window events into what a phone would deliver: the left mouse
// button is one finger (window points, origin bottom-left), Escape and
// Backspace are the back key, focus changes are background and foreground;
// a resized window still maps the mouse onto the whole view.
#include <vector>

#include "engine/Types.h"

union SDL_Event;

namespace engine {

struct InputAction {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, BackKey, Background, Foreground, Quit };
    Kind kind;
    Vec2 location;  // touches only
};

class SdlInput {
public:
    // windowSize: the SDL window in its own coordinates; viewSize: the game's window in points.
    void setSizes(const Size& windowSize, const Size& viewSize);
    // Appends the actions of one event; most events give none.
    void translate(const SDL_Event& event, std::vector<InputAction>& out);
    bool isFingerDown() const { return fingerDown_; }
    bool isInBackground() const { return background_; }

private:
    Vec2 toView(int x, int y) const;
    Size windowSize_{1, 1};
    Size viewSize_{1, 1};
    bool fingerDown_ = false;
    bool background_ = false;
};

}  // namespace engine
