#pragma once
// An image in memory that renderers draw from. Backends keep their own
// copies keyed by id() and refresh them when version() changes. A texture
// without transparency is kept as RGB, three bytes a pixel.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Straight (not premultiplied) RGBA, rows top to bottom. Empty pixels make an empty texture.
    // When every pixel is opaque the alpha bytes are dropped (getChannels() is then 3).
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    static Texture2D* createEmpty();
    ~Texture2D() override;
    // True while the texture of that id exists: a renderer's copy of one that has gone can go too.
    static bool isLive(uint64_t id);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    // getChannels() bytes a pixel: RGBA, or RGB for an opaque texture.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int getChannels() const { return opaque_ ? 3 : 4; }
    // The pixels as RGBA whatever they are kept as.
    std::vector<uint8_t> rgbaPixels() const;
    std::size_t getByteSize() const { return pixels_.size(); }
    // Alpha of the pixel at (x, y) counted from the top-left; 0 outside the image.
    uint8_t alphaAt(int x, int y) const;
    // True when every pixel is fully opaque: renderers may skip blending.
    bool isOpaque() const { return opaque_; }

    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

private:
    Texture2D();
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 0;
};

}  // namespace engine
