// The window shows what a headless run draws: still frames of three skeletons, and every picture of
// the tour replayed with a seed and fixed frames, drawn in a real X window (a virtual X server; the
// still frames fall back to SDL's offscreen window without one) and by the software path, compared
// pixel by pixel.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "HostRun.h"
#include "Script.h"
#include "support/PngPixels.h"

namespace fs = std::filesystem;

namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t end = std::min(rest.find(':', at), rest.size());
        if (::access((rest.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// An X server of its own on a free display, stopped by the destructor.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2048x2048x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (pid_ > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            if (::poll(&p, 1, 200) <= 0) continue;
            char c[16];
            const ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, std::size_t(n));
        }
        ::close(fds[0]);
        if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

struct ScopedEnv {
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        if (old) saved = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }
    const char* name;
    std::optional<std::string> saved;
};

struct Frame {
    testsupport::PngPixels png;
    std::string error;
};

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

Frame drawStill(const StillScreen& still, bool headless, const std::string& shot, int width, int height) {
    host::HostOptions o;
    o.width = width;
    o.height = height;
    o.assets = TOYPHONE_ASSET_DIR;
    o.dataDir = fs::path(shot).parent_path().string() + "/data";
    o.headless = headless;
    o.viewSkeleton = still.skeleton;
    o.skin = still.skin;
    o.seconds = 0.3;  // the setup pose: the same picture however long the frames took
    o.screenshot = shot;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status;
    {
        host::HostRun run(o, out, err);
        status = run.run();
    }
    Frame frame;
    std::rewind(err);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, err)) frame.error += buffer;
    std::fclose(out);
    std::fclose(err);
    if (status != 0) {
        frame.error = "status " + std::to_string(status) + ": " + frame.error;
        return frame;
    }
    std::string why;
    if (!testsupport::readPng(shot, frame.png, why)) frame.error = why;
    return frame;
}

// Runs `draw` in a forked child, bounded in time; the frame's PNG is read back here.
Frame inChild(const std::function<Frame()>& draw, const std::string& shot) {
    int fds[2];
    if (::pipe(fds) != 0) return Frame{{}, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const Frame frame = draw();
        const std::string report = frame.error.empty() ? std::string("ok") : frame.error;
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        report.append(buffer, std::size_t(n));
    }
    ::close(fds[0]);
    ::kill(pid, SIGKILL);  // gone already, unless it hung
    ::waitpid(pid, nullptr, 0);
    Frame frame;
    if (report != "ok") {
        frame.error = report.empty() ? "the window's run ended without a word" : report;
        return frame;
    }
    std::string why;
    if (!testsupport::readPng(shot, frame.png, why)) frame.error = why;
    return frame;
}

// How far two frames of the same scene differ: pixels off by more than 32 of 255 in a channel, and
// the longest straight run of them along a row and down a column. Rounding of blends and of texel
// choices may differ here and there; a seam (an edge left out, a column sampled from beside its
// region) is a run of them.
struct FrameDifference {
    int far = 0;
    int longestRow = 0, rowAt = -1;
    int longestColumn = 0, columnAt = -1;
};

FrameDifference compareFrames(const testsupport::PngPixels& a, const testsupport::PngPixels& b) {
    const int w = a.width, h = a.height;
    std::vector<char> off(std::size_t(w) * std::size_t(h), 0);
    FrameDifference d;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::vector<int> p = a.rgbAt(x, y), q = b.rgbAt(x, y);
            int most = 0;
            for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(p[k] - q[k]));
            if (most > 32) off[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1, ++d.far;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0, run = 0; x < w; ++x) {
            run = off[std::size_t(y) * std::size_t(w) + std::size_t(x)] ? run + 1 : 0;
            if (run > d.longestRow) d.longestRow = run, d.rowAt = y;
        }
    for (int x = 0; x < w; ++x)
        for (int y = 0, run = 0; y < h; ++y) {
            run = off[std::size_t(y) * std::size_t(w) + std::size_t(x)] ? run + 1 : 0;
            if (run > d.longestColumn) d.longestColumn = run, d.columnAt = x;
        }
    return d;
}

// A line this long of differing pixels is a seam, not rounding.
constexpr int kSeamRun = 8;

void expectSameFrame(const testsupport::PngPixels& window, const testsupport::PngPixels& software,
                     const std::string& what) {
    ASSERT_EQ(window.width, software.width) << what;
    ASSERT_EQ(window.height, software.height) << what;
    const FrameDifference d = compareFrames(window, software);
    const int w = software.width, h = software.height;
    EXPECT_LT(d.far, w * h / 1000) << what << ": pixels that differ by more than 32 of 255";
    EXPECT_LT(d.longestRow, kSeamRun) << what << ": a line of " << d.longestRow
                                      << " different pixels along row " << d.rowAt;
    EXPECT_LT(d.longestColumn, kSeamRun) << what << ": a line of " << d.longestColumn
                                         << " different pixels down column " << d.columnAt;
}

// A scratch folder, gone with the test.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("toyphone-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

class WindowPicture : public ::testing::TestWithParam<StillScreen> {};

TEST_P(WindowPicture, TheWindowShowsTheHeadlessFrameWithoutSeams) {
    const StillScreen& still = GetParam();
    const ScratchFolder dir("window");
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
    const std::string windowShot = (dir.path / "window.png").string();
    const Frame window = inChild([&] { return drawStill(still, false, windowShot, width, height); }, windowShot);
    driver.reset();
    display.reset();
    const Frame software = drawStill(still, true, (dir.path / "headless.png").string(), width, height);
    ASSERT_EQ(window.error, "");
    ASSERT_EQ(software.error, "");
    expectSameFrame(window.png, software.png, still.skeleton);
}

std::string stillName(const ::testing::TestParamInfo<StillScreen>& info) {
    std::string name = fs::path(info.param.skeleton).filename().string();
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(StillScreens, WindowPicture, ::testing::ValuesIn(kStillScreens), stillName);

// The tour, played once in a window and once headless from the same seed with fixed frames: every
// screen and window of the game, animated ones included, on the phone's shape, a tablet's and sideways.
struct TourShape {
    int width, height;
};
const TourShape kTourShapes[] = {{450, 900}, {768, 1024}, {1024, 768}};

void PrintTo(const TourShape& shape, std::ostream* out) { *out << shape.width << "x" << shape.height; }

const char* const kTour = TOYPHONE_SOURCE_DIR "/tests/e2e/tour.script";

// Plays the tour in `folder` (its pictures land there); "" when it ran to the end, else why not.
std::string playTour(const TourShape& shape, bool inWindow, const fs::path& folder) {
    if (::chdir(folder.c_str()) != 0) return "cannot enter " + folder.string();
    // The game's log of a whole tour is long: it is kept beside the pictures, not in the test's output.
    if (!std::freopen((folder / "log.txt").c_str(), "w", stderr)) return "cannot write the log";
    host::HostOptions o;
    o.width = shape.width;
    o.height = shape.height;
    o.assets = TOYPHONE_ASSET_DIR;
    o.dataDir = (folder / "data").string();
    o.headless = !inWindow;
    o.fixedFrames = inWindow;
    o.seed = 7;
    o.noJava = true;
    o.script = kTour;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status;
    {
        host::HostRun run(o, out, err);
        status = run.run();
    }
    std::string why;
    if (status != 0) {
        std::rewind(err);
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, err))
            if (std::string(buffer).rfind("toyphone:", 0) == 0) why += buffer;
        why = "status " + std::to_string(status) + ": " + why;
    }
    std::fclose(out);
    std::fclose(err);
    return why;
}

// Runs `play` in a forked child, bounded in time; its report ("" for all well) comes back.
struct ChildRun {
    pid_t pid = -1;
    int report = -1;
};

ChildRun startChild(const std::function<std::string()>& play) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string why = play();
        const std::string report = why.empty() ? std::string("ok") : why;
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

std::string finishChild(ChildRun& child, std::chrono::seconds limit) {
    if (child.pid < 0) return "no child";
    std::string report;
    pollfd p{child.report, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[512];
        const ssize_t n = ::read(child.report, buffer, sizeof buffer);
        if (n <= 0) break;
        report.append(buffer, std::size_t(n));
    }
    ::close(child.report);
    ::kill(child.pid, SIGKILL);  // gone already, unless it hung
    ::waitpid(child.pid, nullptr, 0);
    if (report == "ok") return "";
    return report.empty() ? "the run ended without a word, or not within the time" : report;
}

class WindowTour : public ::testing::TestWithParam<TourShape> {};

TEST_P(WindowTour, EveryPictureOfTheTourIsTheHeadlessOne) {
    const TourShape shape = GetParam();
    ASSERT_TRUE(onPath("Xvfb")) << "the window's tour needs Xvfb (Debian's xvfb)";
    host::Script tour;
    std::string why;
    ASSERT_TRUE(host::loadScript(kTour, tour, why)) << why;
    std::vector<std::string> pictures;
    for (const host::ScriptCommand& c : tour.commands)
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
        return playTour(shape, true, inWindow);
    });
    ChildRun software = startChild([&] {
        unsetenv("DISPLAY");
        return playTour(shape, false, headless);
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

std::string shapeName(const ::testing::TestParamInfo<TourShape>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowTour, ::testing::ValuesIn(kTourShapes), shapeName);

}  // namespace
