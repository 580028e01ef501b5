#pragma once
// Fetching one address. Called on a worker thread; an implementation must
// not touch the scene graph. Only http and https addresses are fetched
// (redirects included). The body goes to a sink piece by piece, so nothing
// needs to be held whole in memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Downloader {
public:
    // Fraction 0..1 of the current fetch; may be called many times. False stops the fetch.
    using Progress = std::function<bool(double fraction)>;
    // The next piece of the body. False stops the fetch.
    using Sink = std::function<bool(const char* data, std::size_t size)>;
    virtual ~Downloader() = default;
    // True once a 2xx answer's body has gone to the sink; false with a short reason otherwise
    // (a sink or progress that stopped the fetch gives "stopped").
    virtual bool fetch(const std::string& url, const Sink& sink, std::string& error, const Progress& progress) = 0;

    // The body into memory, refused past maxBytes.
    bool fetchText(const std::string& url, std::string& body, std::uint64_t maxBytes, std::string& error,
                   const Progress& progress);
};

// libcurl, with connection and stall timeouts.
std::shared_ptr<Downloader> makeHttpDownloader();

}  // namespace engine
