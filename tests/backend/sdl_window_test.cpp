/*
 * Checks that the engine's keep-screen-on flag turns SDL's screen saver off and on while a window
 * is open, and that closing the window leaves the flag alone.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "backend/SdlWindowView.h"
#include "engine/Device.h"
#include "engine/Ref.h"

using namespace engine;

namespace {

TEST(SdlWindowView, KeepScreenOnHoldsOffTheScreenSaverWhileTheWindowIsOpen) {
    // The flag is shared by the process, so an earlier test could have left it on.
    Device::setKeepScreenOn(false);
    SdlWindowView* view = SdlWindowView::create("keep-screen-on", Size(90, 180), false);
    if (!view) GTEST_SKIP() << "no video driver";
    view->retain();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled()) << "the flag starts off";
    Device::setKeepScreenOn(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Device::setKeepScreenOn(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Device::setKeepScreenOn(true);
    view->end();
    view->release();
    AutoreleasePool::current().clear();
    EXPECT_TRUE(Device::isKeepScreenOn()) << "the flag outlives the window";
}

}  // namespace
