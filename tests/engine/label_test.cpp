/*
 * Checks labels from font lookup to drawn quads: measured size, wrapping, shrinking, fallback
 * fonts, alignment, outline and unusable fonts. Expected sizes of system text mostly come from
 * other labels in the same font, and the placement of ink is read from the alpha of the label's
 * texture. The bitmap font is small enough for exact sizes and vertex positions. The fallback list
 * and the bitmap font cache are shared state, so the fixture restores the first and clears the
 * second around each test.
 */
#include <gtest/gtest.h>

#include "EngineFixtureTest.h"
#include "ResourceTestSupport.h"
#include "engine/BitmapFont.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

using namespace engine;
using restest::fixture;
using restest::LogCapture;
using restest::TempDir;

namespace {

// The thresholds below assume this very font. If it were not installed, fallback fonts would take
// its place and the needsFallback column would no longer hold.
const char* kSans = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

class LabelTest : public restest::EngineFixtureTest {
protected:
    void SetUp() override {
        EngineFixtureTest::SetUp();
        // Fixture files are searched before the temporary directory. A test can load what it
        // writes by bare name, as long as no fixture file has the same name.
        FileUtils::getInstance()->setSearchPaths({fixtureDir(), temp.path});
        savedFallbacks_ = Label::getFallbackFonts();
        BitmapFont::clearCache();
    }
    void TearDown() override {
        // The pool is emptied first, so that the objects it holds go while the fonts and the
        // engine are still in place.
        AutoreleasePool::current().clear();
        Label::setFallbackFonts(savedFallbacks_);
        BitmapFont::clearCache();
        EngineFixtureTest::TearDown();
    }
    // Width of the text laid out without a width limit, taken from a label so that tests need no
    // font metrics of their own.
    float widthOf(const std::string& text, float size = 30) {
        return Label::createWithSystemFont(text, kSans, size)->getContentSize().width;
    }

    TempDir temp;
    std::vector<std::string> savedFallbacks_;
};

// Alpha-weighted horizontal extent of the ink in a texture.
struct Ink {
    // The starting values lose to the first inked pixel. A blank texture keeps maxX at -1, which
    // would pass a check for "not beyond the edge", so pixels tells whether there was ink.
    int minX = 1 << 30, maxX = -1, pixels = 0;
};
Ink inkOf(const Texture2D* t) {
    Ink ink;
    if (!t) return ink;
    for (int y = 0; y < t->getPixelsHigh(); ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            // The threshold leaves out the faint edge pixels of smoothed glyphs.
            if (t->alphaAt(x, y) > 100) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ++ink.pixels;
            }
        }
    }
    return ink;
}

}  // namespace

TEST_F(LabelTest, ContentSizeFollowsTheLaidOutText) {
    Label* one = Label::createWithSystemFont("one two three", kSans, 30);
    const Size single = one->getContentSize();
    EXPECT_GT(single.width, 100.f);
    EXPECT_GT(single.height, 30.f);
    EXPECT_LT(single.height, 50.f);
    EXPECT_EQ(one->getStringNumLines(), 1);
    EXPECT_EQ(one->getAnchorPoint(), Vec2(0.5f, 0.5f));

    Label* two = Label::createWithSystemFont("one two\nthree", kSans, 30);
    EXPECT_EQ(two->getStringNumLines(), 2);
    EXPECT_EQ(two->getContentSize().height, 2 * single.height);
    // The widest line sets the width: here "one two", not "three".
    EXPECT_EQ(two->getContentSize().width, widthOf("one two"));

    one->setString("one");
    EXPECT_EQ(one->getContentSize().width, widthOf("one"));
    one->setSystemFontSize(60);
    // Twice the font size should give about twice the width; 1.8 leaves room for rounding of the
    // glyph advances.
    EXPECT_GT(one->getContentSize().width, 1.8f * widthOf("one"));
    one->setString("");
    // Empty text has no height either, not the height of one blank line.
    EXPECT_EQ(one->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, WrapsAtTheDimensionsWidth) {
    // The cases add two points to this width, so rounding cannot push "two" off the line while a
    // further word still does not fit.
    const float oneTwo = widthOf("one two");
    struct Case {
        const char* text;
        float width;
        // Zero stands for "more than one line", where the exact count depends on glyph widths.
        int lines;
    } cases[] = {
        {"one two one two", oneTwo + 2, 2},              // breaks after "two"
        {"one two three four", oneTwo + 2, 3},           // "one two" / "three" / "four"
        {"one one one one", widthOf("one") + 2, 4},      // one word per line
        {"one two three four", 2000, 1},
        {"Supercalifragilistic", widthOf("Super") + 1, 0},  // a word wider than the line is cut
        {"\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5\xe0\xb8\x8a\xe0\xb8\xb2\xe0\xb8\xa7"
         "\xe0\xb9\x82\xe0\xb8\xa5\xe0\xb8\x81",
         40, 0},  // Thai has no spaces
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::createWithSystemFont(c.text, kSans, 30, Size(c.width, 0), TextHAlignment::CENTER);
        if (c.lines > 0) {
            EXPECT_EQ(l->getStringNumLines(), c.lines);
        } else {
            EXPECT_GT(l->getStringNumLines(), 1);
        }
        // With a width given, the label takes that width rounded up, not the width of its text.
        EXPECT_EQ(l->getContentSize().width, std::ceil(c.width));
        const Ink ink = inkOf(l->getTexture());
        EXPECT_GT(ink.pixels, 0);
        EXPECT_LE(ink.maxX, int(std::ceil(c.width)));
    }
    // A fixed height is kept whatever the text.
    Label* boxed = Label::createWithSystemFont("one two three four", kSans, 30, Size(oneTwo + 2, 300));
    EXPECT_EQ(boxed->getContentSize(), Size(std::ceil(oneTwo + 2), 300));
}

TEST_F(LabelTest, ShrinkToFitKeepsEveryWordWholeAndTheLinesInTheBox) {
    const float word = widthOf("Supercalifragilistic");
    const float threeFour = widthOf("three four") + 2;
    struct Case {
        const char* text;
        // A height of 0 sets no limit. In the third case a line at size 30 is more than 30 high,
        // so three lines need over 90 and cannot fit in 70.
        Size box;
        bool shrinks;
    } cases[] = {
        {"a Supercalifragilistic word", Size(word * 0.7f, 0), true},   // the long word fits at 70 %
        {"a Supercalifragilistic word", Size(word + 4, 0), false},     // it fits as it is
        {"one two three four five six", Size(threeFour, 70), true},    // three lines in a box of two
        {"one two", Size(threeFour, 70), false},
    };
    // Every word whole on a line of the box's width, and the lines inside its height.
    const auto fitsAt = [&](const Case& c, float size) {
        std::string text = c.text;
        // The loop ends after the last word has been measured: find then returns npos, the step
        // wraps start to 0, and the condition stops before it is used.
        for (std::size_t start = 0, space = 0; space != std::string::npos; start = space + 1) {
            space = text.find(' ', start);
            if (widthOf(text.substr(start, space == std::string::npos ? space : space - start), size) > c.box.width)
                return false;
        }
        // The height is left open here, so the label reports what its wrapped lines really need.
        Label* free = Label::createWithSystemFont(c.text, kSans, size, Size(c.box.width, 0));
        return c.box.height <= 0 || free->getContentSize().height <= c.box.height;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::createWithSystemFont(c.text, kSans, 30, c.box, TextHAlignment::CENTER);
        // Taken before shrinking is switched on, to compare with the count afterwards.
        const int unshrunkLines = l->getStringNumLines();
        l->setShrinkToFit(true);
        // The requested size stays 30; only the shown size changes.
        EXPECT_EQ(l->getSystemFontSize(), 30.f);
        EXPECT_EQ(l->getContentSize().width, std::ceil(c.box.width));
        if (!c.shrinks) {
            EXPECT_EQ(l->getShownFontSize(), 30.f);
            EXPECT_EQ(l->getStringNumLines(), unshrunkLines);
            continue;
        }
        EXPECT_LT(l->getShownFontSize(), 30.f);
        EXPECT_GE(l->getShownFontSize(), 15.f);
        EXPECT_TRUE(fitsAt(c, l->getShownFontSize()));
        // Together with the line above this pins the result to within one point of the largest
        // size that fits. For the word in a box of 70 % that is near 30 * 0.7 = 21.
        EXPECT_FALSE(fitsAt(c, l->getShownFontSize() + 1)) << "shrunk more than it must";
        EXPECT_LE(inkOf(l->getTexture()).maxX, int(std::ceil(c.box.width)));
    }
    // A word that stays too wide at half the size is cut at half the size.
    Label* hopeless = Label::createWithSystemFont("Supercalifragilistic", kSans, 30, Size(word * 0.3f, 0));
    hopeless->setShrinkToFit(true);
    // The word would need about 30 * 0.3 = 9 points, but shrinking stops at half of 30. There it
    // is still about half its full width in a box of 30 %, so it has to be cut.
    EXPECT_EQ(hopeless->getShownFontSize(), 15.f);
    EXPECT_GT(hopeless->getStringNumLines(), 1);
}

TEST_F(LabelTest, EveryLanguageIsCoveredThroughTheFallbackFonts) {
    struct Case {
        const char* language;
        // Some literals are split in two because a hex escape takes in any hex digits after it: in
        // "\xbf" "D" the letter would otherwise become part of the escape.
        const char* text;
        bool needsFallback;
    } cases[] = {
        {"en", "Long press and hold for 3 seconds to open", false},
        {"es", "\xc2\xbf" "D\xc3\xb3nde est\xc3\xa1 el ni\xc3\xb1o?", false},
        {"fr", "\xc3\x87" "a va tr\xc3\xa8s bien", false},
        {"de", "Gr\xc3\xbc\xc3\x9f" "e aus K\xc3\xb6ln", false},
        {"nl", "Goedemiddag", false},
        {"pt", "Ol\xc3\xa1, cora\xc3\xa7\xc3\xa3o", false},
        {"id", "Selamat pagi", false},
        {"ru", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", false},
        {"hi", "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87", true},
        {"th", "\xe0\xb8\xaa\xe0\xb8\xa7\xe0\xb8\xb1\xe0\xb8\xaa\xe0\xb8\x94\xe0\xb8\xb5", true},
        {"ar", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", true},
        {"zh", "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c", true},
        {"zh-TW", "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87", true},
        {"ja", "\xe3\x81\x93\xe3\x82\x93\xe3\x81\xab\xe3\x81\xa1\xe3\x81\xaf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Label* l = Label::createWithSystemFont(c.text, kSans, 40);
        EXPECT_EQ(l->getMissingGlyphCount(), 0);
        // A count of zero missing glyphs would also suit a label that drew nothing, so ink is
        // required too.
        EXPECT_GT(inkOf(l->getTexture()).pixels, 20);
    }
    // Without the fallback list the scripts that the first font lacks come up missing.
    Label::setFallbackFonts({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The labels are made anew so that they are laid out with the empty list. TearDown puts
        // the saved list back.
        Label* l = Label::createWithSystemFont(c.text, kSans, 40);
        // Checked in both directions: the texts marked false must lose nothing without the
        // fallback fonts, and the others must lose at least one glyph.
        EXPECT_EQ(l->getMissingGlyphCount() > 0, c.needsFallback);
    }
}

TEST_F(LabelTest, AlignmentPlacesTheInk) {
    struct Case {
        TextHAlignment align;
        // For the centred case this allows columns 140 to 260, for the right-hand one 300 to 400,
        // so the three ranges do not overlap.
        float minFraction, maxFraction;  // where the ink may lie across the 400-point box
    } cases[] = {
        {TextHAlignment::LEFT, 0.f, 0.25f},
        {TextHAlignment::CENTER, 0.35f, 0.65f},
        {TextHAlignment::RIGHT, 0.75f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.align));
        Label* l = Label::createWithSystemFont("Hi", kSans, 30, Size(400, 0), c.align);
        const Ink ink = inkOf(l->getTexture());
        ASSERT_GT(ink.pixels, 0);
        EXPECT_GE(ink.minX, int(400 * c.minFraction));
        EXPECT_LE(ink.maxX, int(400 * c.maxFraction));
    }
    // Vertical alignment moves the line inside a fixed height.
    Label* bottom = Label::createWithSystemFont("Hi", kSans, 30, Size(100, 200), TextHAlignment::LEFT,
                                                TextVAlignment::BOTTOM);
    const Texture2D* t = bottom->getTexture();
    int firstInkRow = -1;
    for (int y = 0; y < t->getPixelsHigh() && firstInkRow < 0; ++y) {
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            if (t->alphaAt(x, y) > 100) {
                firstInkRow = y;
                break;
            }
        }
    }
    // Row 0 is the top. A line less than 50 high at the bottom of 200 starts below row 150, while
    // a centred one would start by row 100.
    EXPECT_GT(firstInkRow, 140);
}

TEST_F(LabelTest, OutlineWidensTheLabelAndDrawsItsColour) {
    Label* plain = Label::createWithSystemFont("Name", kSans, 40);
    Label* outlined = Label::createWithSystemFont("Name", kSans, 40);
    outlined->setTextColor(Color4B::WHITE);
    outlined->enableOutline(Color4B(0, 0, 0, 255), 2);
    // An outline of 2 adds 2 on each side, hence 4 in both directions.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
    const Texture2D* t = outlined->getTexture();
    int dark = 0, light = 0;
    // Pixels are four bytes with alpha last. Those that are not nearly opaque are skipped, and the
    // first colour byte sorts the rest: above 200 is light, everything else dark. One channel is
    // enough for white text with a black outline.
    for (size_t i = 0; i < t->pixels().size(); i += 4) {
        if (t->pixels()[i + 3] < 200) continue;
        (t->pixels()[i] < 50 ? dark : t->pixels()[i] > 200 ? light : dark) += 1;
    }
    EXPECT_GT(dark, 20);
    EXPECT_GT(light, 20);
    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, DrawsOneQuadOfItsTexture) {
    Label* l = Label::createWithSystemFont("Hello", kSans, 30);
    l->setPosition(200, 100);
    l->setOpacity(128);
    const Size size = l->getContentSize();
    const auto& r = drawn(l);
    ASSERT_EQ(r.commands().size(), 1u);
    EXPECT_EQ(r.commands()[0].texture, l->getTexture());
    EXPECT_EQ(r.commands()[0].blend, BlendMode::Alpha);
    // The vertex buffer belongs to the whole frame, so the quad is found through the command's
    // offset.
    const Vertex* q = &r.vertices()[r.commands()[0].firstVertex];
    // The default anchor is the centre, so the quad reaches half the size to each side of (200,
    // 100). Vertex 0 is on the left and vertex 2 at the top.
    EXPECT_FLOAT_EQ(q[0].x, 200 - size.width / 2);
    EXPECT_FLOAT_EQ(q[2].y, 100 + size.height / 2);
    EXPECT_EQ(q[0].color.a, 128);
}

TEST_F(LabelTest, BadSystemFontsNeverCrash) {
    {
        LogCapture log;
        Label* l = Label::createWithSystemFont("Hello", "broken.ttf", 30);
        ASSERT_NE(l, nullptr);
        // A font that cannot be opened leaves the label empty, with no fallback, unlike the absent
        // font further down.
        EXPECT_EQ(l->getContentSize(), Size(0, 0));
        EXPECT_TRUE(drawn(l).commands().empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("SystemFont: cannot open font", 0), 0u) << log.lines[0];
        l->setString("again");
        Label::createWithSystemFont("more", "broken.ttf", 30);
        // The failure is reported once: neither new text nor a second label with the same font
        // logs it again.
        EXPECT_EQ(log.lines.size(), 1u);
    }
    {
        // A font that is not there is replaced by the fallback fonts.
        LogCapture log;
        Label* l = Label::createWithSystemFont("Hello", "no_such_font.ttf", 30);
        EXPECT_GT(l->getContentSize().width, 0.f);
        EXPECT_EQ(drawn(l).commands().size(), 1u);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("no_such_font.ttf"), std::string::npos);
    }
}

TEST_F(LabelTest, BitmapFontMeasuresWithAdvancesAndKerning) {
    Label* l = Label::createWithBMFont("tiny.fnt", "AB");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getContentSize(), Size(10, 10));  // 6 - 1 + 5; one line of 10
    l->setString("AB AB");
    // Two words of 10 leave 3 for the space.
    EXPECT_EQ(l->getContentSize(), Size(23, 10));
    l->setMaxLineWidth(12);
    EXPECT_EQ(l->getStringNumLines(), 2);
    // The width is now the limit of 12 and not the 10 of the widest line; two lines of 10 give the
    // height.
    EXPECT_EQ(l->getContentSize(), Size(12, 20));
    l->setString("AZ");
    EXPECT_EQ(l->getMissingGlyphCount(), 1);

    Label* centred = Label::createWithBMFont("tiny.fnt", "A\nAB", TextHAlignment::CENTER);
    EXPECT_EQ(centred->getContentSize(), Size(10, 20));
    // With the anchor at the lower left corner the vertices below equal positions inside the
    // label.
    centred->setAnchorPoint(Vec2(0, 0));
    centred->setColor(Color3B(255, 0, 0));
    const auto& r = drawn(centred);
    ASSERT_EQ(r.commands().size(), 1u);
    EXPECT_EQ(r.commands()[0].indexCount, 18u);  // three glyph quads
    const Vertex* q = &r.vertices()[r.commands()[0].firstVertex];
    // "A" alone is 6 wide, centred in 10: pen at 2, glyph offset 1; top of line 1 is y = 20, glyph 2 below.
    EXPECT_FLOAT_EQ(q[0].x, 3);
    // y points up: 20 - 2 puts the glyph's top at 18, and its height of 6 puts the bottom at 12.
    // Across, it runs from 3 to 3 + 4 = 7.
    EXPECT_FLOAT_EQ(q[0].y, 12);
    EXPECT_FLOAT_EQ(q[2].x, 7);
    EXPECT_FLOAT_EQ(q[2].y, 18);
    EXPECT_FLOAT_EQ(q[2].u, 0.25f);
    EXPECT_FLOAT_EQ(q[0].v, 0.75f);
    EXPECT_EQ(q[0].color, Color4B(255, 0, 0, 255));
}

TEST_F(LabelTest, MalformedBitmapFontGivesAnEmptyLabelAndOneLogLine) {
    const std::string common = "common lineHeight=10 base=8\n";
    // A relative image name is looked up beside the font file, which here is the temporary
    // directory.
    const std::string page = "page id=0 file=\"white_16x8.png\"\n";
    const std::string glyph = "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0\n";
    std::string pageDir = std::string(TOYPHONE_FIXTURE_DIR) + "/engine/";
    // The absolute name makes the image loadable, so a case that uses it fails for the fault it is
    // named after and not for want of an image.
    const std::string absPage = "page id=0 file=\"" + pageDir + "white_16x8.png\"\n";
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no common", absPage + glyph},
        {"bad line height", "common lineHeight=ten\n" + absPage + glyph},
        {"zero line height", "common lineHeight=0\n" + absPage + glyph},
        {"char without advance", common + absPage + "char id=65 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2\n"},
        {"negative width", common + absPage + "char id=65 x=0 y=0 width=-4 height=6 xoffset=1 yoffset=2 xadvance=6\n"},
        {"unterminated quote", common + "page id=0 file=\"white_16x8.png\n" + glyph},
        {"no page", common + glyph},
        {"page image missing", common + page + glyph},  // beside the temp file there is no image
        {"char on a missing page", common + absPage +
                                       "char id=66 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=1\n"},
        {"no chars", common + absPage},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a name of its own, because a failed font is remembered by name and a
        // reused one would log nothing.
        const std::string name = "bad" + std::to_string(n++) + ".fnt";
        temp.write(name, c.text);
        LogCapture log;
        Label* l = Label::createWithBMFont(name, "AAA");
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->getContentSize(), Size(0, 0));
        EXPECT_TRUE(drawn(l).commands().empty());
        Label::createWithBMFont(name, "again");
        // Still one line after two labels: the second finds the failure already recorded.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("BitmapFont: cannot use " + name, 0), 0u) << log.lines[0];
    }
    LogCapture log;
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "x")->getContentSize(), Size(0, 0));
    EXPECT_EQ(log.lines.size(), 1u);
}
