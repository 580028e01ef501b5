/*
 * Downloads over http and https with libcurl, passing the body to the caller piece by piece. fetch
 * blocks in curl_easy_perform, which calls onData for body bytes and onProgress for progress;
 * either can stop the transfer through the shared Transfer record. fetchText builds on fetch by
 * collecting the pieces into a string with a size limit.
 */
#include <curl/curl.h>

#include <mutex>

#include "engine/AssetManifest.h"
#include "engine/Downloader.h"

namespace engine {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kStallBytesPerSecond = 16;
constexpr long kStallSeconds = 30;
constexpr long kMaxRedirects = 5;

// Points at fetch's own arguments, which outlive the transfer because fetch waits for it.
struct Transfer {
    CURL* curl;
    const Downloader::Sink* sink;
    const Downloader::Progress* progress;
    bool stopped = false;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // An error page is not the body asked for.
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    // Claiming the bytes as handled lets the transfer finish normally, so fetch can report the
    // HTTP status instead of a write error.
    if (status < 200 || status > 299) return size * count;
    if (!(*t->sink)(data, size * count)) {
        t->stopped = true;
        // Returning fewer bytes than were given makes curl abort; stopped records that the caller
        // asked for it.
        return 0;
    }
    return size * count;
}

// Also called while no data flows, so a stop is seen within about a second.
int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (!*t->progress) return 0;
    // The total is 0 while the length is unknown, and the progress then reads 0.0.
    if ((*t->progress)(total > 0 ? double(now) / double(total) : 0.0)) return 0;
    t->stopped = true;
    return 1;
}

class HttpDownloader : public Downloader {
public:
    HttpDownloader() {
        static std::once_flag once;
        // Global setup must run once before any handle is made, even when several threads create
        // downloaders.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    bool fetch(const std::string& url, const Sink& sink, std::string& error, const Progress& progress) override {
        if (!isWebAddress(url)) {
            error = "not an http address";
            return false;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            error = "no transfer handle";
            return false;
        }
        Transfer transfer{curl, &sink, &progress};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // isWebAddress saw only the first address; this holds redirects to the same two protocols.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        // There is no limit on total time, so a long download may go on; it is dropped only after
        // staying below 16 bytes a second for 30 seconds.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        // Keeps curl from using signals for timeouts, which is needed when transfers run on
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // Without this curl never calls onProgress.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        // The status must be read before cleanup frees the handle.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK) {
            error = transfer.stopped ? "stopped" : curl_easy_strerror(code);
            return false;
        }
        // curl reports CURLE_OK for a 404 too, so the status needs its own check.
        if (status < 200 || status > 299) {
            error = "HTTP status " + std::to_string(status);
            return false;
        }
        if (progress) progress(1.0);
        return true;
    }
};

}  // namespace

bool Downloader::fetchText(const std::string& url, std::string& body, std::uint64_t maxBytes, std::string& error,
                           const Progress& progress) {
    body.clear();
    bool tooLong = false;
    const bool ok = fetch(
        url,
        [&](const char* data, std::size_t size) {
            // The assignment sets the flag and its negation returns false, which stops the
            // transfer. With maxBytes 10 and 8 bytes held, 2 more fit but 3 do not.
            if (body.size() + size > maxBytes) return !(tooLong = true);
            body.append(data, size);
            return true;
        },
        error, progress);
    // Replaces the plain "stopped" that fetch reports for a refused piece.
    if (tooLong) error = "more than " + std::to_string(maxBytes) + " bytes";
    // A partial body is never handed back.
    if (!ok) body.clear();
    return ok;
}

std::shared_ptr<Downloader> makeHttpDownloader() { return std::make_shared<HttpDownloader>(); }

}  // namespace engine
