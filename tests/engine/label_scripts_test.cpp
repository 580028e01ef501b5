// System-font labels in the scripts that need more than left-to-right glyph placement: Arabic joined and
// right to left (it arrives reversed, as the string files store it), Devanagari conjuncts, Thai and CJK.
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixtureTest.h"
#include "engine/Label.h"
#include "engine/TextLayout.h"

using namespace engine;

namespace {

const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// What the string-file reader hands to a label for an Arabic text: its characters in reverse order.
std::string stored(const std::u32string& reading) { return text::encodeUtf8(std::u32string(reading.rbegin(), reading.rend())); }

// Inked columns of texture rows [top, bottom).
std::vector<bool> inkColumns(const Texture2D* t, int top = 0, int bottom = -1) {
    std::vector<bool> ink(size_t(t ? t->getPixelsWide() : 0), false);
    if (!t) return ink;
    if (bottom < 0) bottom = t->getPixelsHigh();
    for (int y = std::max(0, top); y < std::min(bottom, t->getPixelsHigh()); ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) ink[size_t(x)] = ink[size_t(x)] || t->alphaAt(x, y) > 64;
    }
    return ink;
}

struct Extent {
    int first = -1, last = -1;
    int width() const { return first < 0 ? 0 : last - first + 1; }
};
Extent extentOf(const std::vector<bool>& ink) {
    Extent e;
    for (int x = 0; x < int(ink.size()); ++x) {
        if (!ink[size_t(x)]) continue;
        if (e.first < 0) e.first = x;
        e.last = x;
    }
    return e;
}

// Blank stretches strictly inside the ink: the gaps between separate glyphs or words.
std::vector<Extent> gapsOf(const std::vector<bool>& ink) {
    const Extent all = extentOf(ink);
    std::vector<Extent> gaps;
    for (int x = all.first + 1; x < all.last; ++x) {
        if (ink[size_t(x)]) continue;
        if (gaps.empty() || gaps.back().last != x - 1) gaps.push_back({x, x});
        gaps.back().last = x;
    }
    return gaps;
}

Extent widestGap(const std::vector<bool>& ink) {
    Extent widest;
    for (const Extent& g : gapsOf(ink)) {
        if (g.width() > widest.width()) widest = g;
    }
    return widest;
}

class LabelScriptsTest : public restest::EngineFixtureTest {
protected:
    void TearDown() override {
        AutoreleasePool::current().clear();
        EngineFixtureTest::TearDown();
    }
    Label* label(const std::string& text, float size = 40, float width = 0) {
        return Label::createWithSystemFont(text, kSans, size, Size(width, 0));
    }
};

// Letters that join on both sides: ba, ya, ta make one connected stroke.
const std::u32string kBait = U"بيت";
const std::u32string kLong = U"الإنجليزية";
const std::u32string kShort = U"بيت";

}  // namespace

TEST_F(LabelScriptsTest, ArabicLettersTakeTheirJoinedForms) {
    Label* joined = label(stored(kBait), 60);
    // The same letters kept apart by zero-width non-joiners: each in its isolated form.
    Label* apart = label(stored(U"ب\u200Cي\u200Cت"), 60);
    const auto joinedInk = inkColumns(joined->getTexture());
    const auto apartInk = inkColumns(apart->getTexture());
    EXPECT_TRUE(gapsOf(joinedInk).empty()) << gapsOf(joinedInk).size() << " gaps";
    EXPECT_GE(gapsOf(apartInk).size(), 2u);
    // Joined forms are narrower than isolated ones, and the label's size follows the shaped text.
    EXPECT_LT(joined->getContentSize().width, apart->getContentSize().width);
    EXPECT_LE(extentOf(joinedInk).last, int(joined->getContentSize().width));
    // The text the game set is kept as it was given.
    EXPECT_EQ(joined->getString(), stored(kBait));
}

TEST_F(LabelScriptsTest, ArabicWordsStandRightToLeft) {
    // Reading order first the long word, then the short one: on the line the long word stands at the right,
    // where the reversed text would have put it, and the space between them left of the middle.
    struct Case {
        std::u32string reading;
        bool gapLeftOfMiddle;
    } cases[] = {
        {kLong + U" " + kShort, true},
        {kShort + U" " + kLong, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text::encodeUtf8(c.reading));
        Label* l = label(stored(c.reading));
        ASSERT_EQ(l->getStringNumLines(), 1);
        const auto ink = inkColumns(l->getTexture());
        const Extent all = extentOf(ink), gap = widestGap(ink);
        ASSERT_GT(gap.width(), 3);
        EXPECT_EQ(gap.last < (all.first + all.last) / 2, c.gapLeftOfMiddle);
    }
}

TEST_F(LabelScriptsTest, WrappedArabicPutsItsFirstWordsOnTop) {
    const float longWidth = label(stored(kLong))->getContentSize().width;
    struct Case {
        std::u32string reading;
        bool topIsWider;
    } cases[] = {
        {kLong + U" " + kShort, true},
        {kShort + U" " + kLong, false},
        {kLong + U"\n" + kShort, true},  // line feeds too: the reader reversed them with the rest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text::encodeUtf8(c.reading));
        Label* l = label(stored(c.reading), 40, longWidth + 4);
        ASSERT_EQ(l->getStringNumLines(), 2);
        const Texture2D* t = l->getTexture();
        ASSERT_NE(t, nullptr);
        const int middle = t->getPixelsHigh() / 2;
        const int top = extentOf(inkColumns(t, 0, middle)).width();
        const int bottom = extentOf(inkColumns(t, middle)).width();
        ASSERT_GT(top, 0);
        ASSERT_GT(bottom, 0);
        EXPECT_EQ(top > bottom, c.topIsWider) << top << " / " << bottom;
    }
}

TEST_F(LabelScriptsTest, SizesFollowTheShapedText) {
    // The ink of every script reaches both ends of the measured box and never beyond it.
    struct Case {
        const char* language;
        std::string text;
    } cases[] = {
        {"ar", stored(U"اضغط باستمرار لمدة 3 ثوان للفتح")},
        {"ar mixed", stored(U"جربوا Fun Tootleberry الآن")},
        {"hi", "तीन सेकंड तक दबाकर रखें"},
        {"th", "กดค้างไว้ 3 วินาทีเพื่อเปิด"},
        {"ja", "3秒間長押しして開きます"},
        {"zh", "长按3秒即可打开"},
        {"ru", "Нажмите и удерживайте 3 секунды"},
    };
    for (float size : {30.f, 50.f}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.language) + " at " + std::to_string(int(size)));
            Label* l = label(c.text, size);
            const int width = int(l->getContentSize().width);
            const Extent ink = extentOf(inkColumns(l->getTexture()));
            EXPECT_EQ(l->getMissingGlyphCount(), 0);
            ASSERT_GE(ink.first, 0);
            EXPECT_LE(ink.first, 6);
            EXPECT_GE(ink.last, width - 7);
            EXPECT_LT(ink.last, width);
        }
    }
}
