#pragma once
// What the window-picture tests share: a virtual X server of their own, runs of the host in forked
// children bounded in time, and the comparison of a window's frame with the headless one; the
// host-run tests use its environment setting and its runs of the host too.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HostOptions.h"
#include "support/PngPixels.h"

namespace windowtest {

// True when `program` is an executable file in a folder of PATH.
bool onPath(const std::string& program);

// An X server of its own on a free display (Xvfb, 2048 x 2048), stopped by the destructor;
// display() is empty when it did not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Sets (or, with nullptr, unsets) environment variables until the end of the scope, then puts
// back what was there.
class ScopedEnv {
public:
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> values);
    ScopedEnv(const char* name, const char* value) : ScopedEnv({{name, value}}) {}
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A scratch folder named for the test process, gone with the test.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

// One run of the host in this process: its status and what it wrote.
struct HostOutput {
    int status = 0;
    std::string out, err;
};
HostOutput runHostCapturing(const host::HostOptions& options);
// The same, "" when it ended well, else its status and its own lines.
std::string runHost(const host::HostOptions& options);

// A forked child running `play`, whose report ("" for all well) finish() reads back.
struct ChildRun {
    pid_t pid = -1;
    int report = -1;
};
ChildRun startChild(const std::function<std::string()>& play);
// Waits up to `limit` for the child's report and ends the child.
std::string finishChild(ChildRun& child, std::chrono::seconds limit);

// How far two frames of the same scene differ: pixels off by more than 32 of 255 in a channel, and
// the longest straight run of them along a row and down a column. Rounding of blends and of texel
// choices may differ here and there; a seam (an edge left out, a column sampled from beside its
// region) is a run of them.
struct FrameDifference {
    int far = 0;
    int longestRow = 0, rowAt = -1;
    int longestColumn = 0, columnAt = -1;
};
FrameDifference compareFrames(const testsupport::PngPixels& a, const testsupport::PngPixels& b);

// Fails the test on frames of different sizes, more than a thousandth of their pixels far off, or
// a line of differing pixels; `what` names the frame.
void expectSameFrame(const testsupport::PngPixels& window, const testsupport::PngPixels& software,
                     const std::string& what);

}  // namespace windowtest
