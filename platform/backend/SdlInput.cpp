/*
 * Keeps two bits of state, finger down and in background, and emits an action only when an event
 * fits them, so touches come as began, moved, ended and the background actions alternate. Mouse
 * positions pass through a scale from window to view size. Sizes must be set first for the
 * positions to mean view points.
 */
#include "backend/SdlInput.h"

#include <SDL.h>

namespace engine {

void SdlInput::setSizes(const Size& windowSize, const Size& viewSize) {
    // Sizes that are not positive are ignored, which keeps the division in toView() away from
    // zero.
    if (windowSize.width > 0 && windowSize.height > 0) windowSize_ = windowSize;
    if (viewSize.width > 0 && viewSize.height > 0) viewSize_ = viewSize;
}

Vec2 SdlInput::toView(int x, int y) const {
    const float sx = viewSize_.width / windowSize_.width;
    const float sy = viewSize_.height / windowSize_.height;
    // SDL counts y downwards: with both heights 480, a click at y = 100 becomes 380.
    return {float(x) * sx, viewSize_.height - float(y) * sy};
}

void SdlInput::translate(const SDL_Event& event, std::vector<InputAction>& out) {
    using Kind = InputAction::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
            fingerDown_ = true;
            out.push_back({Kind::TouchBegan, toView(event.button.x, event.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Motion without a pressed button is hover, which a touch screen does not have.
            if (fingerDown_) out.push_back({Kind::TouchMoved, toView(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !fingerDown_) break;
            fingerDown_ = false;
            out.push_back({Kind::TouchEnded, toView(event.button.x, event.button.y)});
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            // A held key repeats its event, but counts as one press of the back key.
            if (!event.key.repeat && (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK))
                out.push_back({Kind::BackKey, {}});
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !background_) {
                background_ = true;
                out.push_back({Kind::Background, {}});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && background_) {
                background_ = false;
                out.push_back({Kind::Foreground, {}});
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // A window manager may give the window another size than asked: the view keeps its points.
                setSizes(Size(float(event.window.data1), float(event.window.data2)), viewSize_);
            }
            break;
        case SDL_QUIT:
            out.push_back({Kind::Quit, {}});
            break;
        default:
            break;
    }
}

}  // namespace engine
