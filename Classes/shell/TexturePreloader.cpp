/*
 * Turns atlas and image paths into cached textures without decoding on the main thread. Creation
 * lists the atlas pages, drops what is missing or already cached, and starts one worker that reads
 * and decodes the rest into a shared job. The worker then queues a main-thread step that makes the
 * textures, adds them to the cache and retains them. The job's owner pointer tells that step
 * whether the preloader still exists.
 */
#include "shell/TexturePreloader.h"

#include <fstream>
#include <iterator>
#include <new>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace Game {

// Shared with the worker: it fills `decoded`, the main thread reads it once handed over.
struct TexturePreloader::Job {
    struct Entry {
        std::string key;  // the cache's key: the full path
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        bool ok = false;
    };
    // Filled before the worker starts and not resized afterwards; the worker only writes into
    // existing entries.
    std::vector<Entry> decoded;
    TexturePreloader* owner = nullptr;  // main thread only; null once the preloader is gone
};

TexturePreloader* TexturePreloader::create(const std::vector<std::string>& atlases,
                                           const std::vector<std::string>& images) {
    TexturePreloader* preloader = new (std::nothrow) TexturePreloader();
    if (!preloader) return nullptr;
    preloader->autorelease();
    std::vector<std::string> all;
    for (const std::string& atlas : atlases) {
        std::vector<std::string> pages = atlasPages(atlas);
        all.insert(all.end(), pages.begin(), pages.end());
    }
    all.insert(all.end(), images.begin(), images.end());
    preloader->start(std::move(all));
    return preloader;
}

// For "animations/bg.atlas", a first line "bg.png" gives "animations/bg.png"; later lines of that
// block are skipped until a blank line announces the next page.
std::vector<std::string> TexturePreloader::atlasPages(const std::string& atlasPath) {
    std::vector<std::string> pages;
    const std::string full = engine::FileUtils::getInstance()->fullPathForFilename(atlasPath);
    if (full.empty()) return pages;
    std::ifstream in(full);
    const std::size_t slash = atlasPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : atlasPath.substr(0, slash + 1);
    // A page is a line without a colon right after a blank line (or at the start): its image name.
    bool pageNext = true;
    for (std::string line; std::getline(in, line);) {
        // Removes the carriage return of Windows line endings, which would otherwise end up in the
        // file name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            pageNext = true;
            continue;
        }
        if (pageNext && line.find(':') == std::string::npos) pages.push_back(folder + line);
        pageNext = false;
    }
    return pages;
}

void TexturePreloader::start(std::vector<std::string> images) {
    job = std::make_shared<Job>();
    job->owner = this;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const std::string& image : images) {
        const std::string full = files->fullPathForFilename(image);
        // An image listed twice is queued twice, but the second copy is dropped at hand-over
        // because its key is cached by then.
        if (full.empty() || cache->getTextureForKey(full)) continue;
        Job::Entry entry;
        entry.key = full;
        job->decoded.push_back(std::move(entry));
    }
    if (job->decoded.empty()) {
        // With nothing to decode no thread is started, and isDone is true at once.
        done = true;
        return;
    }
    // Captures the shared job, not the preloader, so the entries stay alive until the queued
    // main-thread step has run.
    worker = std::thread([job = job] {
        for (Job::Entry& entry : job->decoded) {
            std::ifstream in(entry.key, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            engine::Image image;
            // A file that can't be read or decoded keeps ok false and doesn't stop the others.
            if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size(), entry.key)) continue;
            entry.width = image.getWidth();
            entry.height = image.getHeight();
            entry.rgba = image.takeData();
            entry.ok = true;
        }
        // Textures are created and cached on the main thread; the worker touches only file bytes
        // and pixels.
        engine::Director::getInstance()->getScheduler()->performInMainThread([job] {
            TexturePreloader* owner = job->owner;
            if (!owner) return;
            engine::TextureCache* cache = engine::TextureCache::getInstance();
            for (Job::Entry& entry : job->decoded) {
                // A screen that could not wait has decoded it itself: keep the one it uses.
                if (!entry.ok || cache->getTextureForKey(entry.key)) continue;
                engine::Texture2D* texture = engine::Texture2D::createWithPixels(entry.width, entry.height,
                                                                                std::move(entry.rgba));
                if (!texture) continue;
                cache->addTexture(texture, entry.key);
                // This extra reference keeps the texture alive until the destructor, even if
                // nothing has used it yet.
                texture->retain();
                owner->kept.push_back(texture);
            }
            owner->done = true;
        });
    });
}

TexturePreloader::~TexturePreloader() {
    // Cleared first, so a step still waiting in the scheduler returns without touching the
    // destroyed preloader.
    if (job) job->owner = nullptr;
    // Waits for the worker to finish its whole list; destroying a thread that is still joinable
    // would terminate the program.
    if (worker.joinable()) worker.join();
    for (engine::Texture2D* texture : kept) texture->release();
}

}  // namespace Game
