#pragma once
// Where a line may end, by the rules of each script: after spaces in scripts
// that use them, between Thai words (dictionary), between CJK characters
// except where that would start a line with closing punctuation or end one
// with opening punctuation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace text {

// Closing marks that never start a line ("。", "，", "）", small kana, ...).
bool neverStartsLine(char32_t c);
// Opening marks that never end a line ("（", "「", ...).
bool neverEndsLine(char32_t c);

// Flags for text[begin, end): flag k is set when a line may break before character begin + k
// (flag 0 is never set). Thai without a dictionary breaks between characters (one log line).
std::vector<uint8_t> lineBreakOpportunities(const std::u32string& text, std::size_t begin, std::size_t end);

// Whether a word wider than the line may be cut before text[i]: between clusters, keeping the
// punctuation rules above.
bool mayCutBefore(const std::u32string& text, std::size_t i);

}  // namespace text
}  // namespace engine
