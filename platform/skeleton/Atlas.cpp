/*
 * Turns the text of a texture atlas into pages and regions with texture coordinates. Atlas::parse
 * feeds each line to AtlasParser, which remembers the page and region being filled and hands every
 * key to the inner one. Lines it can't use are counted and logged without ending the parse.
 * Textures load after all lines are read, since a page without a size takes it from its texture,
 * and the coordinates come last because they divide by that size.
 */
#include "skeleton/Atlas.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "engine/Log.h"

namespace skeleton {
namespace {

// Strips '\r' too, so text with CRLF line ends parses the same as text with plain newlines.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// Splits "a, b, c" into trimmed parts.
std::vector<std::string> splitValues(const std::string& value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = value.find(',', start);
        // Empty pieces are kept: "1,,2" gives three parts and an empty value gives one, so checks
        // on the part count see them.
        parts.push_back(trim(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The whole text must be a number: "12px" leaves end at 'p' and fails. The limit of a million
// either way keeps later sums such as x plus width inside int. On failure out is untouched.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
    out = int(v);
    return true;
}

// Reads exactly `count` integers from a value such as "2, 4".
bool parseInts(const std::string& value, int* out, std::size_t count) {
    const std::vector<std::string> parts = splitValues(value);
    if (parts.size() != count) return false;
    // out may be partly written when a later part fails, so callers parse into a local array and
    // copy from it only on success.
    for (std::size_t i = 0; i < count; ++i)
        if (!parseInt(parts[i], out[i])) return false;
    return true;
}

struct FilterName {
    const char* name;
    AtlasFilter filter;
};
const FilterName kFilters[] = {
    {"Nearest", AtlasFilter::Nearest},
    {"Linear", AtlasFilter::Linear},
    {"MipMap", AtlasFilter::MipMap},
    {"MipMapNearestNearest", AtlasFilter::MipMapNearestNearest},
    {"MipMapLinearNearest", AtlasFilter::MipMapLinearNearest},
    {"MipMapNearestLinear", AtlasFilter::MipMapNearestLinear},
    {"MipMapLinearLinear", AtlasFilter::MipMapLinearLinear},
};

bool parseFilter(const std::string& name, AtlasFilter& out) {
    for (const FilterName& f : kFilters)
        if (name == f.name) {
            out = f.filter;
            return true;
        }
    return false;
}

// Holds the state between lines: after a blank line, the first line without a colon names a page
// and each further one a region of it. The folder and both lists are held by reference and must
// outlive the parser.
class AtlasParser {
public:
    AtlasParser(const std::string& folder, std::vector<std::unique_ptr<AtlasPage>>& pages,
                std::vector<AtlasRegion>& regions)
        : folder_(folder), pages_(pages), regions_(regions) {}

    void line(const std::string& raw, int lineNumber) {
        const std::string text = trim(raw);
        if (text.empty()) {
            page_ = nullptr;
            region_ = nullptr;
            return;
        }
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) {
            if (!page_) startPage(text);
            else startRegion(text);
            return;
        }
        const std::string key = trim(text.substr(0, colon));
        const std::string value = trim(text.substr(colon + 1));
        bool ok = true;
        // An open region always has an open page, so the region must be tested first or its keys
        // would go to the page.
        if (region_) ok = regionValue(key, value);
        else if (page_) ok = pageValue(key, value);
        else ok = false;
        if (!ok) {
            // Every rejected line counts, but repeats of a key only raise its first entry's count:
            // three bad "xy" lines make three problems and one log line.
            ++problems;
            for (Ignored& i : ignored_) {
                if (i.key == key) {
                    ++i.count;
                    return;
                }
            }
            ignored_.push_back(Ignored{key, lineNumber, text, 1});
        }
    }

    // One line per kind of value ignored, not one per region of a large atlas.
    void logIgnored(const std::string& where) const {
        for (const Ignored& i : ignored_) {
            if (i.count == 1)
                engine::log("Atlas: %sline %d ignored: %s", where.c_str(), i.firstLine, i.firstText.c_str());
            else
                engine::log("Atlas: %sline %d ignored: %s (and %d more '%s' lines)", where.c_str(), i.firstLine,
                            i.firstText.c_str(), i.count - 1, i.key.c_str());
        }
    }

    int problems = 0;

private:
    void startPage(const std::string& name) {
        auto page = std::make_unique<AtlasPage>();
        page->name = name;
        page->path = folder_.empty() ? name : folder_ + "/" + name;
        // The page itself is on the heap, so this pointer stays good when pages_ grows.
        page_ = page.get();
        pages_.push_back(std::move(page));
        region_ = nullptr;
    }

    void startRegion(const std::string& name) {
        regions_.emplace_back();
        // Points into the vector itself, which holds only because parse reserved room for every
        // region beforehand.
        region_ = &regions_.back();
        region_->name = name;
        region_->page = page_;
        origSet_ = false;
    }

    bool pageValue(const std::string& key, const std::string& value) {
        if (key == "size") {
            int wh[2];
            if (!parseInts(value, wh, 2) || wh[0] < 0 || wh[1] < 0) return false;
            page_->width = wh[0];
            page_->height = wh[1];
            return true;
        }
        if (key == "format") {
            page_->format = value;
            return true;
        }
        if (key == "filter") {
            const std::vector<std::string> parts = splitValues(value);
            return parts.size() == 2 && parseFilter(parts[0], page_->minFilter) &&
                   parseFilter(parts[1], page_->magFilter);
        }
        if (key == "repeat") {
            // "x" repeats u and clamps v; an unknown word clamps both and is still reported as
            // ignored.
            page_->uWrap = (value == "x" || value == "xy") ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
            page_->vWrap = (value == "y" || value == "xy") ? AtlasWrap::Repeat : AtlasWrap::ClampToEdge;
            return value == "none" || value == "x" || value == "y" || value == "xy";
        }
        return false;
    }

    bool regionValue(const std::string& key, const std::string& value) {
        AtlasRegion& r = *region_;
        if (key == "rotate") {
            if (value != "true" && value != "false") return false;
            r.rotate = value == "true";
            return true;
        }
        int v[4];
        if (key == "xy") {
            if (!parseInts(value, v, 2)) return false;
            r.x = v[0];
            r.y = v[1];
        } else if (key == "size") {
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return false;
            r.width = v[0];
            r.height = v[1];
            // Without an "orig" line the original size equals the packed size. The flag keeps an
            // "orig" that came before "size" from being overwritten, so either order works.
            if (!origSet_) {
                r.originalWidth = v[0];
                r.originalHeight = v[1];
            }
        } else if (key == "orig") {
            if (!parseInts(value, v, 2) || v[0] < 0 || v[1] < 0) return false;
            r.originalWidth = v[0];
            r.originalHeight = v[1];
            origSet_ = true;
        } else if (key == "offset") {
            if (!parseInts(value, v, 2)) return false;
            r.offsetX = float(v[0]);
            r.offsetY = float(v[1]);
        } else if (key == "index") {
            if (!parseInts(value, v, 1)) return false;
            r.index = v[0];
        } else if (key == "split") {
            if (!parseInts(value, v, 4)) return false;
            for (int i = 0; i < 4; ++i) r.splits[i] = v[i];
            r.hasSplits = true;
        } else if (key == "pad") {
            // Pads are accepted only after a valid "split" line of the same region.
            if (!r.hasSplits || !parseInts(value, v, 4)) return false;
            for (int i = 0; i < 4; ++i) r.pads[i] = v[i];
            r.hasPads = true;
        } else {
            return false;
        }
        return true;
    }

    const std::string& folder_;
    std::vector<std::unique_ptr<AtlasPage>>& pages_;
    std::vector<AtlasRegion>& regions_;
    AtlasPage* page_ = nullptr;
    AtlasRegion* region_ = nullptr;
    bool origSet_ = false;
    struct Ignored {
        std::string key;
        int firstLine;
        std::string firstText;
        int count;
    };
    std::vector<Ignored> ignored_;
};

}  // namespace

std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& folder, const TextureLoader& loader,
                                    const std::string& source) {
    const std::string where = source.empty() ? "" : source + ": ";
    auto atlas = std::make_shared<Atlas>();
    // Regions point at pages, so the region list must not move while parsing keeps pointers into it.
    std::size_t lines = 1;
    // A line starts at most one region, so the newlines plus one are an upper limit and the
    // reserved list never has to grow.
    for (char c : text) lines += c == '\n';
    atlas->regions_.reserve(lines);
    AtlasParser parser(folder, atlas->pages_, atlas->regions_);
    std::size_t start = 0;
    int lineNumber = 1;
    // With <= the text after the last newline is handled too, even when it is empty; start then
    // passes size() and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        parser.line(text.substr(start, end - start), lineNumber++);
        start = end + 1;
    }

    for (auto& page : atlas->pages_) {
        if (loader) page->texture = loader(page->path);
        if (page->texture && (page->width == 0 || page->height == 0)) {
            page->width = page->texture->getPixelsWide();
            page->height = page->texture->getPixelsHigh();
        }
        if (page->width == 0 || page->height == 0) {
            engine::log("Atlas: %spage %s has no size", where.c_str(), page->name.c_str());
            ++atlas->problems_;
        }
    }
    parser.logIgnored(where);
    atlas->problems_ += parser.problems;
    for (AtlasRegion& r : atlas->regions_) {
        // page is never null, as a region starts only while a page is open.
        const float pw = float(r.page->width), ph = float(r.page->height);
        if (pw <= 0.f || ph <= 0.f) continue;
        // A rotated region lies on its side, so its width and height swap on the page. At x 10, y
        // 20, width 30 and height 40 on a 100 by 200 page, it covers 40 by 30: u runs from 0.1 to
        // 0.5, v from 0.1 to 0.25.
        const int footprintW = r.rotate ? r.height : r.width;
        const int footprintH = r.rotate ? r.width : r.height;
        r.u = float(r.x) / pw;
        r.v = float(r.y) / ph;
        r.u2 = float(r.x + footprintW) / pw;
        r.v2 = float(r.y + footprintH) / ph;
    }
    return atlas;
}

// Scans in file order, so the first of several regions with the same name wins. The result points
// into the atlas's own list and must not outlive it.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace skeleton
