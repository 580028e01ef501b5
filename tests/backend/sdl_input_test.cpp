/*
 * Feeds hand-made SDL events to SdlInput::translate and checks the InputActions it appends to a
 * vector. One input object keeps state from event to event: the sizes that scale window positions
 * to view points, whether the finger is down and whether the window has focus. The order of events
 * in a test therefore matters, and what produces no action is checked as closely as what does.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "SdlEvents.h"
#include "backend/SdlInput.h"

using engine::InputAction;
using Kind = InputAction::Kind;

using namespace backendtest;

TEST(SdlInput, MouseIsOneFingerInViewPointsFromTheBottomLeft) {
    engine::SdlInput input;
    // The window was resized to twice the view's size: positions scale back.
    input.setSizes(engine::Size(900, 1800), engine::Size(450, 900));
    std::vector<InputAction> out;
    input.translate(mouseMotion(10, 10), out);  // hovering is no touch
    // The scale is 450 / 900 = 0.5 and y is flipped: (100, 200) becomes x = 50 and y = 900 - 100 =
    // 800.
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), out);
    // The right button must neither start a second touch nor, when released below, end the one in
    // progress.
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT), out);
    // This motion carries no button mask, so it counts as a move only because the left press is
    // remembered.
    input.translate(mouseMotion(120, 240), out);
    input.translate(mouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_BUTTON_RIGHT), out);
    input.translate(mouseButton(SDL_MOUSEBUTTONUP, 140, 1800), out);
    input.translate(mouseMotion(10, 10), out);
    input.translate(mouseButton(SDL_MOUSEBUTTONUP, 140, 1800), out);  // no second end
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::TouchBegan);
    EXPECT_FLOAT_EQ(out[0].location.x, 50.f);
    EXPECT_FLOAT_EQ(out[0].location.y, 800.f);
    EXPECT_EQ(out[1].kind, Kind::TouchMoved);
    EXPECT_FLOAT_EQ(out[1].location.y, 780.f);
    EXPECT_EQ(out[2].kind, Kind::TouchEnded);
    EXPECT_FLOAT_EQ(out[2].location.x, 70.f);
    EXPECT_FLOAT_EQ(out[2].location.y, 0.f);
    EXPECT_FALSE(input.isFingerDown());
}

TEST(SdlInput, AResizedWindowStillCoversTheWholeView) {
    engine::SdlInput input;
    input.setSizes(engine::Size(450, 900), engine::Size(450, 900));
    std::vector<InputAction> out;
    // The new window size replaces the one from setSizes while the view stays 450x900, so the
    // scale drops from 1 to 0.5.
    input.translate(windowResized(900, 1800), out);
    input.translate(windowResized(0, 0), out);  // nonsense sizes are ignored
    EXPECT_TRUE(out.empty()) << "a resize is no input for the game";
    // The top right corner: x = 900 * 0.5 = 450, and window y 0 is the view's full height, 900.
    input.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 900, 0), out);
    input.translate(mouseButton(SDL_MOUSEBUTTONUP, 450, 900), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].location.x, 450.f) << "the right edge of the window is the right edge of the view";
    EXPECT_FLOAT_EQ(out[0].location.y, 900.f);
    EXPECT_FLOAT_EQ(out[1].location.x, 225.f);
    EXPECT_FLOAT_EQ(out[1].location.y, 450.f);
}

TEST(SdlInput, EscapeAndBackspaceAreTheBackKey) {
    engine::SdlInput input;
    std::vector<InputAction> out;
    input.translate(keyDown(SDLK_ESCAPE), out);
    input.translate(keyDown(SDLK_BACKSPACE), out);
    input.translate(keyDown(SDLK_BACKSPACE, true), out);  // auto-repeat is not another press
    input.translate(keyDown(SDLK_a), out);
    input.translate(keyDown(SDLK_RETURN), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, Kind::BackKey);
    EXPECT_EQ(out[1].kind, Kind::BackKey);
}

TEST(SdlInput, FocusChangesAreBackgroundAndForegroundOnce) {
    engine::SdlInput input;
    std::vector<InputAction> out;
    input.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), out);  // first focus: already in front
    input.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), out);
    // A second loss without a gain in between must not report Background again.
    input.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), out);
    input.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), out);
    input.translate(windowEvent(SDL_WINDOWEVENT_EXPOSED), out);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.translate(quit, out);
    // Six events give three actions: the first gain, the repeated loss and the exposure add
    // nothing.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::Background);
    EXPECT_EQ(out[1].kind, Kind::Foreground);
    EXPECT_EQ(out[2].kind, Kind::Quit);
}
