// The tours, each played in a real window (a virtual X server) and headless from the same seed with
// fixed frames: every picture of every screen and window, animated ones included, is the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Script.h"
#include "WindowRuns.h"

namespace fs = std::filesystem;
using namespace windowtest;

namespace {

// The tours, played once in a window and once headless from the same seed with fixed frames: every
// screen and window of the game, animated ones included.
struct Tour {
    const char* script;   // in tests/e2e
    int earlierLaunches;  // short launches on the data folder before the tour's (what the store counts)
};
const Tour kTours[] = {{"tour", 0}, {"tour_grownups", 12}};

// The shapes of real devices: a 1:2, a 16:9 and a 9:20 phone, a 3:4 and a 10:16 tablet, a tablet
// turned sideways.
struct Shape {
    int width, height;
};
const Shape kShapes[] = {{450, 900}, {450, 800}, {450, 1000}, {768, 1024}, {800, 1280}, {1024, 768}};

void PrintTo(const Tour& tour, std::ostream* out) { *out << tour.script; }
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }

std::string tourScript(const Tour& tour) {
    return std::string(TOYPHONE_SOURCE_DIR) + "/tests/e2e/" + tour.script + ".script";
}

// Plays the tour in `folder` (its pictures land there); "" when it ran to the end, else why not.
std::string playTour(const Tour& tour, const Shape& shape, bool inWindow, const fs::path& folder) {
    if (::chdir(folder.c_str()) != 0) return "cannot enter " + folder.string();
    // The game's log of a whole tour is long: it is kept beside the pictures, not in the test's output.
    if (!std::freopen((folder / "log.txt").c_str(), "w", stderr)) return "cannot write the log";
    host::HostOptions o;
    o.width = shape.width;
    o.height = shape.height;
    o.assets = TOYPHONE_ASSET_DIR;
    o.dataDir = (folder / "data").string();
    o.noJava = true;
    o.headless = true;
    o.seconds = 0.2;
    for (int i = 0; i < tour.earlierLaunches; ++i)
        if (std::string why = runHost(o); !why.empty()) return "earlier launch " + std::to_string(i + 1) + ": " + why;
    o.seconds = -1.0;
    o.headless = !inWindow;
    o.fixedFrames = inWindow;
    o.seed = 7;
    o.script = tourScript(tour);
    return runHost(o);
}

class WindowTour : public ::testing::TestWithParam<std::tuple<Tour, Shape>> {};

TEST_P(WindowTour, EveryPictureOfTheTourIsTheHeadlessOne) {
    const auto [tour, shape] = GetParam();
    ASSERT_TRUE(onPath("Xvfb")) << "the window's tour needs Xvfb (Debian's xvfb)";
    host::Script script;
    std::string why;
    ASSERT_TRUE(host::loadScript(tourScript(tour), script, why)) << why;
    std::vector<std::string> pictures;
    for (const host::ScriptCommand& c : script.commands)
        if (c.kind == host::ScriptCommand::Kind::Screenshot) pictures.push_back(c.name);
    ASSERT_FALSE(pictures.empty());

    const ScratchFolder dir("window-tour");
    const fs::path inWindow = dir.path / "window", headless = dir.path / "headless";
    fs::create_directories(inWindow);
    fs::create_directories(headless);
    VirtualDisplay x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    // Both runs at once, each in a child: the window's X and GL libraries keep allocations for the
    // process's lifetime, and the headless run must not see the display.
    ChildRun window = startChild([&] {
        setenv("DISPLAY", x.display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        // The GL rasterizer's threads stay few: other tests run beside this one.
        setenv("LP_NUM_THREADS", "2", 1);
        return playTour(tour, shape, true, inWindow);
    });
    ChildRun software = startChild([&] {
        unsetenv("DISPLAY");
        return playTour(tour, shape, false, headless);
    });
    const std::string windowWhy = finishChild(window, std::chrono::seconds(400));
    const std::string softwareWhy = finishChild(software, std::chrono::seconds(400));
    ASSERT_EQ(windowWhy, "") << "the tour in the window";
    ASSERT_EQ(softwareWhy, "") << "the tour headless";

    for (const std::string& name : pictures) {
        testsupport::PngPixels a, b;
        ASSERT_TRUE(testsupport::readPng((inWindow / name).string(), a, why)) << name << ": " << why;
        ASSERT_TRUE(testsupport::readPng((headless / name).string(), b, why)) << name << ": " << why;
        expectSameFrame(a, b, name);
    }
}

std::string tourName(const ::testing::TestParamInfo<std::tuple<Tour, Shape>>& info) {
    const auto& [tour, shape] = info.param;
    std::string name = tour.script;
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name + "_" + std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

INSTANTIATE_TEST_SUITE_P(Tours, WindowTour,
                         ::testing::Combine(::testing::ValuesIn(kTours), ::testing::ValuesIn(kShapes)), tourName);

}  // namespace
