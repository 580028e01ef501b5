#pragma once
// Headless frames drawn on several cores: triangles are queued as they come
// and drawn when the frame is read or ends, each worker taking bands of rows
// and running the whole queue, in order, over its rows. Every pixel sees the
// same operations in the same order as when drawn alone, so the picture does
// not depend on the number of threads.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/SoftwareRaster.h"

namespace engine {

class RasterQueue {
public:
    // threads: helpers besides the calling thread (0 draws everything on the caller).
    RasterQueue(SoftwareRaster& raster, int threads);
    ~RasterQueue();
    RasterQueue(const RasterQueue&) = delete;
    RasterQueue& operator=(const RasterQueue&) = delete;

    // Forgets anything queued and starts with a clear.
    void begin(uint32_t clearArgb);
    // `texels` keeps the image's pixels alive until they are drawn.
    void add(std::shared_ptr<const std::vector<uint32_t>> texels, const RasterImage* image, BlendMode mode,
             const RasterPoint& a, const RasterPoint& b, const RasterPoint& c);
    // Draws what is queued; afterwards the target holds the frame.
    void flush();

private:
    struct Command {
        std::shared_ptr<const std::vector<uint32_t>> texels;
        RasterImage image;
        bool textured;
        BlendMode mode;
        RasterPoint a, b, c;
        SoftwareRaster::Box clip;
    };
    void drawBands();
    void work();

    SoftwareRaster& raster_;
    std::vector<Command> commands_;
    bool clearPending_ = false;
    uint32_t clearArgb_ = 0;

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    uint64_t generation_ = 0;
    int busy_ = 0;
    bool stop_ = false;
    int nextBand_ = 0;  // guarded by mutex_
    int bandCount_ = 0;
};

}  // namespace engine
