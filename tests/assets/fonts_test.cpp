// The generated fonts: the system font and the fallback list open, every text of every language
// shows with no missing glyph, each fallback font is needed, and each language's bitmap font loads
// with every glyph it is asked for inside its page.
#include <gtest/gtest.h>

#include "TextAssets.h"
#include "engine/BitmapFont.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/SystemFont.h"
#include "engine/TextureCache.h"

using namespace textassets;
using engine::BitmapFont;
using engine::FileUtils;
using engine::Label;
using engine::SystemFont;

namespace {

// Runs each test against the generated assets by replacing engine-wide state: search paths,
// fallback fonts and caches. Tests may change the fallback list freely, since TearDown puts back
// the saved one.
class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        // Both values are saved before the ASSERT below can leave SetUp early; TearDown runs even
        // then and would otherwise restore empty lists.
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        savedFallbacks_ = SystemFont::getFallbackFonts();
        FileUtils::getInstance()->setSearchPaths({testsupport::Harness::assetDir() + "/"});
        std::string bytes;
        ASSERT_TRUE(readBytes(assetPath(inventory()["fonts"]["fallback_list"].asString()), bytes));
        std::istringstream in(bytes);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) fallbacks_.push_back(line);
        }
        SystemFont::setFallbackFonts(fallbacks_);
        // Drops bitmap fonts cached under the earlier search paths, so that the tests load theirs
        // from the generated folder.
        BitmapFont::clearCache();
    }
    void TearDown() override {
        // Autoreleased objects such as labels go first, before the font cache and textures they
        // may use are cleared.
        engine::AutoreleasePool::current().clear();
        SystemFont::setFallbackFonts(savedFallbacks_);
        BitmapFont::clearCache();
        engine::TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
    }

    // Every text the game may show or measure, as the reader yields it, by language.
    static std::vector<std::pair<std::string, std::string>> allTexts() {
        // One entry per language and key, so equal texts repeat. A language whose string file
        // cannot be read adds nothing, which is why a test checks that the result is not empty.
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& code : locales()) {
            for (const auto& [key, text] : readStringFile(code)) out.emplace_back(code, text);
        }
        return out;
    }

    std::vector<std::string> fallbacks_;
    std::vector<std::string> savedPaths_, savedFallbacks_;
};

const char* kSystemFont = "arial.ttf";

TEST_F(Fonts, SystemAndFallbackFontsOpen) {
    ASSERT_FALSE(fallbacks_.empty());
    // The system font is named without its folder, so it is added here; the fallback entries are
    // used as listed.
    std::vector<std::string> files = {std::string("fonts/") + kSystemFont};
    files.insert(files.end(), fallbacks_.begin(), fallbacks_.end());
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(FileUtils::getInstance()->isFileExist(assetPath(file)));
        // With no fallbacks set, another font cannot stand in for the file being opened.
        SystemFont::setFallbackFonts({});
        EXPECT_TRUE(SystemFont(file, 40).usable());
    }
}

TEST_F(Fonts, EveryTextShowsWithNoMissingGlyph) {
    const auto texts = allTexts();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(texts.empty());
    for (const auto& [code, text] : texts) {
        SCOPED_TRACE(code + ": " + text);
        Label* label = Label::createWithSystemFont(text, kSystemFont, 40);
        EXPECT_EQ(label->getMissingGlyphCount(), 0);
        EXPECT_GT(label->getContentSize().width, 0.f);
    }
    // The scripts the fallback fonts are there for, Korean included (no string file uses it yet).
    const std::map<std::string, std::string> samples = {
        {"Devanagari", "हिन्दी"}, {"Thai", "ภาษาไทย"},      {"Arabic", "العربية"},
        {"Japanese", "ひらがなカタカナ"}, {"Chinese", "中文繁體"}, {"Korean", "한국어"},
    };
    for (const std::string& script : list(inventory()["fonts"]["fallback_scripts"])) {
        SCOPED_TRACE(script);
        // A script added to the inventory needs a sample above; without one the test stops here,
        // before samples.at could throw.
        ASSERT_TRUE(samples.count(script)) << "no sample for this script";
        EXPECT_EQ(SystemFont(kSystemFont, 40).missingGlyphs(engine::text::decodeUtf8(samples.at(script))), 0);
    }
}

TEST_F(Fonts, EachFallbackFontIsNeeded) {
    const auto texts = allTexts();
    // Leaves out one font at a time: of A, B, C the second round keeps A and C. If the texts still
    // show in full, the dropped font is redundant and the test fails. Only string file texts
    // count, not the script samples of the test above.
    for (std::size_t drop = 0; drop < fallbacks_.size(); ++drop) {
        SCOPED_TRACE(fallbacks_[drop]);
        std::vector<std::string> rest = fallbacks_;
        rest.erase(rest.begin() + long(drop));
        SystemFont::setFallbackFonts(rest);
        // Created after the list is shortened, so that it works with the remaining fallbacks.
        const SystemFont font(kSystemFont, 40);
        int missing = 0;
        for (const auto& [code, text] : texts) missing += font.missingGlyphs(engine::text::decodeUtf8(text));
        EXPECT_GT(missing, 0) << "no text needs this font";
    }
}

TEST_F(Fonts, EachLanguageBitmapFontHoldsItsTexts) {
    const std::string fnt = inventory()["fonts"]["bitmap_font"].asString();
    const auto english = readStringFile("en");
    for (const std::string& folder : list(inventory()["fonts"]["bitmap_folders"])) {
        SCOPED_TRACE(folder);
        // For "fonts/en/", 9 characters long, this takes 9 - 7 = 2 characters from position 6,
        // giving "en".
        const std::string code = folder.substr(6, folder.size() - 7);  // "fonts/" code "/"
        auto font = BitmapFont::load(folder + fnt);
        ASSERT_NE(font, nullptr);
        ASSERT_GT(font->lineHeight(), 0);
        ASSERT_GE(font->pageCount(), 1u);
        auto texts = readStringFile(code);
        // Has to come before English is merged in, which would hide a missing string file.
        ASSERT_FALSE(texts.empty()) << "no string file for " << code;
        // insert keeps existing keys, so English only fills in the keys this language lacks.
        texts.insert(english.begin(), english.end());
        for (const auto& [key, text] : texts) {
            SCOPED_TRACE(text);
            EXPECT_EQ(Label::createWithBMFont(folder + fnt, text)->getMissingGlyphCount(), 0);
            // Every glyph drawn lies inside its page and has ink there.
            for (char32_t c : codePoints(text)) {
                const engine::BitmapGlyph* g = font->glyph(c);
                // A missing glyph is already counted by the label check above, and a glyph of zero
                // width has no pixels to look at.
                if (!g || g->width == 0) continue;
                const engine::Texture2D* page = font->page(g->page);
                ASSERT_NE(page, nullptr);
                // These limits are asserted, not just expected, so the pixel loop below does not
                // read past the right or bottom edge of the page.
                ASSERT_LE(g->x + g->width, page->getPixelsWide());
                ASSERT_LE(g->y + g->height, page->getPixelsHigh());
                int ink = 0;
                for (int y = g->y; y < g->y + g->height; ++y) {
                    // The comparison yields 0 or 1, so ink counts the pixels that are not fully
                    // transparent.
                    for (int x = g->x; x < g->x + g->width; ++x) ink += page->alphaAt(x, y) > 0;
                }
                EXPECT_GT(ink, 0) << "empty glyph U+" << std::hex << uint32_t(c);
            }
        }
    }
}

TEST_F(Fonts, BitmapFontMeasuresLikeTheSystemFont) {
    // The measuring helpers stand in for system-font labels: the same text must come out about as wide.
    const std::string fnt = "fonts/en/" + inventory()["fonts"]["bitmap_font"].asString();
    // The system label is made at the bitmap font's own size, otherwise the widths could not be
    // compared.
    const float size = float(inventory()["fonts"]["bitmap_size"].asInt());
    for (const std::string& key : keys()) {
        if (outgoingKeys().count(key)) continue;
        SCOPED_TRACE(key);
        // The key itself is the text being measured, not its translation.
        const float bitmap = Label::createWithBMFont(fnt, key)->getContentSize().width;
        const float system = Label::createWithSystemFont(key, kSystemFont, size)->getContentSize().width;
        // The tolerance is 6 percent plus 2: a system width of 100 allows a difference of 8, and
        // the fixed part keeps very short texts from failing over rounding.
        EXPECT_NEAR(bitmap, system, system * 0.06f + 2.f);
    }
}

}  // namespace
