/*
 * Serves canned replies over a loopback socket. The constructor opens the listener and starts a
 * thread running loop(), which accepts a connection, lets answer() handle it and closes it before
 * taking the next. Tests change the reply table and read the request list from their own thread,
 * so both are guarded by mutex_, while the atomic stop_ ends the thread's loops.
 */
#include "support/LocalHttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace testsupport {
namespace {

// send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung up
// into a false result instead of a SIGPIPE that would kill the test process.
bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer(int maxConnections) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listener_, 8);
    // Started last, when the listener and port_ are set; neither is written again, so they are
    // read without the lock.
    thread_ = std::thread([this, maxConnections] { loop(maxConnections); });
}

LocalHttpServer::~LocalHttpServer() {
    // The flag must be set before join(), or the thread could keep waiting for connections. The
    // listener is closed only once the thread no longer uses it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::serve(const std::string& path, const std::string& body) {
    Reply reply;
    reply.body = body;
    serve(path, reply);
}

void LocalHttpServer::serve(const std::string& path, const Reply& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[path] = reply;
}

void LocalHttpServer::forget(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_.erase(path);
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int LocalHttpServer::requestsFor(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(std::count(requests_.begin(), requests_.end(), path));
}

void LocalHttpServer::loop(int maxConnections) {
    for (int served = 0; served < maxConnections && !stop_;) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms limit makes an idle server look at stop_ regularly; a timeout does not count
        // as served.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        ++served;
        answer(connection);
        ::close(connection);
    }
}

void LocalHttpServer::answer(int connection) {
    // A client that goes silent blocks recv() for 2 s at most, then is dropped without a reply.
    timeval timeout{2, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, std::size_t(n));
    }
    // "GET /path HTTP/1.1"
    const std::size_t start = request.find(' ') + 1;
    // For "GET /a HTTP/1.1" start is 4 and the next space is at 6, giving the two characters "/a".
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Reply reply;
    {
        // The reply is copied under the lock and sent after it, so a slow reply does not block
        // serve() or requests(). Unknown paths are recorded too.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(path);
        auto it = replies_.find(path);
        if (it == replies_.end()) {
            reply.status = 404;
            reply.body = "not here";
        } else {
            reply = it->second;
        }
    }
    // Content-Length gives the full body size even when cutAfter shortens it, so the client can
    // tell that the transfer broke off.
    const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                             "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                             "\r\nConnection: close\r\n" + reply.headers + "\r\n";
    if (!sendAll(connection, head.data(), head.size())) return;
    const std::size_t size = std::min(reply.body.size(), reply.cutAfter);
    // Without dripBytes the body goes as one piece. With 10 bytes, cutAfter 7 and dripBytes 3, the
    // pieces are 3, 3 and 1.
    const std::size_t piece = reply.dripBytes ? reply.dripBytes : std::max<std::size_t>(size, 1);
    for (std::size_t sent = 0; sent < size && !stop_; sent += piece) {
        if (!sendAll(connection, reply.body.data() + sent, std::min(piece, size - sent))) return;
        if (reply.dripMilliseconds) std::this_thread::sleep_for(std::chrono::milliseconds(reply.dripMilliseconds));
    }
}

}  // namespace testsupport
