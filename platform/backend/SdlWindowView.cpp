/*
 * Opens an SDL window with its renderer and feeds the window's events to the engine as touches,
 * key presses and application state changes. Creation takes a reference on SDL's video subsystem,
 * then makes the window, then the renderer. Closing releases them in the reverse order, and the
 * destructor closes too. Each polled event is translated into a list of actions that are applied
 * in order; a quit action just sets a flag for the main loop to read.
 */
#include "backend/SdlWindowView.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr int kBackKey = 6;

// A variable that is set but empty counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
}  // namespace

bool SdlWindowView::displayAvailable() {
    if (isSet("SDL_VIDEODRIVER")) return true;
    // Checked first: probing the drivers without a display prints their own complaints.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shown = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    // SDL counts subsystem references, so this gives back just the probe's own and leaves an open
    // window alone. The driver name is compared first because it is gone once video shuts down.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

SdlWindowView* SdlWindowView::create(const std::string& title, const Size& points, bool vsync) {
    auto* view = new SdlWindowView();
    if (!view->init(title, points, vsync)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool SdlWindowView::init(const std::string& title, const Size& points, bool vsync) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlWindowView: no display: %s", SDL_GetError());
        return false;
    }
    // A tall phone does not fit every screen: the window shrinks, the view keeps its points.
    float shrink = 1.f;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        shrink = std::min({1.f, float(usable.w) * 0.95f / points.width, float(usable.h) * 0.95f / points.height});
    // For example, 750x1334 points on 1920x1040 usable pixels give ratios of 2.43 and about 0.74;
    // the smaller one wins and the window is 555 wide. The floor of 1 keeps extreme shapes from
    // truncating to zero.
    const int w = std::max(1, int(points.width * shrink)), h = std::max(1, int(points.height * shrink));
    if (shrink < 1.f)
        log("SdlWindowView: %gx%g is larger than the screen (%dx%d usable); the window is shrunk to %dx%d",
            double(points.width), double(points.height), usable.w, usable.h, w, h);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        log("SdlWindowView: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = SdlRenderer::createForWindow(window_, vsync);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        // Cleared so that end(), run by the destructor when create() deletes the view, does not
        // destroy the window and release video a second time.
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int shownW = w, shownH = h;
    SDL_GetWindowSize(window_, &shownW, &shownH);  // the window manager may have had its say
    input_.setSizes(Size(float(shownW), float(shownH)), points);
    // The game's keep-screen-on flag holds off the screen saver while the window is open.
    Device::setKeepScreenOnHandler([](bool on) { on ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    // A failure here needs no cleanup of its own: create() deletes the view and end() releases the
    // window and renderer.
    return initView(title, points);
}

SdlWindowView::~SdlWindowView() { end(); }

void SdlWindowView::end() {
    // The director draws through the renderer every frame: it lets go of it before it goes.
    Director* director = Director::getInstance();
    if (renderer_ && director->getRenderer() == renderer_.get()) director->setRenderer(nullptr);
    renderer_.reset();
    // After init(), a non-null window also stands for the held video reference, so calling end()
    // twice releases both once.
    if (window_) {
        Device::setKeepScreenOnHandler(nullptr);
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindowView::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void SdlWindowView::handleEvent(const SDL_Event& event) {
    // The list is a member so that its storage is reused from event to event.
    actions_.clear();
    input_.translate(event, actions_);
    for (const InputAction& a : actions_) apply(a);
}

void SdlWindowView::apply(const InputAction& action) {
    using Kind = InputAction::Kind;
    Application* app = Application::getInstance();
    switch (action.kind) {
        case Kind::TouchBegan: handleTouchBegin(0, action.location.x, action.location.y); break;
        case Kind::TouchMoved: handleTouchMove(0, action.location.x, action.location.y); break;
        case Kind::TouchEnded: handleTouchEnd(0, action.location.x, action.location.y); break;
        case Kind::BackKey:
            // The action carries no separate release, so press and release are sent together.
            handleKey(kBackKey, true);
            handleKey(kBackKey, false);
            break;
        case Kind::Background:
            if (app) app->enterBackground();
            break;
        case Kind::Foreground:
            if (app) app->enterForeground();
            break;
        case Kind::Quit: closeRequested_ = true; break;
    }
}

}  // namespace engine
