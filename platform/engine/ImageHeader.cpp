/*
 * Finds the width and height in the first bytes of a picture by trying PNG, JPEG and WebP in turn.
 * Each parser checks its signature and that the bytes it reads are present, and writes the results
 * just before returning true, so after a failure the caller's values are unchanged.
 */
#include "engine/ImageHeader.h"

#include <cstring>

namespace engine {
namespace {

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// Starts at the last byte, the most significant one: 0x34 0x12 gives 0x1234.
std::uint32_t littleEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool png(const std::uint8_t* d, std::size_t n, std::uint32_t& w, std::uint32_t& h) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The height field ends at byte 24, so this length check covers each read below.
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    w = bigEndian(d + 16, 4);
    h = bigEndian(d + 20, 4);
    return true;
}

bool jpeg(const std::uint8_t* d, std::size_t n, std::uint32_t& w, std::uint32_t& h) {
    if (n < 4 || d[0] != 0xff || d[1] != 0xd8) return false;
    std::size_t at = 2;
    while (at + 4 <= n) {
        if (d[at] != 0xff) return false;
        const std::uint8_t marker = d[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd9)) {  // no length of their own
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 puts the next marker at 20.
        const std::size_t length = bigEndian(d + at + 2, 2);
        // Start-of-frame markers, all but the huffman, arithmetic-coding and restart tables among them.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            if (at + 9 > n) return false;
            h = bigEndian(d + at + 5, 2);
            w = bigEndian(d + at + 7, 2);
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

bool webp(const std::uint8_t* d, std::size_t n, std::uint32_t& w, std::uint32_t& h) {
    // The furthest reads, 27 + 3 and 28 + 2, both end at byte 30.
    if (n < 30 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WEBP", 4) != 0) return false;
    const std::uint8_t* chunk = d + 12;
    if (std::memcmp(chunk, "VP8X", 4) == 0) {
        // Stored as size minus one, so 99 means 100 pixels.
        w = littleEndian(d + 24, 3) + 1;
        h = littleEndian(d + 27, 3) + 1;
        return true;
    }
    if (std::memcmp(chunk, "VP8 ", 4) == 0) {
        if (d[23] != 0x9d || d[24] != 0x01 || d[25] != 0x2a) return false;
        // The size is the low 14 bits; the two bits above it hold a scaling hint.
        w = littleEndian(d + 26, 2) & 0x3fff;
        h = littleEndian(d + 28, 2) & 0x3fff;
        return true;
    }
    if (std::memcmp(chunk, "VP8L", 4) == 0) {
        if (d[20] != 0x2f) return false;
        // Both sizes are packed into one word, 14 bits each, again minus one.
        const std::uint32_t bits = littleEndian(d + 21, 4);
        w = (bits & 0x3fff) + 1;
        h = ((bits >> 14) & 0x3fff) + 1;
        return true;
    }
    return false;
}

}  // namespace

bool readImageSize(const std::uint8_t* data, std::size_t size, std::uint32_t& width, std::uint32_t& height) {
    if (!data) return false;
    return png(data, size, width, height) || jpeg(data, size, width, height) || webp(data, size, width, height);
}

}  // namespace engine
