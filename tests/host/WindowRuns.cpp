/*
 * Forks a private X server, runs the host in this process or in a forked child, and compares two
 * decoded frames. Both forks answer through a pipe that the parent polls in steps of 200 ms
 * against a steady-clock deadline, so a silent process costs bounded waiting. A child from
 * startChild has to be handed to finishChild, which kills and reaps it. The environment and folder
 * helpers undo their work in their destructors, so their scope must enclose the runs that depend
 * on them.
 */
#include "WindowRuns.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "HostRun.h"

namespace windowtest {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    for (std::size_t at = 0; at <= rest.size();) {
        // For "/a:/b" the first end is 2 and the folder "/a"; then at is 3, find returns npos, and
        // min clips it to 5 for "/b". at then becomes 6, past the size, which ends the loop.
        const std::size_t end = std::min(rest.find(':', at), rest.size());
        if (::access((rest.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // pipe() sets no close-on-exec flag, so the write end stays open in the server under this
        // same number.
        const std::string fd = std::to_string(fds[1]);
        // Large enough for the tallest tablet window unshrunk.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2048x2048x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The number may arrive in pieces, so reading goes on to the newline: "99\n" becomes ":99".
    // Without one, display_ stays empty. A failed fork leaves pid_ at -1 and skips the wait.
    while (pid_ > 0 && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char c[16];
        const ssize_t n = ::read(fds[0], c, sizeof c);
        // End of file means the server, or the child whose exec failed, has gone. It is seen only
        // because the parent closed its own write end above.
        if (n <= 0) break;
        number.append(c, std::size_t(n));
    }
    ::close(fds[0]);
    if (number.find('\n') != std::string::npos) display_ = ":" + number.substr(0, number.find('\n'));
}

VirtualDisplay::~VirtualDisplay() {
    // kill() with 0 or -1 would signal a whole group of processes, not one child.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // Fifty waits of 100 ms give the server about 5 seconds to stop by itself before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

ScopedEnv::ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values) {
    for (const auto& [name, value] : values) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv can overwrite it. nullopt marks a variable that
        // was unset, which is not the same as one set to "".
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        value ? setenv(name, value, 1) : unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    // Last set, first put back: a name given twice ends as it was before the first.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
}

ScratchFolder::ScratchFolder(const std::string& name)
    : path(std::filesystem::temp_directory_path() / ("toyphone-" + name + "-" + std::to_string(::getpid()))) {
    std::error_code ignored;
    // Clears what an earlier process with the same id may have left. Two live folders of one name
    // in this process would share the path.
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

namespace {
std::string readAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    return text;
}
}  // namespace

HostOutput runHostCapturing(const host::HostOptions& options) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    HostOutput result;
    {
        // The inner scope destroys the run before its streams are read back and closed.
        host::HostRun run(options, out, err);
        result.status = run.run();
    }
    result.out = readAll(out);
    result.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return result;
}

std::string runHost(const host::HostOptions& options) {
    const HostOutput result = runHostCapturing(options);
    return result.status == 0 ? "" : "status " + std::to_string(result.status) + ": " + result.err;
}

ChildRun startChild(const std::function<std::string()>& play) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string why = play();
        // Success is sent as "ok" because an empty pipe is what a crashed child leaves. _exit then
        // skips the exit handlers and stdio buffers inherited from the parent.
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
    // A second call now returns "no child" and cannot signal a process that has since been given
    // the same id.
    child.pid = -1;
    if (report == "ok") return "";
    return report.empty() ? "the run ended without a word, or not within the time" : report;
}

FrameDifference compareFrames(const testsupport::PngPixels& a, const testsupport::PngPixels& b) {
    const int w = a.width, h = a.height;
    // The marks are kept for all pixels so that rows and columns can be scanned separately
    // afterwards. b is read at a's coordinates, so both frames must have the same size.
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
            // run starts at 0 in each row, so a streak never continues from the right edge into
            // the next row.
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

namespace {
// A line this long of differing pixels is a seam, not rounding.
constexpr int kSeamRun = 8;
}  // namespace

void expectSameFrame(const testsupport::PngPixels& window, const testsupport::PngPixels& software,
                     const std::string& what) {
    // ASSERT leaves only this function; the calling test goes on after a size mismatch.
    ASSERT_EQ(window.width, software.width) << what;
    ASSERT_EQ(window.height, software.height) << what;
    const FrameDifference d = compareFrames(window, software);
    const int w = software.width, h = software.height;
    // Integer division: 200 x 300 pixels give a limit of 60, so 59 pass. Below 1000 pixels the
    // limit is 0 and no frame can pass.
    EXPECT_LT(d.far, w * h / 1000) << what << ": pixels that differ by more than 32 of 255";
    EXPECT_LT(d.longestRow, kSeamRun) << what << ": a line of " << d.longestRow
                                      << " different pixels along row " << d.rowAt;
    EXPECT_LT(d.longestColumn, kSeamRun) << what << ": a line of " << d.longestColumn
                                         << " different pixels down column " << d.columnAt;
}

}  // namespace windowtest
