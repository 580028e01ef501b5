/*
 * Turns text into measured and painted glyph runs with a chain of fonts. The constructor builds
 * the chain; analyse records font, level, script and piece starts for a text, and measure and
 * render cut ranges of that record into runs, so they need the same text and font object that
 * analyse had. Open fonts and piece widths are shared by the whole process without a lock, so
 * calls belong on one thread. A font handle keeps the direction, script and outline last set on
 * it, which is why they are set before shaping and the outline goes back to 0 after use.
 */
#include "engine/SystemFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/Bidi.h"
#include "engine/FileUtils.h"
#include "engine/LineBreaker.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Order matters: fontFor takes the first font that holds a character. The list is read when a
// SystemFont is constructed, so a change leaves existing objects as they are.
std::vector<std::string>& fallbackList() {
    static std::vector<std::string> list = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    };
    return list;
}

// Names already logged as not found, for label fonts and fallback fonts alike.
std::set<std::string>& reported() {
    static std::set<std::string> names;
    return names;
}

bool initTtf() {
    // Runs once, at the first call; a failure is remembered too, and TTF_Init is not tried again.
    static const bool ok = [] {
        if (TTF_Init() == 0) return true;
        log("SystemFont: font engine unavailable: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// Open fonts by (path, size); kept for the whole run, as labels come and go with screens.
TTF_Font* openFont(const std::string& path, int size, bool& failed) {
    // Allocated and not freed, so no destructor runs at exit and the handles held by SystemFont
    // objects outlive static destruction.
    static auto& open = *new std::map<std::pair<std::string, int>, TTF_Font*>();
    static auto& broken = *new std::set<std::string>();
    failed = false;
    // One failure rules out the path at every size, which also limits the log to one line per
    // file.
    if (broken.count(path)) {
        failed = true;
        return nullptr;
    }
    const auto key = std::make_pair(path, size);
    // Objects with the same path and size get the same handle, so neither may close it or rely on
    // settings the other could have changed.
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) {
        broken.insert(path);
        failed = true;
        log("SystemFont: cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    open[key] = font;
    return font;
}

std::string resolveFont(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(name);
    // A bare name gets a second try under "fonts/"; an empty result means it was found in neither
    // place.
    if (full.empty() && !files->isAbsolutePath(name)) full = files->fullPathForFilename("fonts/" + name);
    return full;
}

struct ScriptRange {
    char32_t first, last;
    const char* tag;
};

// Letters of the scripts the game shows; anything else takes the script of the run it falls in.
// Kana and Han share one run: the shaper treats them alike.
const ScriptRange kScripts[] = {
    {0x0041, 0x005A, "Latn"}, {0x0061, 0x007A, "Latn"}, {0x00C0, 0x00D6, "Latn"}, {0x00D8, 0x00F6, "Latn"},
    {0x00F8, 0x024F, "Latn"}, {0x0370, 0x03FF, "Grek"}, {0x0400, 0x052F, "Cyrl"}, {0x0590, 0x05FF, "Hebr"},
    {0x0600, 0x065F, "Arab"}, {0x066E, 0x06EF, "Arab"}, {0x06FA, 0x06FF, "Arab"}, {0x0750, 0x077F, "Arab"},
    {0x08A0, 0x08FF, "Arab"}, {0x0900, 0x097F, "Deva"}, {0x0E00, 0x0E7F, "Thai"}, {0x1100, 0x11FF, "Hang"},
    {0x1E00, 0x1EFF, "Latn"}, {0x3040, 0x30FF, "Hani"}, {0x31F0, 0x31FF, "Hani"}, {0x3400, 0x4DBF, "Hani"},
    {0x4E00, 0x9FFF, "Hani"}, {0xAC00, 0xD7AF, "Hang"}, {0xF900, 0xFAFF, "Hani"}, {0xFB50, 0xFDFF, "Arab"},
    {0xFE70, 0xFEFF, "Arab"}, {0x20000, 0x2FFFF, "Hani"},
};

const char* scriptOf(char32_t c) {
    const ScriptRange* end = kScripts + sizeof kScripts / sizeof kScripts[0];
    // The search finds the first range whose last is not below c, so kScripts must stay sorted and
    // free of overlaps. For the digit 5 (0x35) that is 0x41-0x5A; 0x35 lies before its first, so
    // the result is nullptr.
    const ScriptRange* r =
        std::lower_bound(kScripts, end, c, [](const ScriptRange& range, char32_t v) { return range.last < v; });
    return r != end && c >= r->first ? r->tag : nullptr;
}

// Widths of shaped pieces by font, direction, script and text, for the whole run: the labels of the game
// share most of their words, and asking the font again costs a shaping pass and, where its small glyph cache
// thrashes (CJK text), glyph loads. Keyed by font file and size; fonts are measured only without outline.
// Emptied when it grows past a bound.
std::unordered_map<std::string, int>& pieceWidths() {
    static auto& widths = *new std::unordered_map<std::string, int>();
    return widths;
}
constexpr std::size_t kMaxPieceWidths = 16384;

// The zero byte ends the font name, and direction (one letter) and script (four) have fixed
// lengths, so two different pieces cannot form the same key. run.script must not be null here;
// runs sees to that.
std::string pieceKey(const std::string& fontName, const SystemFont::Run& run, const std::string& utf8) {
    std::string key = fontName;
    key += '\0';
    key += run.level % 2 ? 'R' : 'L';
    key += run.script;
    key += utf8;
    return key;
}

// Must come before measuring or rendering a run, because the shared handle may still hold the
// direction and script of another one.
void prepare(TTF_Font* font, const SystemFont::Run& run) {
    TTF_SetFontDirection(font, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, run.script);
}

SDL_Color sdlColor(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Source-over of a straight-alpha RGBA32 surface into the buffer.
void composite(SDL_Surface* surface, std::vector<uint8_t>& rgba, int w, int h, int x0, int y0) {
    // RGBA32 means the bytes lie in the order r, g, b, a on any machine, which the indexing below
    // relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int sy = 0; sy < s->h; ++sy) {
        const int y = y0 + sy;
        if (y < 0 || y >= h) continue;
        // Rows are stepped by pitch, as a surface may pad them beyond w * 4 bytes.
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + size_t(sy) * size_t(s->pitch);
        for (int sx = 0; sx < s->w; ++sx) {
            const int x = x0 + sx;
            const uint8_t* p = src + size_t(sx) * 4;
            // Clips to the buffer. Skipping transparent pixels also keeps oa above 0, so the
            // division below is defined.
            if (x < 0 || x >= w || p[3] == 0) continue;
            uint8_t* d = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const float sa = p[3] / 255.f, da = d[3] / 255.f;
            const float oa = sa + da * (1.f - sa);
            for (int k = 0; k < 3; ++k) {
                // Colours are weighted by alpha, then divided by the resulting alpha to stay
                // straight. For 200 at alpha 128 over an opaque 100: 200 * 0.502 + 100 * 0.498 =
                // 150.2, divided by 1, is stored as 150.
                d[k] = uint8_t(std::clamp((p[k] * sa + d[k] * da * (1.f - sa)) / oa + 0.5f, 0.f, 255.f));
            }
            d[3] = uint8_t(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

// Widths already copied into a Shaping stay there; analyse the text again to measure it anew.
void SystemFont::clearMeasureCache() { pieceWidths().clear(); }

void SystemFont::setFallbackFonts(const std::vector<std::string>& files) { fallbackList() = files; }
const std::vector<std::string>& SystemFont::getFallbackFonts() { return fallbackList(); }

bool SystemFont::canOpen(const std::string& path, std::string& why) {
    if (!initTtf()) {
        why = "no font engine";
        return false;
    }
    // Goes past openFont on purpose of its result: the file is really opened now, and a failure is
    // neither logged nor remembered as broken.
    TTF_Font* font = TTF_OpenFont(path.c_str(), 12);
    if (!font) {
        why = TTF_GetError();
        return false;
    }
    TTF_CloseFont(font);
    return true;
}

SystemFont::SystemFont(const std::string& fontName, int pixelSize) {
    if (!initTtf()) return;
    // A size of zero or less becomes 1.
    const int size = std::max(1, pixelSize);
    bool failed = false;
    // An empty name asks for the fallback fonts alone.
    const std::string primary = fontName.empty() ? std::string() : resolveFont(fontName);
    if (primary.empty()) {
        // insert reports true the first time a name is added, so repeated labels log it once.
        if (!fontName.empty() && reported().insert(fontName).second) {
            log("SystemFont: font %s not found, using the fallback fonts", fontName.c_str());
        }
    } else {
        TTF_Font* f = openFont(primary, size, failed);
        if (failed) return;  // unreadable: the label stays empty (reported by openFont)
        chain_.push_back(f);
        names_.push_back(primary + '@' + std::to_string(size));
    }
    for (const auto& name : fallbackList()) {
        const std::string path = resolveFont(name);
        if (path.empty()) {
            if (reported().insert(name).second) log("SystemFont: fallback font %s not found", name.c_str());
            continue;
        }
        // The label's own font may also be in the list; a second entry could not supply a glyph
        // the first lacks.
        if (path == primary) continue;
        // Unlike the label's font, a fallback that cannot be opened is passed over and the chain
        // goes on.
        if (TTF_Font* f = openFont(path, size, failed)) {
            chain_.push_back(f);
            names_.push_back(path + '@' + std::to_string(size));
        }
    }
}

// Needs a chain that is not empty; analyse checks this first. previous is the font index of the
// preceding character, or -1 at the start of the text.
int SystemFont::fontFor(char32_t c, int previous) const {
    // Marks stay with their base character's font when it has them, so clusters are shaped together.
    if (previous >= 0 && (text::isCombining(c) || text::isSpace(c)) &&
        TTF_GlyphIsProvided32(chain_[size_t(previous)], uint32_t(c))) {
        return previous;
    }
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (TTF_GlyphIsProvided32(chain_[i], uint32_t(c))) return int(i);
    }
    // No font holds it: staying with the preceding font avoids splitting the run for a glyph that
    // is missing anyway.
    return previous >= 0 ? previous : 0;
}

SystemFont::Shaping SystemFont::analyse(const std::u32string& t, std::vector<uint8_t> levels) const {
    Shaping shaping;
    shaping.levels = std::move(levels);
    // Absent levels are filled with 0, left to right; surplus ones are dropped.
    shaping.levels.resize(t.size(), 0);
    // With no fonts the other arrays stay empty; runs clamps its range to them, so measuring gives
    // 0 and rendering paints nothing.
    if (chain_.empty()) return shaping;
    shaping.fonts.reserve(t.size());
    shaping.scripts.reserve(t.size());
    int previous = -1;
    for (char32_t c : t) {
        previous = fontFor(c, previous);
        shaping.fonts.push_back(previous);
        shaping.scripts.push_back(scriptOf(c));
    }
    shaping.pieceStarts.assign(t.size(), 0);
    for (size_t start = 0; start <= t.size();) {
        size_t nl = t.find(U'\n', start);
        if (nl == std::u32string::npos) nl = t.size();
        const std::vector<uint8_t> breaks = text::lineBreakOpportunities(t, start, nl);
        for (size_t i = start; i < nl; ++i) {
            const bool spaceEdge = i > start && text::isSpace(t[i]) != text::isSpace(t[i - 1]);
            // breaks counts from the start of the paragraph, hence i - start. In "ab cd" the space
            // edges at 2 and 3 give the pieces "ab", " " and "cd".
            shaping.pieceStarts[i] = i == start || breaks[i - start] || spaceEdge;
        }
        start = nl + 1;
    }
    return shaping;
}

std::vector<SystemFont::Run> SystemFont::runs(const Shaping& shaping, size_t begin, size_t end) const {
    std::vector<Run> out;
    end = std::min(end, shaping.fonts.size());
    for (size_t i = begin; i < end; ++i) {
        const int font = shaping.fonts[i];
        const uint8_t level = shaping.levels[i];
        const char* script = shaping.scripts[i];
        if (!out.empty()) {
            Run& last = out.back();
            // A character without a script joins either neighbour. If "7a" is one piece, the run
            // opens at 7 with no script and takes Latn from the a.
            const bool sameScript = !script || !last.script || std::strcmp(script, last.script) == 0;
            if (last.font == font && last.level == level && sameScript && !shaping.pieceStarts[i]) {
                last.end = i + 1;
                if (!last.script) last.script = script;
                continue;
            }
        }
        out.push_back({i, i + 1, font, level, script});
    }
    for (Run& r : out) {
        // The ISO 15924 code for an uncoded script; pieceKey and prepare need a tag that is not
        // null.
        if (!r.script) r.script = "Zzzz";
    }
    return out;
}

std::vector<SystemFont::Run> SystemFont::visualRuns(const Shaping& shaping, size_t begin, size_t end) const {
    const std::vector<Run> logical = runs(shaping, begin, end);
    std::vector<uint8_t> levels;
    levels.reserve(logical.size());
    // One level per run is enough to order them, since a run holds a single level; the shaper
    // orders the glyphs inside it.
    for (const Run& r : logical) levels.push_back(r.level);
    std::vector<Run> out;
    out.reserve(logical.size());
    for (size_t index : bidi::visualOrder(levels)) out.push_back(logical[index]);
    return out;
}

int SystemFont::shapedWidth(const Run& r, const std::string& utf8) const {
    TTF_Font* font = chain_[size_t(r.font)];
    std::string known = pieceKey(names_[size_t(r.font)], r, utf8);
    auto& widths = pieceWidths();
    if (auto it = widths.find(known); it != widths.end()) return it->second;
    prepare(font, r);
    int w = 0, h = 0;
    // A piece that cannot be measured counts as 0 wide, and that result is cached as well.
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    // The whole table goes at once. w is a plain copy, so nothing returned earlier points into it.
    if (widths.size() >= kMaxPieceWidths) widths.clear();
    widths.emplace(std::move(known), w);
    return w;
}

int SystemFont::runWidth(const std::u32string& t, Shaping& shaping, const Run& r) const {
    // Start in the upper half, end in the lower: characters 2 to 5 give 0x0000000200000005. The
    // range alone identifies a run because one Shaping fixes its font, level and script. A hit
    // here also saves the UTF-8 encoding that the shared table needs.
    const uint64_t key = (uint64_t(r.begin) << 32) | uint64_t(r.end);
    if (auto it = shaping.widths.find(key); it != shaping.widths.end()) return it->second;
    const int w = shapedWidth(r, text::encodeUtf8(t, r.begin, r.end));
    shaping.widths.emplace(key, w);
    return w;
}

float SystemFont::measure(const std::u32string& t, Shaping& shaping, size_t begin, size_t end) const {
    int total = 0;
    for (const Run& r : runs(shaping, begin, end)) total += runWidth(t, shaping, r);
    return float(total);
}

int SystemFont::missingGlyphs(const std::u32string& t) const {
    int missing = 0;
    for (char32_t c : t) {
        // Controls, spaces and the two zero-width joiners need no visible glyph. Other characters
        // count once per occurrence.
        if (c < 0x20 || text::isSpace(c) || c == 0x200C || c == 0x200D) continue;
        bool found = false;
        for (TTF_Font* f : chain_) found = found || TTF_GlyphIsProvided32(f, uint32_t(c));
        missing += found ? 0 : 1;
    }
    return missing;
}

void SystemFont::metrics(const Shaping& shaping, int& ascent, int& lineHeight) const {
    ascent = lineHeight = 0;
    if (chain_.empty()) return;
    std::set<int> used(shaping.fonts.begin(), shaping.fonts.end());
    // The first font counts even when unused, so an empty text still gets a line height.
    used.insert(0);
    int descent = 0;
    for (int f : used) {
        ascent = std::max(ascent, TTF_FontAscent(chain_[size_t(f)]));
        // SDL_ttf gives the descent as a negative number. Ascents 15 and 18 with descents -4 and
        // -3 make 18 + 4 = 22, which wins over a line skip of 20.
        descent = std::max(descent, -TTF_FontDescent(chain_[size_t(f)]));
    }
    lineHeight = std::max(TTF_FontLineSkip(chain_[0]), ascent + descent);
}

void SystemFont::render(const std::u32string& t, Shaping& shaping, size_t begin, size_t end,
                        std::vector<uint8_t>& rgba, int w, int h, int x, int y, int ascent, const Color4B& color,
                        int outline, const Color4B& outlineColor) const {
    int penX = x;
    for (const Run& r : visualRuns(shaping, begin, end)) {
        TTF_Font* font = chain_[size_t(r.font)];
        // Taken while the outline is 0, as an outline would widen it. These are the widths measure
        // adds up, so the pen ends where the measured line does.
        const int advance = runWidth(t, shaping, r);
        const bool blank = std::all_of(t.begin() + std::ptrdiff_t(r.begin), t.begin() + std::ptrdiff_t(r.end),
                                       [](char32_t c) { return text::isSpace(c); });
        if (blank) {
            penX += advance;
            continue;
        }
        const std::string utf8 = text::encodeUtf8(t, r.begin, r.end);
        prepare(font, r);
        // Puts fonts of different height on one baseline: with y 10 and ascent 18, a font of
        // ascent 15 starts at 13, and both baselines fall at 28.
        const int top = y + ascent - TTF_FontAscent(font);
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), sdlColor(outlineColor))) {
                // The outlined image is larger by the outline on each side; moving it up and left
                // by that much centres it behind the fill, which is painted afterwards.
                composite(s, rgba, w, h, penX - outline, top - outline);
                SDL_FreeSurface(s);
            }
            // The handle is shared and cached widths are meant without outline, so leaving it set
            // would spoil later measurements.
            TTF_SetFontOutline(font, 0);
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), sdlColor(color))) {
            composite(s, rgba, w, h, penX, top);
            SDL_FreeSurface(s);
        }
        penX += advance;
    }
}

}  // namespace engine
