#pragma once
// Script-neutral pieces of text layout shared by the label kinds: UTF-8
// decoding and greedy line breaking with a caller-supplied measure.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

namespace text {

// Malformed bytes decode as U+FFFD, one per byte.
std::u32string decodeUtf8(const std::string& utf8);
std::string encodeUtf8(const std::u32string& text, std::size_t begin, std::size_t end);
inline std::string encodeUtf8(const std::u32string& text) { return encodeUtf8(text, 0, text.size()); }

bool isSpace(char32_t c);
// Marks that belong to the character before them (never a line start, same font as their base).
bool isCombining(char32_t c);
// Scripts written without spaces between words (Thai, CJK): a line may end next to them without a space.
bool breaksBetweenCharacters(char32_t c);

struct LineSpan {
    std::size_t begin = 0, end = 0;  // [begin, end) in the decoded text, trailing spaces excluded
};

// Width of text[begin, end).
using Measure = std::function<float(std::size_t begin, std::size_t end)>;

// Splits at line feeds, then (when maxWidth > 0) wraps greedily at the break opportunities of each script
// (LineBreaker.h), and inside a word only when the word alone is wider than maxWidth. A last line of a
// single character takes the last piece of the line before it when both then keep two or more.
std::vector<LineSpan> breakLines(const std::u32string& text, float maxWidth, const Measure& measure);

// Width of the widest stretch between two break opportunities (a word, a CJK character): the narrowest
// line that shows every word whole.
float widestUnbreakable(const std::u32string& text, const Measure& measure);

}  // namespace text
}  // namespace engine
