/*
 * Decodes an image with SDL_image into tightly packed RGBA bytes and looks up single pixels in
 * them.
 */
#include "support/PngPixels.h"

#include <SDL.h>
#include <SDL_image.h>

namespace testsupport {

std::vector<int> PngPixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // Four bytes per pixel: in an image 10 wide, x 2 and y 1 start at (10 + 2) * 4 = 48.
    const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

std::vector<int> PngPixels::rgbAt(int x, int y) const {
    std::vector<int> p = at(x, y);
    if (!p.empty()) p.pop_back();
    return p;
}

bool readPng(const std::string& path, PngPixels& out, std::string& why) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        why = IMG_GetError();
        return false;
    }
    // RGBA32 fixes the byte order as r, g, b, a on any platform, which at() relies on.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        why = SDL_GetError();
        return false;
    }
    out.width = converted->w;
    out.height = converted->h;
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(converted->pixels) + std::size_t(y) * std::size_t(converted->pitch);
        std::copy(row, row + std::size_t(out.width) * 4, out.rgba.begin() + long(std::size_t(y) * std::size_t(out.width) * 4));
    }
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace testsupport
