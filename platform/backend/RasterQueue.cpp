/*
 * Collects a clear and triangles on the calling thread, then draws them in bands on that thread
 * and the helpers together. A flush announces work by raising a generation number under the mutex
 * and returns once no helper is busy. Between flushes the helpers sleep, so the command list is
 * filled without a lock.
 */
#include "backend/RasterQueue.h"

#include <algorithm>

namespace engine {

namespace {
// Rows per band: small enough to share the work evenly, large enough that each band skips
// most triangles at once.
constexpr int kBandRows = 64;
}  // namespace

RasterQueue::RasterQueue(SoftwareRaster& raster, int threads) : raster_(raster) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

RasterQueue::~RasterQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void RasterQueue::begin(uint32_t clearArgb) {
    commands_.clear();
    clearPending_ = true;
    clearArgb_ = clearArgb;
}

void RasterQueue::add(std::shared_ptr<const std::vector<uint32_t>> texels, const RasterImage* image, BlendMode mode,
                      const RasterPoint& a, const RasterPoint& b, const RasterPoint& c) {
    // The clip in force is copied now, as later clip changes must not affect triangles already
    // queued.
    Command cmd{std::move(texels), image ? *image : RasterImage{}, image != nullptr, mode, a, b, c, raster_.clip()};
    commands_.push_back(std::move(cmd));
}

void RasterQueue::drawBands() {
    for (;;) {
        int band;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (nextBand_ >= bandCount_) return;
            band = nextBand_++;
        }
        const int y0 = band * kBandRows, y1 = y0 + kBandRows;
        if (clearPending_) raster_.clearRows(clearArgb_, y0, y1);
        for (const Command& c : commands_)
            raster_.fillRows(c.clip, y0, y1, c.textured ? &c.image : nullptr, c.mode, c.a, c.b, c.c);
    }
}

void RasterQueue::work() {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Comparing generations also ignores spurious wake-ups and catches a notice sent before
        // the wait began.
        wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        lock.unlock();
        drawBands();
        lock.lock();
        if (--busy_ == 0) done_.notify_one();
    }
}

void RasterQueue::flush() {
    if (!clearPending_ && commands_.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nextBand_ = 0;
        // Rounded up: 100 rows give (100 + 63) / 64 = 2 bands, the second reaching past the last
        // row.
        bandCount_ = (raster_.height() + kBandRows - 1) / kBandRows;
        // Each helper counts itself out, even one that found no band left.
        busy_ = int(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    drawBands();
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return busy_ == 0; });
    }
    commands_.clear();
    clearPending_ = false;
}

}  // namespace engine
