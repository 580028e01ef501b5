/*
 * Turns an encoded picture into tightly packed RGBA bytes owned by the Image. The file loader
 * reads the whole file and passes it to the in-memory loader, which checks the size claimed in the
 * header, decodes through SDL2_image, converts the surface and copies its rows. Each failure
 * leaves the image empty, so a picture loaded earlier does not survive a failed reload.
 */
#include "engine/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

#include "engine/FileUtils.h"
#include "engine/ImageHeader.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Threads that arrive together wait here until the one set-up has finished.
void initDecoders() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP); });
}

}  // namespace

bool Image::initWithImageFile(const std::string& fullPath) {
    FileUtils* files = FileUtils::getInstance();
    std::vector<uint8_t> bytes = files->getDataFromFile(fullPath);
    if (bytes.empty()) {
        // A missing or unreadable file was reported by the read itself.
        if (files->getFileSize(fullPath) == 0) log("Image: %s is empty", fullPath.c_str());
        width_ = height_ = 0;
        rgba_.clear();
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), fullPath);
}

bool Image::initWithImageData(const uint8_t* data, std::size_t size, const std::string& nameForLog) {
    width_ = height_ = 0;
    rgba_.clear();
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (!data || size == 0 || size > size_t(INT32_MAX)) {
        log("Image: no data in %s", nameForLog.c_str());
        return false;
    }
    // The decoder would allocate what the header claims before reading a single row.
    std::uint32_t claimedWidth = 0, claimedHeight = 0;
    if (readImageSize(data, size, claimedWidth, claimedHeight) &&
        (claimedWidth > kMaxSide || claimedHeight > kMaxSide)) {
        log("Image: %s claims %ux%u pixels, more than %u on a side; not decoded", nameForLog.c_str(),
            unsigned(claimedWidth), unsigned(claimedHeight), unsigned(kMaxSide));
        return false;
    }
    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    // The 1 hands rw over to SDL_image, which closes it on failure too, so no path here frees it.
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        log("Image: cannot decode %s: %s", nameForLog.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        log("Image: cannot convert %s: %s", nameForLog.c_str(), SDL_GetError());
        return false;
    }
    width_ = rgba->w;
    height_ = rgba->h;
    const size_t rowBytes = size_t(width_) * 4;
    rgba_.resize(rowBytes * size_t(height_));
    SDL_LockSurface(rgba);
    // SDL may pad each row, making pitch larger than rowBytes; copying row by row drops that
    // padding.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(rgba_.data() + size_t(y) * rowBytes, static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

std::vector<uint8_t> Image::takeData() {
    width_ = height_ = 0;
    return std::move(rgba_);
}

}  // namespace engine
