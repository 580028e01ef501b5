#pragma once
// The host's window: an engine::GLView on an SDL window with its renderer.
// pollEvents() hands the mouse (one finger), the back key and focus changes
// (background and foreground of the application) to the engine.
#include <memory>
#include <string>
#include <vector>

#include "backend/SdlInput.h"
#include "backend/SdlRenderer.h"
#include "engine/GLView.h"

struct SDL_Window;

namespace engine {

class SdlWindowView : public GLView {
public:
    // A window of `points` (shrunk on screen to fit the display; the view keeps its size in
    // points). Autoreleased; null with one log line when there is no display.
    static SdlWindowView* create(const std::string& title, const Size& points, bool vsync = true);
    // Whether a window can be shown somewhere. SDL falls back to its offscreen driver when no
    // display answers, which would run on unseen; a driver asked for through SDL_VIDEODRIVER is
    // taken as it is.
    static bool displayAvailable();
    ~SdlWindowView() override;

    SdlRenderer* renderer() const { return renderer_.get(); }
    void pollEvents() override;
    bool windowShouldClose() const override { return closeRequested_; }
    void end() override;

    // Hands one event to the engine (pollEvents uses it; tests feed events directly).
    void handleEvent(const union SDL_Event& event);

private:
    SdlWindowView() = default;
    bool init(const std::string& title, const Size& points, bool vsync);
    void apply(const InputAction& action);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInput input_;
    std::vector<InputAction> actions_;
    bool closeRequested_ = false;
};

}  // namespace engine
