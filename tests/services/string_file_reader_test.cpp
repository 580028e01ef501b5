/*
 * Feeds small texts to the string file reader and checks the key and value table it fills. A text
 * passes through mark removal, line splitting, filtering, unquoting and, for Arabic values,
 * reversal. The reader drops the last byte of its input, so most tests go through readText(),
 * which appends one to lose. Tests that call read() directly do so to control that byte or to
 * start from a filled table.
 */
#include <gtest/gtest.h>

#include <string>

#include "services/StringFileReader.h"
#include "shell/LogCapture.h"

using vx::StringFileReader;

namespace {

// Reads one file made of `text` plus the closing byte the reader drops.
StringFileReader::Table readText(const std::string& text) {
    StringFileReader::Table table;
    // The name given here is not opened; it only identifies the text in log messages, which the
    // malformed text test relies on.
    StringFileReader::read(text + "\n", table, "localized/localized_test");
    return table;
}

TEST(StringFileReader, LineFormsGiveKeyAndValue) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    // The rows show that a trailing carriage return and tabs around the parts are dropped, that
    // only the first equals sign splits the line, that a written \n becomes a real line feed, that
    // an empty value is kept, and that quotes are optional and repeated semicolons are stripped.
    const Case cases[] = {
        {"\"New game\" = \"Neues Spiel\";", "New game", "Neues Spiel"},
        {"\"New game\" = \"Neues Spiel\";\r", "New game", "Neues Spiel"},
        {"\"k\"=\"v\";", "k", "v"},
        {"\t\"k\"\t=\t\"v\";\t", "k", "v"},
        {"\"k\" = \"a = b\";", "k", "a = b"},
        {"\"k\" = \"two\\nlines\";", "k", "two\nlines"},
        {"\"k\" = \"\";", "k", ""},
        {"\"k\" = v;;", "k", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StringFileReader::Table table = readText(c.line);
        // Must stop the test on failure, because begin() of an empty table may not be
        // dereferenced.
        ASSERT_EQ(table.size(), 1u);
        EXPECT_EQ(table.begin()->first, c.key);
        EXPECT_EQ(table.begin()->second, c.value);
    }
}

TEST(StringFileReader, CommentsAddressesAndLinesWithoutEqualsAreSkipped) {
    // The address line has quotes and an equals sign like a normal entry and is still left out, so
    // "kept" is the one entry.
    const StringFileReader::Table table = readText(
        "/* header */\n"
        "// note\n"
        "\"site\" = \"https://example.test\";\n"
        "no equals here\n"
        "\n"
        "\"kept\" = \"yes\";");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at("kept"), "yes");
}

TEST(StringFileReader, LastByteOfTheFileIsNotText) {
    StringFileReader::Table table;
    StringFileReader::read("\"k\" = \"value\"", table, "f");
    EXPECT_EQ(table.at("k"), "value");  // the dropped quote was stripped anyway
    // Without a closing quote to lose, the dropped byte is the final "e", and "value" shrinks to
    // "valu".
    StringFileReader::read("\"k\" = value", table, "f");
    EXPECT_EQ(table.at("k"), "valu");
    StringFileReader::Table empty;
    // Empty input has no last byte to drop, and a lone line feed leaves nothing after dropping it;
    // neither may add an entry.
    StringFileReader::read("", empty, "f");
    StringFileReader::read("\n", empty, "f");
    EXPECT_TRUE(empty.empty());
}

TEST(StringFileReader, ALeadingByteOrderMarkIsSkipped) {
    // In these literals the character after \xBF must not be a hexadecimal digit, or it would be
    // read as part of the escape; the quote here and the "v" below both end it.
    const auto table = readText("\xEF\xBB\xBF\"first\" = \"one\";\n\"second\" = \"two\";");
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.count("first"), 1u);
    EXPECT_EQ(table.count("\xEF\xBB\xBF\"first"), 0u);
    // Only at the very start: elsewhere the bytes are text.
    EXPECT_EQ(readText("\"k\" = \"\xEF\xBB\xBFv\";").at("k"), "\xEF\xBB\xBFv");
}

TEST(StringFileReader, AddsToTheTableAndReplacesKnownKeys) {
    StringFileReader::Table table = {{"old", "stays"}, {"k", "before"}};
    // The key appears twice in the text and once in the table already; the last line read wins.
    StringFileReader::read("\"k\" = \"after\";\n\"k\" = \"last\";\n", table, "f");
    EXPECT_EQ(table.at("old"), "stays");
    EXPECT_EQ(table.at("k"), "last");
}

TEST(StringFileReader, ArabicValuesAreReversedWholeByCodePoint) {
    // "<alef><ba> 1\n<ta>" stored reversed, digit and line feed included.
    const StringFileReader::Table table = readText("\"k\" = \"\u0627\u0628 1\\n\u062A\";\n\"latin\" = \"abc\";");
    // Six code points come back in the opposite order, but each two-byte letter stays whole;
    // reversing bytes would break the letters.
    EXPECT_EQ(table.at("k"), "\u062A\n1 \u0628\u0627");
    EXPECT_EQ(table.at("latin"), "abc");
}

TEST(StringFileReader, MalformedUtf8IsKeptAndReportedWithFileAndLine) {
    LogCapture log;
    // \xD8 opens a two-byte sequence, but the closing quote follows instead of the second byte.
    // Such a value cannot be reversed by code point, so it must come back unchanged.
    const std::string broken = "\u0627\xD8";  // Arabic letter, then a cut-off sequence
    const StringFileReader::Table table = readText("\"a\" = \"x\";\n\"bad\" = \"" + broken + "\";\n\"c\" = \"y\";");
    EXPECT_EQ(table.at("bad"), broken);
    EXPECT_EQ(table.at("a"), "x");
    EXPECT_EQ(table.at("c"), "y");
    const auto lines = log.startingWith("StringFileReader: ");
    ASSERT_EQ(lines.size(), 1u);
    // Lines count from 1: the broken value sits on the second of three.
    EXPECT_NE(lines[0].find("localized/localized_test line 2"), std::string::npos) << lines[0];
}

}  // namespace
