#pragma once
// A bitmap font in the text ".fnt" format: "info", "common", "page", "char"
// and "kerning" lines of key=value pairs, with page images beside the file.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the page image, pixels from the top-left
    int xOffset = 0, yOffset = 0;             // from the pen position and the line top
    int xAdvance = 0;
    int page = 0;
};

class BitmapFont {
public:
    // Parsed once per full path and shared. nullptr, with one log line, when the file is missing or
    // malformed or a page image cannot be loaded; a failing file is not reported again.
    static std::shared_ptr<const BitmapFont> load(const std::string& fntFile);
    static void clearCache();

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const BitmapGlyph* glyph(char32_t c) const;
    int kerning(char32_t first, char32_t second) const;
    Texture2D* page(int index) const;
    std::size_t pageCount() const { return pages_.size(); }

    // Parses text; on failure returns false and sets error. Page images are not loaded here.
    bool parse(const std::string& text, std::string& error);
    const std::vector<std::string>& pageFiles() const { return pageFiles_; }

private:
    int lineHeight_ = 0;
    int base_ = 0;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<uint64_t, int> kernings_;
    std::vector<std::string> pageFiles_;
    std::vector<RefPtr<Texture2D>> pages_;
};

}  // namespace engine
