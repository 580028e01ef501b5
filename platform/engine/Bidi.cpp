/*
 * Resolves the reading direction of each character through ICU and turns direction levels into a
 * left-to-right drawing order. The two steps are separate: rightToLeftLevels gives one level per
 * character, while visualOrder takes one level per item, so characters of equal level can be
 * grouped into runs in between. Nothing is kept from one call to the next.
 */
#include "engine/Bidi.h"

#include <unicode/ubidi.h>

#include <algorithm>
#include <memory>

#include "engine/Log.h"

namespace engine {
namespace bidi {

bool hasArabicLetters(const std::u32string& text) {
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x0600 && c <= 0x06FF; });
}

std::vector<uint8_t> rightToLeftLevels(const std::u32string& text) {
    // The resolver works on UTF-16: remember where each character starts.
    std::u16string units;
    std::vector<int32_t> starts;
    units.reserve(text.size());
    starts.reserve(text.size());
    for (char32_t c : text) {
        // For a letter, U+1F600 and another letter the starts are 0, 1 and 3, since the middle
        // character takes two units.
        starts.push_back(int32_t(units.size()));
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 after the subtraction: the upper bits give 0xD83D, the lower
            // ten 0xDE00.
            units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    // Level 1 everywhere is also the answer when the resolver fails, so the result has one entry
    // per character in every case.
    std::vector<uint8_t> levels(text.size(), 1);
    if (units.empty()) return levels;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> resolver(ubidi_openSized(int32_t(units.size()), 0, &status),
                                                       ubidi_close);
    if (resolver && U_SUCCESS(status)) {
        ubidi_setPara(resolver.get(), units.data(), int32_t(units.size()), UBIDI_RTL, nullptr, &status);
    }
    const UBiDiLevel* resolved = U_SUCCESS(status) ? ubidi_getLevels(resolver.get(), &status) : nullptr;
    if (!resolved || U_FAILURE(status)) {
        // Drawn as one right-to-left run, as the reversed text would have been.
        log("Bidi: cannot resolve levels (%s); text drawn right to left", u_errorName(status));
        return levels;
    }
    // The level array belongs to the resolver, so it is copied out before the resolver closes.
    // Both halves of a pair share one character, so its first unit is enough.
    for (std::size_t i = 0; i < text.size(); ++i) levels[i] = resolved[starts[i]];
    return levels;
}

std::vector<std::size_t> visualOrder(const std::vector<uint8_t>& levels) {
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (levels.empty()) return order;
    const uint8_t highest = *std::max_element(levels.begin(), levels.end());
    // With even levels only, this stays 255, above them all, so the loop below does not run and
    // the order stays as given.
    uint8_t lowestOdd = 255;
    for (uint8_t l : levels) {
        if (l % 2) lowestOdd = std::min(lowestOdd, l);
    }
    // From the highest level down to the lowest odd one, reverse every stretch at that level or above.
    for (int level = highest; level >= int(lowestOdd); --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < order.size() && levels[order[j]] >= level) ++j;
            std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j));
            i = j;
        }
    }
    return order;
}

}  // namespace bidi
}  // namespace engine
