/*
 * Reads a text font description into glyph, kerning and page tables and shares each loaded font
 * through a cache. load resolves the path, lets parse fill a fresh object, then fetches the page
 * images, and caches the font only once all of that has worked. Failures go into a second set,
 * which limits logging and stops further attempts on the same full path. Both containers are
 * shared by all callers and have no locking, so load and clearCache must not run at the same time
 * on different threads.
 */
#include "engine/BitmapFont.h"

#include <cerrno>
#include <cstdlib>
#include <set>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<const BitmapFont>> fontCache;
// Holds full paths, or the name as given when no path was found. A failed full path is not tried
// again, but an unresolved name is looked up anew on each load and merely not logged twice.
std::set<std::string> reportedFonts;

// Splits `tag key=value key="quoted value"` into its tag and pairs.
bool splitLine(const std::string& line, std::string& tag, std::map<std::string, std::string>& pairs) {
    size_t i = 0;
    const size_t n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    const size_t tagStart = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    tag = line.substr(tagStart, i - tagStart);
    for (;;) {
        skipSpace();
        // The end of the line is success, so a blank line yields an empty tag and no pairs, which
        // parse ignores.
        if (i >= n) return true;
        const size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        // A word without '=' makes the whole line malformed, even under a tag that parse would
        // otherwise skip.
        if (i >= n || line[i] != '=') return false;
        std::string key = line.substr(keyStart, i - keyStart);
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // Quoted values may hold spaces, as file names do. There is no escape character: the
            // next quote ends the value, and a missing one fails the line.
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            const size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(start, i - start);
        }
        // When a key is repeated on a line, the last value wins.
        pairs[key] = value;
    }
}

// Leaves out untouched on failure and when the key is absent, so the caller's initial value serves
// as the default. An optional key may be missing, but if present it must still be a valid number.
bool toInt(const std::map<std::string, std::string>& pairs, const char* key, int& out, bool required = true) {
    auto it = pairs.find(key);
    if (it == pairs.end()) return !required;
    const char* s = it->second.c_str();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    // The end check refuses empty values and trailing text such as "12px". The range check keeps
    // the value well within int before the cast.
    if (end == s || *end != '\0' || errno != 0 || v < -1000000 || v > 10000000) return false;
    out = int(v);
    return true;
}

}  // namespace

// Fills the members as it reads, so a failure leaves the object partly filled; load throws such a
// font away. Lines may come in any order, because references between them are checked after the
// last one.
bool BitmapFont::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string tag;
        std::map<std::string, std::string> pairs;
        if (!splitLine(line, tag, pairs)) {
            error = "bad syntax on line " + std::to_string(lineNo);
            return false;
        }
        bool ok = true;
        if (tag == "common") {
            sawCommon = true;
            ok = toInt(pairs, "lineHeight", lineHeight_) && toInt(pairs, "base", base_, false) && lineHeight_ > 0;
        } else if (tag == "page") {
            int id = -1;
            auto file = pairs.find("file");
            ok = toInt(pairs, "id", id) && id >= 0 && id < 256 && file != pairs.end() && !file->second.empty();
            if (ok) {
                // Pages may be listed out of order: id 2 first makes three entries, with 0 and 1
                // empty until their own lines come. Gaps still left at the end are refused below.
                if (pageFiles_.size() <= size_t(id)) pageFiles_.resize(size_t(id) + 1);
                pageFiles_[size_t(id)] = file->second;
            }
        } else if (tag == "char") {
            int id = -1;
            BitmapGlyph g;
            ok = toInt(pairs, "id", id) && toInt(pairs, "x", g.x) && toInt(pairs, "y", g.y) &&
                 toInt(pairs, "width", g.width) && toInt(pairs, "height", g.height) &&
                 toInt(pairs, "xoffset", g.xOffset) && toInt(pairs, "yoffset", g.yOffset) &&
                 toInt(pairs, "xadvance", g.xAdvance) && toInt(pairs, "page", g.page, false) && id >= 0 &&
                 id <= 0x10FFFF && g.width >= 0 && g.height >= 0 && g.x >= 0 && g.y >= 0 && g.page >= 0;
            if (ok) glyphs_[char32_t(id)] = g;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            ok = toInt(pairs, "first", first) && toInt(pairs, "second", second) && toInt(pairs, "amount", amount);
            // Packs the pair into one key, first character in the upper 32 bits: 65 and 86 give
            // 0x0000004100000056. Without the uint32_t cast a negative second value would be
            // sign-extended over the upper half.
            if (ok) kernings_[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        }
        // "info", "chars", "kernings" and blank lines carry nothing the layout needs.
        if (!ok) {
            error = "bad " + tag + " line " + std::to_string(lineNo);
            return false;
        }
    }
    // From here on an empty error means success, and the first problem found keeps its message.
    if (!sawCommon) error = "no common line";
    else if (pageFiles_.empty()) error = "no page";
    else if (glyphs_.empty()) error = "no characters";
    for (size_t i = 0; error.empty() && i < pageFiles_.size(); ++i) {
        if (pageFiles_[i].empty()) error = "page " + std::to_string(i) + " missing";
    }
    // Checked after all lines because a character may precede its page line. Negative pages were
    // already refused there.
    for (const auto& [id, g] : glyphs_) {
        if (error.empty() && size_t(g.page) >= pageFiles_.size()) error = "character on a missing page";
    }
    return error.empty();
}

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(fntFile);
    // An empty path is never looked up as a cached font; it goes on to the "not found" report.
    if (auto it = fontCache.find(full); !full.empty() && it != fontCache.end()) return it->second;
    auto fail = [&](const std::string& why) -> std::shared_ptr<const BitmapFont> {
        // insert reports true only the first time, which gives one log line per font.
        if (reportedFonts.insert(full.empty() ? fntFile : full).second) {
            log("BitmapFont: cannot use %s: %s", fntFile.c_str(), why.c_str());
        }
        return nullptr;
    };
    if (full.empty()) return fail("not found");
    // The path failed before, so it is refused quietly until clearCache forgets it.
    if (reportedFonts.count(full)) return nullptr;

    auto font = std::make_shared<BitmapFont>();
    std::string error;
    if (!font->parse(files->getStringFromFile(full), error)) return fail(error);
    // Page names are relative to the font file: "fonts/a.fnt" gives "fonts/". Without a slash,
    // npos + 1 wraps to 0 and the directory is empty.
    const std::string dir = full.substr(0, full.rfind('/') + 1);
    for (const auto& pageFile : font->pageFiles_) {
        const std::string pagePath = files->isAbsolutePath(pageFile) ? pageFile : dir + pageFile;
        if (!files->isFileExist(pagePath)) return fail("page image " + pageFile + " not found");
        Texture2D* texture = TextureCache::getInstance()->addImage(pagePath);
        if (!texture) {
            reportedFonts.insert(full);  // the texture cache has reported the page
            return nullptr;
        }
        font->pages_.emplace_back(texture);
    }
    fontCache[full] = font;
    return font;
}

// Fonts still held by callers live on through their shared pointers. Clearing the failures as well
// lets a font that could not be loaded be tried again.
void BitmapFont::clearCache() {
    fontCache.clear();
    reportedFonts.clear();
}

const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The key must be packed exactly as in parse. Order matters: a pair listed one way gives 0 the
// other way round unless it is listed too.
int BitmapFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find((uint64_t(first) << 32) | uint32_t(second));
    return it == kernings_.end() ? 0 : it->second;
}

// A font that was only parsed has no page textures, so every index gives null until load has
// filled them.
Texture2D* BitmapFont::page(int index) const {
    return index >= 0 && size_t(index) < pages_.size() ? pages_[size_t(index)].get() : nullptr;
}

}  // namespace engine
