// The window shows what a headless run draws: one still frame of a screen's skeleton (home, the
// ringing card, the charger), drawn in a real X window (a virtual X server when one is installed, else SDL's offscreen window) and by
// the software path, compared pixel by pixel.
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
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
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

class WindowPicture : public ::testing::TestWithParam<StillScreen> {};

TEST_P(WindowPicture, TheWindowShowsTheHeadlessFrameWithoutSeams) {
    const StillScreen& still = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("toyphone-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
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
    const std::string windowShot = (dir / "window.png").string();
    const Frame window = inChild([&] { return drawStill(still, false, windowShot, width, height); }, windowShot);
    driver.reset();
    display.reset();
    const Frame software = drawStill(still, true, (dir / "headless.png").string(), width, height);
    fs::remove_all(dir);
    ASSERT_EQ(window.error, "");
    ASSERT_EQ(software.error, "");
    ASSERT_EQ(window.png.width, software.png.width);
    ASSERT_EQ(window.png.height, software.png.height);

    // Rounding of blends and of texel choices on texel boundaries may differ by a little, here and
    // there; a seam is a row or a column of clearly different pixels (an edge left out, or sampled
    // from beside its atlas region), filtering a fringe along every soft edge.
    const int w = software.png.width, h = software.png.height;
    std::vector<int> inRow(std::size_t(h), 0), inColumn(std::size_t(w), 0);
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::vector<int> a = window.png.rgbAt(x, y), b = software.png.rgbAt(x, y);
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a[std::size_t(k)] - b[std::size_t(k)]));
            if (d > 32) ++far, ++inRow[std::size_t(y)], ++inColumn[std::size_t(x)];
        }
    const auto worstRow = std::max_element(inRow.begin(), inRow.end());
    const auto worstColumn = std::max_element(inColumn.begin(), inColumn.end());
    EXPECT_LT(far, w * h / 400) << still.skeleton << ": pixels that differ by more than 32 of 255";
    EXPECT_LT(*worstRow, w / 10) << still.skeleton << ": a line of different pixels along row "
                                 << (worstRow - inRow.begin());
    EXPECT_LT(*worstColumn, h / 10) << still.skeleton << ": a line of different pixels down column "
                                    << (worstColumn - inColumn.begin());
}

std::string stillName(const ::testing::TestParamInfo<StillScreen>& info) {
    std::string name = fs::path(info.param.skeleton).filename().string();
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(StillScreens, WindowPicture, ::testing::ValuesIn(kStillScreens), stillName);

}  // namespace
