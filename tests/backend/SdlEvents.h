#pragma once
// SDL events as the window would queue them, for the input and window tests.
#include <SDL.h>

namespace backendtest {

inline SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// state: the buttons held while moving (SDL_BUTTON_LMASK for a drag).
inline SDL_Event mouseMotion(int x, int y, Uint32 state = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
}

inline SDL_Event keyDown(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

inline SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// The window now has width x height in its own coordinates.
inline SDL_Event windowResized(int width, int height) {
    SDL_Event e = windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    e.window.data1 = width;
    e.window.data2 = height;
    return e;
}

}  // namespace backendtest
