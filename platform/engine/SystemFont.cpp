#include "engine/SystemFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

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

std::set<std::string>& reported() {
    static std::set<std::string> names;
    return names;
}

bool initTtf() {
    static const bool ok = [] {
        if (TTF_Init() == 0) return true;
        log("SystemFont: font engine unavailable: %s", TTF_GetError());
        return false;
    }();
    return ok;
}

// Open fonts by (path, size); kept for the whole run, as labels come and go with screens.
TTF_Font* openFont(const std::string& path, int size, bool& failed) {
    static auto& open = *new std::map<std::pair<std::string, int>, TTF_Font*>();
    static auto& broken = *new std::set<std::string>();
    failed = false;
    if (broken.count(path)) {
        failed = true;
        return nullptr;
    }
    const auto key = std::make_pair(path, size);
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
    if (full.empty() && !files->isAbsolutePath(name)) full = files->fullPathForFilename("fonts/" + name);
    return full;
}

// Devanagari needs shaping for its conjuncts; the rest keep the plain layout, which draws Thai marks well
// and leaves Arabic (handed in already reversed for left-to-right display) unjoined.
void setScriptFor(TTF_Font* font, const std::u32string& t, size_t begin, size_t end) {
    const char* script = "Zzzz";
    for (size_t i = begin; i < end; ++i) {
        if (t[i] >= 0x0900 && t[i] <= 0x097F) {
            script = "Deva";
            break;
        }
    }
    TTF_SetFontScriptName(font, script);
}

SDL_Color sdlColor(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Source-over of a straight-alpha RGBA32 surface into the buffer.
void composite(SDL_Surface* surface, std::vector<uint8_t>& rgba, int w, int h, int x0, int y0) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int sy = 0; sy < s->h; ++sy) {
        const int y = y0 + sy;
        if (y < 0 || y >= h) continue;
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + size_t(sy) * size_t(s->pitch);
        for (int sx = 0; sx < s->w; ++sx) {
            const int x = x0 + sx;
            const uint8_t* p = src + size_t(sx) * 4;
            if (x < 0 || x >= w || p[3] == 0) continue;
            uint8_t* d = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const float sa = p[3] / 255.f, da = d[3] / 255.f;
            const float oa = sa + da * (1.f - sa);
            for (int k = 0; k < 3; ++k) {
                d[k] = uint8_t(std::clamp((p[k] * sa + d[k] * da * (1.f - sa)) / oa + 0.5f, 0.f, 255.f));
            }
            d[3] = uint8_t(std::clamp(oa * 255.f + 0.5f, 0.f, 255.f));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

void SystemFont::setFallbackFonts(const std::vector<std::string>& files) { fallbackList() = files; }
const std::vector<std::string>& SystemFont::getFallbackFonts() { return fallbackList(); }

SystemFont::SystemFont(const std::string& fontName, int pixelSize) {
    if (!initTtf()) return;
    const int size = std::max(1, pixelSize);
    bool failed = false;
    // An empty name asks for the fallback fonts alone.
    const std::string primary = fontName.empty() ? std::string() : resolveFont(fontName);
    if (primary.empty()) {
        if (!fontName.empty() && reported().insert(fontName).second) {
            log("SystemFont: font %s not found, using the fallback fonts", fontName.c_str());
        }
    } else {
        TTF_Font* f = openFont(primary, size, failed);
        if (failed) return;  // unreadable: the label stays empty (reported by openFont)
        chain_.push_back(f);
    }
    for (const auto& name : fallbackList()) {
        const std::string path = resolveFont(name);
        if (path.empty()) {
            if (reported().insert(name).second) log("SystemFont: fallback font %s not found", name.c_str());
            continue;
        }
        if (path == primary) continue;
        if (TTF_Font* f = openFont(path, size, failed)) chain_.push_back(f);
    }
}

int SystemFont::fontFor(char32_t c, int previous) const {
    // Marks stay with their base character's font when it has them, so clusters are shaped together.
    if (previous >= 0 && (text::isCombining(c) || text::isSpace(c)) &&
        TTF_GlyphIsProvided32(chain_[size_t(previous)], uint32_t(c))) {
        return previous;
    }
    for (size_t i = 0; i < chain_.size(); ++i) {
        if (TTF_GlyphIsProvided32(chain_[i], uint32_t(c))) return int(i);
    }
    return previous >= 0 ? previous : 0;
}

std::vector<SystemFont::Run> SystemFont::runs(const std::u32string& t, size_t begin, size_t end) const {
    std::vector<Run> out;
    if (chain_.empty()) return out;
    int previous = -1;
    for (size_t i = begin; i < end; ++i) {
        const int f = fontFor(t[i], previous);
        if (!out.empty() && out.back().font == f) {
            out.back().end = i + 1;
        } else {
            out.push_back({i, i + 1, f});
        }
        previous = f;
    }
    return out;
}

float SystemFont::measure(const std::u32string& t, size_t begin, size_t end) const {
    int total = 0;
    for (const Run& r : runs(t, begin, end)) {
        int w = 0, h = 0;
        setScriptFor(chain_[size_t(r.font)], t, r.begin, r.end);
        if (TTF_SizeUTF8(chain_[size_t(r.font)], text::encodeUtf8(t, r.begin, r.end).c_str(), &w, &h) == 0) {
            total += w;
        }
    }
    return float(total);
}

int SystemFont::missingGlyphs(const std::u32string& t) const {
    int missing = 0;
    for (char32_t c : t) {
        if (c < 0x20 || text::isSpace(c) || c == 0x200C || c == 0x200D) continue;
        bool found = false;
        for (TTF_Font* f : chain_) found = found || TTF_GlyphIsProvided32(f, uint32_t(c));
        missing += found ? 0 : 1;
    }
    return missing;
}

void SystemFont::metrics(const std::u32string& t, int& ascent, int& lineHeight) const {
    ascent = lineHeight = 0;
    if (chain_.empty()) return;
    std::set<int> used = {0};
    for (const Run& r : runs(t, 0, t.size())) used.insert(r.font);
    int descent = 0;
    for (int f : used) {
        ascent = std::max(ascent, TTF_FontAscent(chain_[size_t(f)]));
        descent = std::max(descent, -TTF_FontDescent(chain_[size_t(f)]));
    }
    lineHeight = std::max(TTF_FontLineSkip(chain_[0]), ascent + descent);
}

void SystemFont::render(const std::u32string& t, size_t begin, size_t end, std::vector<uint8_t>& rgba, int w,
                        int h, int x, int y, int ascent, const Color4B& color, int outline,
                        const Color4B& outlineColor) const {
    int penX = x;
    for (const Run& r : runs(t, begin, end)) {
        TTF_Font* font = chain_[size_t(r.font)];
        const std::string utf8 = text::encodeUtf8(t, r.begin, r.end);
        setScriptFor(font, t, r.begin, r.end);
        const int top = y + ascent - TTF_FontAscent(font);
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), sdlColor(outlineColor))) {
                composite(s, rgba, w, h, penX - outline, top - outline);
                SDL_FreeSurface(s);
            }
            TTF_SetFontOutline(font, 0);
        }
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), sdlColor(color))) {
            composite(s, rgba, w, h, penX, top);
            SDL_FreeSurface(s);
        }
        int rw = 0, rh = 0;
        if (TTF_SizeUTF8(font, utf8.c_str(), &rw, &rh) == 0) penX += rw;
    }
}

}  // namespace engine
