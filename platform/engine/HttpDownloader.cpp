#include <curl/curl.h>

#include <mutex>

#include "engine/Downloader.h"

namespace engine {
namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kStallBytesPerSecond = 16;
constexpr long kStallSeconds = 30;
constexpr long kMaxRedirects = 5;

struct Transfer {
    std::string* body;
    const Downloader::Progress* progress;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->body->append(data, size * count);
    return size * count;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    const auto* t = static_cast<Transfer*>(user);
    if (total > 0 && *t->progress) (*t->progress)(double(now) / double(total));
    return 0;
}

class HttpDownloader : public Downloader {
public:
    HttpDownloader() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    bool fetch(const std::string& url, std::string& body, std::string& error, const Progress& progress) override {
        body.clear();
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            error = "not an http address";
            return false;
        }
        CURL* curl = curl_easy_init();
        if (!curl) {
            error = "no transfer handle";
            return false;
        }
        Transfer transfer{&body, &progress};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        if (code != CURLE_OK) {
            error = curl_easy_strerror(code);
            return false;
        }
        if (status < 200 || status > 299) {
            error = "HTTP status " + std::to_string(status);
            return false;
        }
        if (progress) progress(1.0);
        return true;
    }
};

}  // namespace

std::shared_ptr<Downloader> makeHttpDownloader() { return std::make_shared<HttpDownloader>(); }

}  // namespace engine
