#pragma once
// The picture size a PNG, JPEG or WebP file claims in its header, read
// without decoding, so that a file claiming more than can be drawn is
// refused before its pixels are allocated.
#include <cstddef>
#include <cstdint>

namespace engine {

// False when the bytes are none of the three or the header is cut short.
bool readImageSize(const std::uint8_t* data, std::size_t size, std::uint32_t& width, std::uint32_t& height);

}  // namespace engine
