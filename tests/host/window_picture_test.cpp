// The window shows what a headless run draws: the setup pose of three skeletons, drawn in a real X
// window (a virtual X server when one is installed, else SDL's offscreen window) and by the software
// path, compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "WindowRuns.h"

namespace fs = std::filesystem;
using namespace windowtest;

namespace {

// Still screens: the setup pose of each skeleton, whose attachment edges fall on pixel centres.
struct StillScreen {
    const char* skeleton;
    const char* skin;
};
const StillScreen kStillScreens[] = {
    {"animations/home_screen", "boy"},
    {"animations/calling_screen", "gigi"},  // the ringing card, its edges outlined in white
    {"animations/low_battery_screen", "boy"},
};

void PrintTo(const StillScreen& still, std::ostream* out) { *out << still.skeleton; }

// Draws the still into `shot`; "" when it was saved, else why not.
std::string drawStill(const StillScreen& still, bool headless, const fs::path& shot, int width, int height) {
    host::HostOptions o;
    o.width = width;
    o.height = height;
    o.assets = TOYPHONE_ASSET_DIR;
    o.dataDir = (shot.parent_path() / "data").string();
    o.headless = headless;
    o.viewSkeleton = still.skeleton;
    o.skin = still.skin;
    o.seconds = 0.3;  // the setup pose: the same picture however long the frames took
    o.screenshot = shot.string();
    return runHost(o);
}

testsupport::PngPixels readFrame(const fs::path& shot) {
    testsupport::PngPixels png;
    std::string why;
    EXPECT_TRUE(testsupport::readPng(shot.string(), png, why)) << why;
    return png;
}

class WindowPicture : public ::testing::TestWithParam<StillScreen> {};

TEST_P(WindowPicture, TheWindowShowsTheHeadlessFrameWithoutSeams) {
    const StillScreen& still = GetParam();
    const ScratchFolder scratch("window");
    const fs::path& dir = scratch.path;
    std::optional<VirtualDisplay> x;
    // With a display, SDL's session-bus connection would start a bus daemon of its own for it.
    const ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    std::optional<ScopedEnv> display, driver;
    // The phone's own size where the screen holds it; SDL's offscreen screen is 1024 x 768.
    int width = 450, height = 900;
    if (onPath("Xvfb")) {
        x.emplace();
        ASSERT_FALSE(x->display().empty()) << "Xvfb did not start";
        display.emplace("DISPLAY", x->display().c_str());
        driver.emplace("SDL_VIDEODRIVER", "x11");
    } else {
        driver.emplace("SDL_VIDEODRIVER", "offscreen");
        width = 360, height = 720;
    }
    // The window is drawn in a child process: the X and GL libraries keep allocations for the
    // process's lifetime, which the leak checker would count against this one.
    ChildRun child = startChild([&] { return drawStill(still, false, dir / "window.png", width, height); });
    const std::string windowWhy = finishChild(child, std::chrono::seconds(60));
    driver.reset();
    display.reset();
    const std::string softwareWhy = drawStill(still, true, dir / "headless.png", width, height);
    ASSERT_EQ(windowWhy, "");
    ASSERT_EQ(softwareWhy, "");
    const testsupport::PngPixels window = readFrame(dir / "window.png"), software = readFrame(dir / "headless.png");
    expectSameFrame(window, software, still.skeleton);
}

std::string stillName(const ::testing::TestParamInfo<StillScreen>& info) {
    std::string name = fs::path(info.param.skeleton).filename().string();
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(StillScreens, WindowPicture, ::testing::ValuesIn(kStillScreens), stillName);

}  // namespace
