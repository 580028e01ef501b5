#pragma once
// Right-to-left text for the system-font labels. Texts with Arabic letters
// reach the labels with their characters reversed for left-to-right drawing;
// the labels turn them back to reading order, resolve the bidirectional
// levels (right-to-left paragraphs) and draw their runs in visual order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace bidi {

// The rule by which texts are stored reversed: any character of the Arabic block.
bool hasArabicLetters(const std::u32string& text);

// Embedding level of each character of text, every paragraph (split at line feeds) right to left:
// odd levels read right to left, even ones left to right (digits, Latin words).
std::vector<uint8_t> rightToLeftLevels(const std::u32string& text);

// Visual order, left to right, of items with the given levels (runs of one level each).
std::vector<std::size_t> visualOrder(const std::vector<uint8_t>& levels);

}  // namespace bidi
}  // namespace engine
