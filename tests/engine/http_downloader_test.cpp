/*
 * Tests the HTTP downloader against a small server in the same process. LoopbackServer runs one
 * thread that takes connections in turn, reads the request head, keeps its first line and sends
 * the next canned reply, so the order of the fetches must match the order of the replies. The
 * tests check bodies, progress, errors and the request lines seen.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/Downloader.h"

using namespace engine;

namespace {

// Answers each connection on a loopback port with the next canned reply, then closes it.
class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port, which getsockname() reads back after the bind.
        addr.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 4);
        // The socket is already listening, so a client may connect before accept() is reached.
        // Starting the thread in the body also means that firstLines_, declared after thread_, has
        // been constructed.
        thread_ = std::thread([this] {
            for (const std::string& reply : replies_) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0) return;
                char buffer[4096];
                std::string request;
                // A request can arrive in several pieces, so reading goes on to the blank line
                // that ends the headers.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                    if (n <= 0) break;
                    request.append(buffer, std::size_t(n));
                }
                firstLines_ += request.substr(0, request.find("\r\n")) + "\n";
                ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    // Shutting the socket down wakes a thread still waiting in accept(), which then returns;
    // without it the join could wait for ever when replies are left over.
    ~LoopbackServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    const std::string& requests() const { return firstLines_; }

private:
    std::vector<std::string> replies_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string firstLines_;
};

std::string reply(const std::string& status, const std::string& body, const std::string& extra = "") {
    // extra goes in before the blank line and so must bring its own line ending, as the Location
    // header does.
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

TEST(HttpDownloader, FetchesBodiesReportsFailuresAndFollowsOnlyHttpRedirects) {
    const std::string body(100000, 'x');
    std::string moved;
    {
        LoopbackServer server({reply("200 OK", body), reply("404 Not Found", "nope"),
                               reply("302 Found", "", "Location: file:///etc/passwd\r\n")});
        auto http = makeHttpDownloader();
        std::string got, error;
        double last = 0;
        int calls = 0;
        ASSERT_TRUE(http->fetchText(server.url("/pack.zip"), got, 1u << 20, error, [&](double f) {
            EXPECT_GE(f, last);
            last = f;
            ++calls;
            return true;
        })) << error;
        EXPECT_EQ(got, body);
        EXPECT_GT(calls, 0);
        EXPECT_DOUBLE_EQ(last, 1.0);

        EXPECT_FALSE(http->fetchText(server.url("/missing"), got, 1u << 20, error, nullptr));
        EXPECT_EQ(error, "HTTP status 404");

        EXPECT_FALSE(http->fetchText(server.url("/moved"), got, 1u << 20, error, nullptr)) << "no redirect to a local file";
        EXPECT_TRUE(got.empty() || got.find("root:") == std::string::npos);
        // Copied out because the server ends with this block.
        moved = server.requests();
    }
    // One line for each fetch shows that none was repeated; a retry would have used up the next
    // reply.
    EXPECT_EQ(moved, "GET /pack.zip HTTP/1.1\nGET /missing HTTP/1.1\nGET /moved HTTP/1.1\n");
}

TEST(HttpDownloader, NothingListeningIsAFailureNotAHang) {
    // Bind a port and close it again: nothing answers there.
    int port = 0;
    {
        // With no replies the thread ends at once, and leaving the block closes the port.
        LoopbackServer gone({});
        port = std::stoi(gone.url("").substr(std::string("http://127.0.0.1:").size()));
    }
    auto http = makeHttpDownloader();
    std::string got, error;
    EXPECT_FALSE(http->fetchText("http://127.0.0.1:" + std::to_string(port) + "/x", got, 1u << 20, error, nullptr));
    EXPECT_FALSE(error.empty());
}

}  // namespace
