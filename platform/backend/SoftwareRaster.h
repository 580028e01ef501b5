#pragma once
// Draws textured, coloured triangles into 32-bit pixels (0xAARRGGBB) on the
// CPU, for headless frames: nearest texel sampling, straight alpha, the three
// blend modes, one clip rectangle. Pixel centres decide coverage with
// half-open edges, so triangles that share an edge never both draw it (a
// blended quad shows no seam along its diagonal).
#include <cstdint>

#include "engine/Renderer.h"
#include "engine/Types.h"

namespace engine {

// Straight-alpha texels, rows top to bottom.
struct RasterImage {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
};

// x, y in pixels from the top-left; u, v 0..1 across the image.
struct RasterPoint {
    float x, y, u, v;
    Color4B color;
};

class SoftwareRaster {
public:
    // Half-open pixel box.
    struct Box {
        int x0, y0, x1, y1;
    };

    // pitch in pixels.
    void setTarget(uint32_t* pixels, int width, int height, int pitch);
    int height() const { return height_; }
    // Kept inside the target.
    void setClip(int x0, int y0, int x1, int y1);
    void resetClip() { setClip(0, 0, width_, height_); }
    const Box& clip() const { return clip_; }
    void clear(uint32_t argb) { clearRows(argb, 0, height_); }
    // A null image fills with the vertex colours.
    void fillTriangle(const RasterImage* image, BlendMode mode, const RasterPoint& a, const RasterPoint& b,
                      const RasterPoint& c) {
        fillRows(clip_, 0, height_, image, mode, a, b, c);
    }

    // The same for rows [rowBegin, rowEnd) only, inside `clip`: threads may draw disjoint rows at once.
    void clearRows(uint32_t argb, int rowBegin, int rowEnd) const;
    void fillRows(const Box& clip, int rowBegin, int rowEnd, const RasterImage* image, BlendMode mode,
                  const RasterPoint& a, const RasterPoint& b, const RasterPoint& c) const;

    static uint32_t toArgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    }

private:
    uint32_t* pixels_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    Box clip_{0, 0, 0, 0};
};

}  // namespace engine
