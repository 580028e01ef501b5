// Line breaking by script and right-to-left ordering, with a fixed-width measure so that the rules, not
// the fonts, decide where lines end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Bidi.h"
#include "engine/LineBreaker.h"
#include "engine/SystemFont.h"
#include "engine/TextLayout.h"

using namespace engine;

namespace {

// Every character ten units wide; marks take no room.
float fixedWidth(const std::u32string& t, size_t b, size_t e) {
    float w = 0.f;
    for (size_t i = b; i < e; ++i) w += text::isCombining(t[i]) ? 0.f : 10.f;
    return w;
}

std::vector<std::u32string> wrap(const std::u32string& t, float width) {
    std::vector<std::u32string> lines;
    const auto measure = [&](size_t b, size_t e) { return fixedWidth(t, b, e); };
    for (const auto& span : text::breakLines(t, width, measure)) lines.push_back(t.substr(span.begin, span.end - span.begin));
    return lines;
}

// Offsets where words meet in a text written as words joined by '|'.
std::u32string joinWords(const std::u32string& marked, std::set<size_t>& boundaries) {
    std::u32string out;
    for (char32_t c : marked) {
        if (c == U'|') {
            boundaries.insert(out.size());
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string utf8(const std::u32string& t) { return text::encodeUtf8(t); }

}  // namespace

TEST(LineBreaker, ThaiBreaksOnlyBetweenWords) {
    const std::u32string marked[] = {
        U"กด|ค้าง|ไว้|สาม|วินาที|เพื่อ|เปิด",
        U"ฉัน|รัก|แมว",
        U"เกม|ใหม่",
    };
    for (const auto& m : marked) {
        std::set<size_t> words;
        const std::u32string t = joinWords(m, words);
        SCOPED_TRACE(utf8(t));
        const std::vector<uint8_t> flags = text::lineBreakOpportunities(t, 0, t.size());
        std::set<size_t> found;
        for (size_t i = 0; i < flags.size(); ++i) {
            if (flags[i]) found.insert(i);
        }
        EXPECT_EQ(found, words);
        std::set<size_t> edges = words;
        edges.insert({0, t.size()});
        // Whatever the width, a wrapped line ends at a word boundary, or cuts a word only when it is alone
        // wider than the line.
        for (float width = 20.f; width <= 200.f; width += 10.f) {
            size_t at = 0;
            const auto lines = wrap(t, width);
            for (size_t k = 0; k + 1 < lines.size(); ++k) {
                at += lines[k].size();
                if (words.count(at)) continue;
                const size_t wordStart = *std::prev(edges.upper_bound(at));
                EXPECT_GT(fixedWidth(t, wordStart, *edges.upper_bound(at)), width) << "cut at " << at;
            }
        }
    }
}

TEST(LineBreaker, ThaiRepetitionMarkStaysOnItsLine) {
    const std::u32string t = U"เพื่อน ๆ";  // the mark after a space belongs to the word before
    const std::vector<uint8_t> flags = text::lineBreakOpportunities(t, 0, t.size());
    for (size_t i = 0; i < t.size(); ++i) EXPECT_FALSE(t[i] == U'ๆ' && flags[i]);
}

TEST(LineBreaker, CjkPunctuationKeepsToItsNeighbours) {
    const std::u32string texts[] = {
        U"你好，世界。我们一起玩吧，好吗？",
        U"長押しして、3秒で開きます。「新しいゲーム」を始めよう！",
        U"这是（测试）文本，“引号”也在。",
        U"私はTootleberryです。",  // a Latin name too wide for a narrow line is cut by the same rules
        U"名前はSupercalifragilistic。",
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(utf8(t));
        for (float width = 10.f; width <= 160.f; width += 10.f) {
            const auto lines = wrap(t, width);
            std::u32string joined;
            for (size_t k = 0; k < lines.size(); ++k) {
                ASSERT_FALSE(lines[k].empty());
                joined += lines[k];
                if (k > 0) {
                    EXPECT_FALSE(text::neverStartsLine(lines[k].front())) << utf8(lines[k]) << " at " << width;
                }
                if (k + 1 < lines.size()) {
                    EXPECT_FALSE(text::neverEndsLine(lines[k].back())) << utf8(lines[k]) << " at " << width;
                }
            }
            EXPECT_EQ(joined, t);
        }
    }
    // Between ideographs any place is fine: a line holds as many as fit.
    EXPECT_EQ(wrap(U"一二三四五六", 30.f), (std::vector<std::u32string>{U"一二三", U"四五六"}));
    // A full stop that would start the next line takes the character before it along.
    EXPECT_EQ(wrap(U"一二三。四五", 30.f), (std::vector<std::u32string>{U"一二", U"三。四", U"五"}));
}

TEST(LineBreaker, ALastLineIsNeverOneLoneCharacterWhenTheLineBeforeCanShare) {
    struct Case {
        std::u32string text;
        float width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        // four kana a line would leave "す" alone under "があります"
        {U"不在着信があります", 40.f, {U"不在着信", U"があり", U"ます"}},
        {U"不在着信があります", 80.f, {U"不在着信があり", U"ます"}},
        {U"one two three a", 130.f, {U"one two", U"three a"}},
        // the line before would keep a single character itself: the lone one stays
        {U"一二三。四五", 30.f, {U"一二", U"三。四", U"五"}},
        {U"一二", 10.f, {U"一", U"二"}},
        // greedy lines of three, three and one: the second hands the last its final character
        {U"一二三四五六七", 30.f, {U"一二三", U"四五", U"六七"}},
        // a line of its own that the text asked for keeps its one character
        {U"一二三四\n五", 40.f, {U"一二三四", U"五"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        EXPECT_EQ(wrap(c.text, c.width), c.lines);
    }
}

TEST(LineBreaker, AWordIsCutOnlyWhenItAloneIsWiderThanTheLine) {
    const std::u32string missed = U"У тебя пропущенный звонок";
    const std::set<std::u32string> words = {U"У", U"тебя", U"пропущенный", U"звонок"};
    for (float width = 110.f; width <= 260.f; width += 10.f) {
        SCOPED_TRACE(width);
        for (const std::u32string& line : wrap(missed, width)) {
            size_t start = 0;
            for (size_t space = line.find(U' '); ; space = line.find(U' ', start)) {
                const std::u32string word = line.substr(start, space == std::u32string::npos ? space : space - start);
                EXPECT_EQ(words.count(word), 1u) << utf8(word) << " in " << utf8(line);
                if (space == std::u32string::npos) break;
                start = space + 1;
            }
        }
    }
    // eleven letters on a line of ten: the word is cut, as nothing else can show it
    const auto narrow = wrap(missed, 100.f);
    EXPECT_NE(std::find(narrow.begin(), narrow.end(), U"пропущенны"), narrow.end());
}

TEST(LineBreaker, LatinBreaksAfterSpacesAsBefore) {
    EXPECT_EQ(wrap(U"one two three", 70.f), (std::vector<std::u32string>{U"one two", U"three"}));
    EXPECT_EQ(wrap(U"abcdefgh", 30.f), (std::vector<std::u32string>{U"abc", U"def", U"gh"}));
    EXPECT_EQ(wrap(U"(one) two.", 50.f), (std::vector<std::u32string>{U"(one)", U"two."}));
    EXPECT_EQ(wrap(U"a\nb c", 0.f), (std::vector<std::u32string>{U"a", U"b c"}));
}

TEST(Bidi, LevelsOfRightToLeftParagraphs) {
    struct Case {
        std::u32string text;
        std::vector<uint8_t> levels;
    } cases[] = {
        {U"بيت", {1, 1, 1}},
        {U"بيت 12", {1, 1, 1, 1, 2, 2}},
        {U"ab بيت", {2, 2, 1, 1, 1, 1}},
        {U"بيت ab cd بيت", {1, 1, 1, 1, 2, 2, 2, 2, 2, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        EXPECT_EQ(bidi::rightToLeftLevels(c.text), c.levels);
    }
    EXPECT_TRUE(bidi::hasArabicLetters(U"x\u0600"));
    EXPECT_FALSE(bidi::hasArabicLetters(U"x\u05FF\u0700"));
}

TEST(Bidi, VisualOrderReversesRightToLeftStretches) {
    using Order = std::vector<size_t>;
    EXPECT_EQ(bidi::visualOrder({0, 0, 0}), (Order{0, 1, 2}));
    EXPECT_EQ(bidi::visualOrder({1, 1, 1}), (Order{2, 1, 0}));
    EXPECT_EQ(bidi::visualOrder({1, 2, 2, 1}), (Order{3, 1, 2, 0}));
    EXPECT_EQ(bidi::visualOrder({1, 2, 1, 2, 1}), (Order{4, 3, 2, 1, 0}));
    EXPECT_EQ(bidi::visualOrder({}), Order{});
}

TEST(SystemFontRuns, MixedArabicKeepsReadingOrderInsideLeftToRightRuns) {
    SystemFont font("", 30);
    ASSERT_TRUE(font.usable());
    // Reading order: an Arabic word, a number, a Latin word, an Arabic word.
    const std::u32string t = U"اضغط 123 Fun لعبة";
    const SystemFont::Shaping shaping = font.analyse(t, bidi::rightToLeftLevels(t));
    std::vector<std::string> pieces;
    for (const auto& r : font.visualRuns(shaping, 0, t.size())) {
        std::u32string piece = t.substr(r.begin, r.end - r.begin);
        piece.erase(std::remove(piece.begin(), piece.end(), U' '), piece.end());
        if (!piece.empty()) pieces.push_back(utf8(piece) + (r.level % 2 ? " <" : " >") + r.script);
    }
    // Left to right on the line: the last Arabic word, the Latin word, the number, the first Arabic word;
    // Arabic shaped right to left, the number and the Latin word left to right.
    EXPECT_EQ(pieces, (std::vector<std::string>{"لعبة <Arab", "Fun >Latn", "123 >Zzzz", "اضغط <Arab"}));
}
