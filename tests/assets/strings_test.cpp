// The generated string files, read with the game's reader: every key of every language carries the
// text of the translation tables, Arabic labels come out reversed for the left-to-right layout, and
// the share and mail texts keep what the share and mail actions need.
#include <gtest/gtest.h>

#include <algorithm>

#include "TextAssets.h"

using namespace textassets;

namespace {

// What the game should find for a key: the table's text, English keys standing for themselves, and
// Arabic reversed unless the text leaves the app (other apps lay it out right to left themselves).
std::string expectedText(const std::string& code, const std::string& key,
                         const std::map<std::string, std::string>& source) {
    auto it = source.find(key);
    std::string text = it != source.end() ? it->second : (code == "en" ? key : std::string());
    if (hasArabic(text) && !outgoingKeys().count(key)) {
        std::u32string cps = codePoints(text);
        std::reverse(cps.begin(), cps.end());
        text = fromCodePoints(cps);
    }
    return text;
}

TEST(StringFiles, EveryLanguageHoldsEveryKeyWithItsText) {
    ASSERT_FALSE(keys().empty()) << "inventory not readable";
    ASSERT_EQ(locales().size(), 14u);
    for (const std::string& code : locales()) {
        SCOPED_TRACE(code);
        bool found = false;
        const vx::StringFileReader::Table table = readStringFile(code, &found);
        EXPECT_TRUE(found) << "no file localized/localized_" << code;
        const auto source = sourceTexts(code);
        for (const std::string& key : keys()) {
            SCOPED_TRACE(key);
            const std::string text = textOf(table, key);
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(utf8::is_valid(text.begin(), text.end()));
            EXPECT_EQ(text, expectedText(code, key, source));
        }
        // Nothing else: a stray key means a misspelt one somewhere.
        EXPECT_EQ(table.size(), keys().size());
    }
}

TEST(StringFiles, EnglishMapsEachSentenceToItself) {
    // Keys whose wording is kept as the code knows them, with the English a reader should see.
    const std::map<std::string, std::string> mended = {
        {"What else we can do to improve?", "What else can we do to improve?"},
    };
    const vx::StringFileReader::Table en = readStringFile("en");
    for (const std::string& key : keys()) {
        SCOPED_TRACE(key);
        if (mended.count(key)) {
            EXPECT_EQ(textOf(en, key), mended.at(key));
        } else if (outgoingKeys().count(key)) {
            EXPECT_NE(textOf(en, key), key) << "a placeholder key needs a real English text";
        } else {
            EXPECT_EQ(textOf(en, key), key);
        }
    }
    // Every other language translates: a copied English table would pass the key check above.
    for (const std::string& code : locales()) {
        if (code == "en") continue;
        SCOPED_TRACE(code);
        const vx::StringFileReader::Table table = readStringFile(code);
        for (const char* key : {"Long press and hold for 3 seconds to open", "You just missed a call",
                                "What else we can do to improve?"}) {
            EXPECT_NE(textOf(table, key), key);
        }
    }
}

TEST(StringFiles, ShareAndMailTextsFitTheirActions) {
    for (const std::string& code : locales()) {
        SCOPED_TRACE(code);
        const vx::StringFileReader::Table table = readStringFile(code);
        auto source = sourceTexts(code);
        // The share action puts the store link at the last line feed: text must stand on both sides.
        for (const std::string& key : list(inventory()["strings"]["multiline"])) {
            const std::string text = textOf(table, key);
            const std::size_t lf = text.rfind('\n');
            EXPECT_TRUE(lf != std::string::npos && lf > 0 && lf + 1 < text.size())
                << key << " needs a line feed with text on both sides: " << text;
        }
        // The mail action turns the app's name into the store link.
        EXPECT_NE(textOf(table, "EMAIL SHARE CONTENT").find("Fun Tootleberry"), std::string::npos);
        // Texts sent out read in reading order in every language, Arabic included.
        for (const std::string& key : outgoingKeys()) {
            if (code == "en") continue;
            EXPECT_EQ(textOf(table, key), source[key]) << key;
        }
    }
}

}  // namespace
