#pragma once
// Window metrics shared by all layout code: every screen is laid out on one
// portrait design canvas of 800 x 1600 scaled to the window's width.
#include "engine/Types.h"

namespace Game {

class ViewSettings {
public:
    // Always (800, 1600).
    static engine::Size getDesignResolution();
    // Window width / 800.
    static float getGuiScale();
    // Half of what the scaled canvas overflows the window by; 0 when it does not overflow.
    static float getOriginY();
    // Top-right corner of a screen's back button, just below the header.
    static engine::Point getExitPos();

    // The picture of the strip across the top of every screen (ui's Header shows it). Its height
    // at GUI scale decides where the back button sits.
    static const char* const kHeaderImage;

    // Height of the screen header in window points; measured on the first getExitPos() and then
    // kept for the life of the process, even if the window changes.
    static float headerHeight;

    // Makes the next getExitPos() measure the header again (tests that change the window).
    static void forgetHeaderHeight();

private:
    static const engine::Size designResolution;
    static bool headerMeasured;
};

}  // namespace Game
