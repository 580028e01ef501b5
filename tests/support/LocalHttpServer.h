#pragma once
// A small static HTTP server on 127.0.0.1 for tests: it answers GET requests
// from a table of paths, one connection at a time, on a thread of its own
// that the destructor stops. A path may be served slowly (a piece at a time)
// or cut off part way, so that stalls and dropped connections can be shown.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Reply {
        std::string body;
        int status = 200;
        std::string headers;           // extra header lines, each ending in "\r\n"
        std::size_t cutAfter = std::string::npos;  // body bytes sent before the connection is dropped
        std::size_t dripBytes = 0;     // when set, the body goes this many bytes at a time...
        int dripMilliseconds = 0;      // ...with this pause between pieces
    };

    // Answers at most maxConnections connections, then stops listening.
    explicit LocalHttpServer(int maxConnections = 200);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    void serve(const std::string& path, const std::string& body);
    void serve(const std::string& path, const Reply& reply);
    void forget(const std::string& path);
    // The paths asked for, in order, and how often one path was.
    std::vector<std::string> requests() const;
    int requestsFor(const std::string& path) const;
    bool isListening() const { return port_ != 0; }

private:
    void loop(int maxConnections);
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

}  // namespace testsupport
