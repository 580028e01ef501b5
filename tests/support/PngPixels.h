#pragma once
// A saved PNG read back as straight RGBA rows, top row first, so that tests
// can look at what a screenshot holds.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct PngPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // {r, g, b, a} of the pixel x from the left, y from the top; empty outside the image.
    std::vector<int> at(int x, int y) const;
    // {r, g, b} of the same pixel.
    std::vector<int> rgbAt(int x, int y) const;
};

// False with the image library's reason in `why` when the file cannot be read.
bool readPng(const std::string& path, PngPixels& out, std::string& why);

}  // namespace testsupport
