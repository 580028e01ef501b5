/*
 * Decides where text may be broken into lines. lineBreakOpportunities() returns one flag per
 * character of a range, set where a new line may start, in two passes: the first handles spaces
 * and characters that allow breaks between them, the second hands each Thai run to the libthai
 * dictionary. Both passes obey mayCutBefore(), which consults the two punctuation tables and keeps
 * combining marks with the character before them.
 */
#include "engine/LineBreaker.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include <algorithm>
#include <mutex>

#include "engine/Log.h"
#include "engine/TextLayout.h"

namespace engine {
namespace text {
namespace {

// Sorted, so that a binary search finds them.
const char32_t kNoLineStart[] = {
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}',
    0x00BB,                                            // »
    0x0E2F, 0x0E46,                                    // Thai abbreviation and repetition marks
    0x2019, 0x201D, 0x2026, 0x203C, 0x2047, 0x2048, 0x2049,  // ’ ” … ‼ ⁇ ⁈ ⁉
    0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
    0x301E, 0x301F,
    0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096,  // small kana
    0x309D, 0x309E,
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6,
    0x30FB, 0x30FC, 0x30FD, 0x30FE,
    0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4, 0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB,
    0x31FC, 0x31FD, 0x31FE, 0x31FF,
    0xFE50, 0xFE51, 0xFE52, 0xFE54, 0xFE55, 0xFE56, 0xFE57, 0xFE5A, 0xFE5C, 0xFE5E,
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63,
    0xFF64, 0xFF65,
};

// Must stay sorted as well, or contains() could miss entries.
const char32_t kNoLineEnd[] = {
    U'(', U'[', U'{',
    0x00AB,                  // «
    0x2018, 0x201C,          // ‘ “
    0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A, 0x301D,
    0xFE59, 0xFE5B, 0xFE5D,
    0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

template <std::size_t N>
bool contains(const char32_t (&sorted)[N], char32_t c) {
    return std::binary_search(sorted, sorted + N, c);
}

bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// The dictionary breaker is loaded once and is not reentrant: calls are serialised.
ThBrk* thaiBreaker(std::unique_lock<std::mutex>& lock) {
    static std::mutex mutex;
    // Loaded at the first call; a failure is kept too, so it is logged once and not retried.
    static ThBrk* breaker = [] {
        ThBrk* b = th_brk_new(nullptr);
        if (!b) log("LineBreaker: no Thai dictionary; Thai lines break between characters");
        return b;
    }();
    // Handed to the caller, so that the mutex stays locked for as long as the breaker is in use.
    lock = std::unique_lock<std::mutex>(mutex);
    return breaker;
}

// Sets the flags of the word boundaries inside the Thai run text[begin, end).
void markThaiWords(const std::u32string& t, std::size_t begin, std::size_t end, std::size_t origin,
                   std::vector<uint8_t>& flags) {
    std::unique_lock<std::mutex> lock;
    ThBrk* breaker = thaiBreaker(lock);
    if (!breaker) {
        // Without a dictionary each character may start a line, except marks that combine with the
        // one before.
        for (std::size_t i = begin + 1; i < end; ++i) flags[i - origin] = !isCombining(t[i]);
        return;
    }
    std::vector<thwchar_t> run(t.begin() + std::ptrdiff_t(begin), t.begin() + std::ptrdiff_t(end));
    // libthai reads the run up to a terminating zero.
    run.push_back(0);
    std::vector<int> positions(end - begin);
    const int found = th_brk_wc_find_breaks(breaker, run.data(), positions.data(), positions.size());
    for (int k = 0; k < found; ++k) {
        // Positions count from the start of the run, flags from the start of the range: with begin
        // 12, origin 10 and position 3, i is 15 and flag 5 is set.
        const std::size_t i = begin + std::size_t(positions[std::size_t(k)]);
        if (i > begin && i < end) flags[i - origin] = 1;
    }
}

}  // namespace

bool neverStartsLine(char32_t c) { return contains(kNoLineStart, c); }
bool neverEndsLine(char32_t c) { return contains(kNoLineEnd, c); }

bool mayCutBefore(const std::u32string& t, std::size_t i) {
    // Both ends of the text are allowed, which also keeps t[i - 1] and t[i] below in bounds.
    if (i == 0 || i >= t.size()) return true;
    return !isCombining(t[i]) && !neverStartsLine(t[i]) && !neverEndsLine(t[i - 1]);
}

std::vector<uint8_t> lineBreakOpportunities(const std::u32string& t, std::size_t begin, std::size_t end) {
    end = std::min(end, t.size());
    // An empty or reversed range gives an empty result. The first flag stays 0, as only breaks
    // inside the range are reported.
    std::vector<uint8_t> flags(end > begin ? end - begin : 0, 0);
    for (std::size_t i = begin + 1; i < end; ++i) {
        const char32_t c = t[i], before = t[i - 1];
        if (isThai(c) && isThai(before)) continue;  // decided by the dictionary below
        // A space gets no flag itself; the character after it can, so spaces stay with the line
        // before the break.
        if (isSpace(c) || !mayCutBefore(t, i)) continue;
        flags[i - begin] = isSpace(before) || breaksBetweenCharacters(c) || breaksBetweenCharacters(before);
    }
    for (std::size_t i = begin; i < end;) {
        if (!isThai(t[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < end && isThai(t[j])) ++j;
        markThaiWords(t, i, j, begin, flags);
        // The dictionary knows words, not the punctuation rules of the characters around them.
        for (std::size_t k = i + 1; k < j; ++k) flags[k - begin] = flags[k - begin] && mayCutBefore(t, k);
        i = j;
    }
    return flags;
}

}  // namespace text
}  // namespace engine
