#pragma once
// Fetching one address into memory. Called on a worker thread; an
// implementation must not touch the scene graph. Only http and https
// addresses are fetched (redirects included).
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Downloader {
public:
    // Fraction 0..1 of the current fetch; may be called many times.
    using Progress = std::function<void(double fraction)>;
    virtual ~Downloader() = default;
    // True with the body for a 2xx answer; false with a short reason otherwise.
    virtual bool fetch(const std::string& url, std::string& body, std::string& error, const Progress& progress) = 0;
};

// libcurl, with connection and stall timeouts.
std::shared_ptr<Downloader> makeHttpDownloader();

}  // namespace engine
