/*
 * Keeps an image's pixels in memory and lets renderers tell when their copies are stale or
 * orphaned. The constructor gives each texture a fresh id and records it in a mutex-guarded set
 * until the destructor removes it; isLive looks ids up there. setPixels alone changes size, byte
 * layout and opacity, so the three always agree, and the readers pick 3 or 4 bytes a pixel from
 * opaque_.
 */
#include "engine/Texture2D.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace engine {
namespace {
std::atomic<uint64_t> nextTextureId{1};

struct LiveIds {
    std::mutex mutex;
    std::unordered_set<uint64_t> ids;
};
// Never destroyed: textures may go during the process's exit.
LiveIds& liveIds() {
    static LiveIds* live = new LiveIds();
    return *live;
}
}  // namespace

Texture2D::Texture2D() : id_(nextTextureId++) {
    LiveIds& live = liveIds();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.ids.insert(id_);
}

Texture2D::~Texture2D() {
    LiveIds& live = liveIds();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.ids.erase(id_);
}

bool Texture2D::isLive(uint64_t id) {
    LiveIds& live = liveIds();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.ids.count(id) != 0;
}

Texture2D* Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    auto* t = new Texture2D();
    t->setPixels(width, height, std::move(rgba));
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createEmpty() {
    auto* t = new Texture2D();
    t->autorelease();
    return t;
}

void Texture2D::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    // A byte count that does not match the size empties the texture: 2 x 2 needs exactly 16 bytes.
    // The version still rises, so the change is noticed.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        width = height = 0;
        rgba.clear();
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    opaque_ = !pixels_.empty();
    for (size_t i = 3; i < pixels_.size() && opaque_; i += 4) opaque_ = pixels_[i] == 255;
    if (opaque_) {
        // The alpha bytes say nothing: packed to RGB in place, a quarter of the pixels' memory goes.
        size_t out = 0;
        // Packing in place works because out never overtakes i: the third pixel moves from byte 8
        // to byte 6, behind everything still to be read.
        for (size_t i = 0; i < pixels_.size(); i += 4, out += 3) {
            pixels_[out] = pixels_[i];
            pixels_[out + 1] = pixels_[i + 1];
            pixels_[out + 2] = pixels_[i + 2];
        }
        pixels_.resize(out);
        pixels_.shrink_to_fit();
    }
    ++version_;
}

std::vector<uint8_t> Texture2D::rgbaPixels() const {
    if (!opaque_) return pixels_;
    std::vector<uint8_t> rgba(pixels_.size() / 3 * 4);
    for (size_t i = 0, o = 0; i < pixels_.size(); i += 3, o += 4) {
        rgba[o] = pixels_[i];
        rgba[o + 1] = pixels_[i + 1];
        rgba[o + 2] = pixels_[i + 2];
        rgba[o + 3] = 255;
    }
    return rgba;
}

uint8_t Texture2D::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    if (opaque_) return 255;
    // Only four-byte pixels get here. With width 4, (1, 2) is pixel 9, so its alpha is byte 39.
    return pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4 + 3];
}

}  // namespace engine
