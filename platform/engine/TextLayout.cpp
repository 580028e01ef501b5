#include "engine/TextLayout.h"

#include "engine/LineBreaker.h"

namespace engine {
namespace text {

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The length check comes first, so the loop below cannot read past the end.
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            ok = (p[i + size_t(k)] & 0xC0) == 0x80;
            // Each following byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
            cp = (cp << 6) | (p[i + size_t(k)] & 0x3F);
        }
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejects values written in more bytes than they need, such as C0 80 for 0, as well as
        // surrogates and values past the Unicode range.
        if (ok && (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Moves on by one byte, not by len, so a valid character right after a broken lead
            // byte survives. A cut-off E2 82 gives two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

// An end past the text is cut to its length. Values are not checked, so a surrogate would be
// written as three bytes.
std::string encodeUtf8(const std::u32string& t, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end && i < t.size(); ++i) {
        const char32_t c = t[i];
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Newline is left out because breakLines handles it; the no-break space is in, so it is trimmed at
// line ends too.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

namespace {
struct Range {
    char32_t first, last;
};
bool inRanges(char32_t c, const Range* ranges, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (c >= ranges[i].first && c <= ranges[i].last) return true;
    }
    return false;
}
}  // namespace

bool isCombining(char32_t c) {
    static const Range kMarks[] = {
        {0x0300, 0x036F},  // combining diacritics
        {0x064B, 0x065F}, {0x0670, 0x0670},  // Arabic harakat
        {0x0900, 0x0903}, {0x093A, 0x094F}, {0x0951, 0x0957}, {0x0962, 0x0963},  // Devanagari signs
        {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},  // Thai vowels and tone marks
        {0x200C, 0x200D},  // joiners
        {0xFE00, 0xFE0F},  // variation selectors
        {0x3099, 0x309A},  // kana voicing marks
    };
    return inRanges(c, kMarks, sizeof kMarks / sizeof kMarks[0]);
}

bool breaksBetweenCharacters(char32_t c) {
    static const Range kScripts[] = {
        {0x0E00, 0x0E7F},  // Thai
        {0x1100, 0x11FF}, {0x2E80, 0x9FFF}, {0xAC00, 0xD7AF}, {0xF900, 0xFAFF},  // CJK, kana, hangul
        {0xFF00, 0xFFEF}, {0x20000, 0x2FFFF},
    };
    return inRanges(c, kScripts, sizeof kScripts / sizeof kScripts[0]);
}

namespace {

// Stops at begin, so a range of nothing but spaces becomes empty.
size_t trimRight(const std::u32string& t, size_t begin, size_t end) {
    while (end > begin && isSpace(t[end - 1])) --end;
    return end;
}

// The last of the candidate ends whose line fits; widths grow with the end, so a binary search finds it.
// Returns candidates.size() when not even the first fits.
size_t lastFitting(const std::u32string& t, size_t pos, const std::vector<size_t>& candidates, float maxWidth,
                   const Measure& measure) {
    size_t lo = 0, hi = candidates.size();  // candidates[0, lo) fit, [hi, size) do not
    while (lo < hi) {
        // With four candidates of which two fit: index 2 fails, hi = 2; index 1 fits, lo = 2; the
        // result is lo - 1 = 1.
        const size_t mid = lo + (hi - lo) / 2;
        if (measure(pos, trimRight(t, pos, candidates[mid])) <= maxWidth) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo == 0 ? candidates.size() : lo - 1;
}

// Characters in t[begin, end) that are not marks, spaces or closing punctuation: what a reader counts.
size_t letterCount(const std::u32string& t, size_t begin, size_t end) {
    size_t n = 0;
    for (size_t i = begin; i < end; ++i) n += !isCombining(t[i]) && !isSpace(t[i]) && !neverStartsLine(t[i]);
    return n;
}

// A last line of one lone character (a "す" under a line of kana) reads as a mistake: the line before
// hands it its last piece when that leaves itself at least two characters and the new last line fits.
void keepCompanyOnLastLine(const std::u32string& t, size_t begin, const std::vector<uint8_t>& breaks,
                           float maxWidth, const Measure& measure, size_t firstLine, std::vector<LineSpan>& out) {
    if (out.size() < firstLine + 2) return;
    LineSpan& last = out.back();
    LineSpan& before = out[out.size() - 2];
    if (letterCount(t, last.begin, last.end) != 1) return;
    for (size_t e = before.end; e > before.begin + 1; --e) {
        const size_t cut = e - 1;
        if (!breaks[cut - begin]) continue;
        if (letterCount(t, before.begin, cut) < 2) return;
        if (measure(cut, last.end) > maxWidth) return;
        before.end = trimRight(t, before.begin, cut);
        last.begin = cut;
        return;
    }
}

void wrapParagraph(const std::u32string& t, size_t begin, size_t end, float maxWidth, const Measure& measure,
                   std::vector<LineSpan>& out) {
    const size_t firstLine = out.size();
    const std::vector<uint8_t> breaks = lineBreakOpportunities(t, begin, end);
    std::vector<size_t> candidates;
    size_t pos = begin;
    do {
        candidates.clear();
        for (size_t e = pos + 1; e < end; ++e) {
            if (breaks[e - begin]) candidates.push_back(e);
        }
        candidates.push_back(end);
        size_t chosen = lastFitting(t, pos, candidates, maxWidth, measure);
        size_t best = chosen < candidates.size() ? candidates[chosen] : 0;
        if (best == 0) {
            // The first word alone is wider than the line: cut it between clusters where the punctuation
            // rules allow; when no cut fits, the line keeps one piece and overflows.
            const size_t wordEnd = candidates.front();
            candidates.clear();
            for (size_t e = pos + 1; e < wordEnd; ++e) {
                if (mayCutBefore(t, e)) candidates.push_back(e);
            }
            if (candidates.empty()) candidates.push_back(wordEnd);
            chosen = lastFitting(t, pos, candidates, maxWidth, measure);
            best = candidates[chosen < candidates.size() ? chosen : 0];
        }
        out.push_back({pos, trimRight(t, pos, best)});
        pos = best;
        while (pos < end && isSpace(t[pos])) ++pos;
    } while (pos < end);
    keepCompanyOnLastLine(t, begin, breaks, maxWidth, measure, firstLine, out);
}

}  // namespace

float widestUnbreakable(const std::u32string& t, const Measure& measure) {
    float widest = 0.f;
    for (size_t start = 0; start <= t.size();) {
        size_t nl = t.find(U'\n', start);
        if (nl == std::u32string::npos) nl = t.size();
        const std::vector<uint8_t> breaks = lineBreakOpportunities(t, start, nl);
        size_t piece = start;
        for (size_t i = start + 1; i <= nl; ++i) {
            if (i < nl && !breaks[i - start]) continue;
            size_t b = piece;
            while (b < i && isSpace(t[b])) ++b;
            const size_t e = trimRight(t, b, i);
            if (e > b) widest = std::max(widest, measure(b, e));
            piece = i;
        }
        start = nl + 1;
    }
    return widest;
}

std::vector<LineSpan> breakLines(const std::u32string& t, float maxWidth, const Measure& measure) {
    std::vector<LineSpan> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = t.find(U'\n', start);
        const size_t end = nl == std::u32string::npos ? t.size() : nl;
        if (maxWidth > 0.f && end > start) {
            wrapParagraph(t, start, end, maxWidth, measure, lines);
        } else {
            // Empty paragraphs keep a line of their own: "a" followed by a newline gives the spans
            // 0-1 and 2-2. A maxWidth of 0 or less turns wrapping off and keeps trailing spaces.
            lines.push_back({start, maxWidth > 0.f ? trimRight(t, start, end) : end});
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace text
}  // namespace engine
