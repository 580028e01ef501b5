#pragma once
// The host's --download-pack: once the home screen shows, asks the download
// manager for one language's voice pack, so that a grown-up can watch the
// progress bar, the busy overlay and the installed mark in a real run.
#include <string>

namespace host {

class PackDownload {
public:
    explicit PackDownload(std::string code) : code_(std::move(code)) {}
    // Called between frames; acts the first time the home screen is running. A code without a
    // voice pack (English, unknown codes) gets one log line instead.
    void beforeFrame();
    bool done() const { return done_; }

private:
    std::string code_;
    bool done_ = false;
};

}  // namespace host
