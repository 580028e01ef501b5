#pragma once
// Outline fonts through SDL2_ttf, with glyph-by-glyph fallback: each
// character is drawn with the first font of the chain (the label's font,
// then the configured fallback list) that holds it. Runs are shaped with
// their direction and script, so Arabic joins and Devanagari forms conjuncts.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/TextLayout.h"
#include "engine/Types.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// How each character of a text is drawn: the font of the chain that holds it, its embedding level
// (odd: right to left) and its script (nullptr for characters of no script: spaces, digits, punctuation).
// Words, spaces and the characters of CJK text are shaped one piece at a time (shaping never joins across
// them), so that the width of a line is the sum of its pieces and wrapping measures each piece once.
struct TextShaping {
    std::vector<int> fonts;
    std::vector<uint8_t> levels;
    std::vector<const char*> scripts;
    std::vector<uint8_t> pieceStarts;  // set where a new piece begins
    std::unordered_map<uint64_t, int> widths;  // of pieces measured so far, by their range
};

class SystemFont {
public:
    // The fallback list: font files (absolute, or names resolved through FileUtils) tried in order.
    static void setFallbackFonts(const std::vector<std::string>& files);
    static const std::vector<std::string>& getFallbackFonts();
    // Forgets the widths measured so far (they are kept for the whole run otherwise).
    static void clearMeasureCache();
    // Whether the font engine can open the file; false with its reason.
    static bool canOpen(const std::string& path, std::string& why);

    // Opens fontName (resolved through FileUtils, also under "fonts/") at a pixel size. A font that cannot be
    // found falls back to the list alone; one that exists but cannot be opened makes the chain unusable.
    // Either is logged once per name.
    SystemFont(const std::string& fontName, int pixelSize);
    bool usable() const { return !chain_.empty(); }

    using Shaping = TextShaping;
    // levels: one a character, or empty for left-to-right text.
    Shaping analyse(const std::u32string& text, std::vector<uint8_t> levels = {}) const;

    struct Run {
        std::size_t begin, end;  // characters of the text, in reading order
        int font;                // index in the chain
        uint8_t level;
        const char* script;      // ISO 15924 tag
    };
    // Splits text[begin, end) into runs shaped in one go: one font, one direction, one script, one piece each.
    std::vector<Run> runs(const Shaping& shaping, std::size_t begin, std::size_t end) const;
    // The same runs, left to right as they stand on the line.
    std::vector<Run> visualRuns(const Shaping& shaping, std::size_t begin, std::size_t end) const;
    float measure(const std::u32string& text, Shaping& shaping, std::size_t begin, std::size_t end) const;
    // Characters (not spaces or controls) that no font of the chain holds.
    int missingGlyphs(const std::u32string& text) const;

    // Line metrics for a text: the tallest of the fonts it uses, at least the first font's line spacing.
    void metrics(const Shaping& shaping, int& ascent, int& lineHeight) const;

    // Composites text[begin, end), its runs in visual order, into a straight-RGBA buffer w x h; (x, y) is the
    // pen's top-left and baseline sits ascent below it.
    void render(const std::u32string& text, Shaping& shaping, std::size_t begin, std::size_t end,
                std::vector<uint8_t>& rgba, int w, int h, int x, int y, int ascent, const Color4B& color,
                int outline, const Color4B& outlineColor) const;

private:
    int fontFor(char32_t c, int previous) const;
    int runWidth(const std::u32string& text, Shaping& shaping, const Run& run) const;
    int shapedWidth(const Run& run, const std::string& utf8) const;
    std::vector<TTF_Font*> chain_;
    std::vector<std::string> names_;  // "path@size" of each font of the chain
};

}  // namespace engine
