#pragma once
// Window metrics shared by all layout code: every screen is laid out on one portrait design canvas of
// 800 x 1600. The one rule that fits the canvas to a window of any shape lives here: the canvas is
// scaled to the window's width unless that would cut it (a 16:9 phone, a tablet, a sideways
// window), in which case it is scaled to the window's height; its middle is always the window's. Screens are layers placed at (getOriginX(), -getOriginY()) and lay out on getScreenSize();
// backgrounds and the header bleed past the canvas to the window's edges (getBleedRect()).
#include "engine/Types.h"

namespace Game {

class ViewSettings {
public:
    // Always (800, 1600).
    static engine::Size getDesignResolution();
    // The canvas's scale: window width / 800, or less where the canvas's whole height would not fit.
    static float getGuiScale();
    // Half the height the scaled canvas leaves free in the window, negated: 0 where the canvas fills
    // the window's height, negative on a taller window. Screens sit raised by -getOriginY(), so the
    // canvas's middle is the window's.
    static float getOriginY();
    // Free space left of the canvas when it is narrower than the window; 0 otherwise.
    static float getOriginX();
    // The window as a screen layer lays out on it: the canvas's width, the window's height.
    static engine::Size getScreenSize();
    // The whole window in a screen layer's coordinates (reaching past the canvas at the sides).
    static engine::Rect getBleedRect();
    // Top-right corner of a screen's back button, just below the header.
    static engine::Point getExitPos();
    // A point of the window (a touch) in a screen layer's coordinates, and a point of the design
    // canvas in the window's.
    static engine::Point toScreenLayer(const engine::Point& windowPoint);
    static engine::Point canvasToWindow(const engine::Point& canvasPoint);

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
