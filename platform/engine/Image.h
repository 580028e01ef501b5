#pragma once
// A decoded picture: PNG, JPEG or WebP (through SDL2_image) as straight RGBA,
// rows top to bottom.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
public:
    // Larger than this on a side cannot be drawn: such a file is refused before it is decoded.
    static constexpr std::uint32_t kMaxSide = 8192;

    // Both return false, with one log line, when the data cannot be decoded.
    bool initWithImageFile(const std::string& fullPath);
    bool initWithImageData(const uint8_t* data, std::size_t size, const std::string& nameForLog = "memory");

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }
    const std::vector<uint8_t>& getData() const { return rgba_; }
    // Moves the pixels out (the image is empty afterwards).
    std::vector<uint8_t> takeData();

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
