/*
 * Exercises the free helpers that XOR bytes, read JSON members, split text and inspect UTF-8, and
 * then a document read that joins the byte and JSON halves. The helper tests hand over literal
 * input and compare the result, so they share no fixture. The final test writes real files under
 * the temporary directory and swaps the search paths of the shared file utilities, which it puts
 * back at its end.
 */
#include <gtest/gtest.h>
#include <utf8cpp/utf8.h>

#include <string>
#include <vector>

#include "data/DataUtils.h"
#include "engine/FileUtils.h"
#include "shell/LogCapture.h"

namespace {

TEST(Scramble, TwiceRestoresTheBytesAndEmptyIsUntouched) {
    std::vector<unsigned char> bytes = {0x00, 0x7b, 0x22, 0xff, 0x5a, 0x10};
    // The helper rewrites the buffer in place, so a copy is needed to compare against.
    const std::vector<unsigned char> original = bytes;
    encryptDecrypt(bytes.data(), static_cast<int>(bytes.size()));
    // A first byte of 0x00 comes out as the key itself. The second pass then cancels the first,
    // since b ^ k ^ k is b.
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], original[i] ^ Game::scrambleKey()) << i;
    encryptDecrypt(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(bytes, original);

    unsigned char sentinel = 0x41;
    encryptDecrypt(&sentinel, 0);
    EXPECT_EQ(sentinel, 0x41);
}

TEST(JsonGetters, ConvertMembersByKind) {
    const Json::Value doc = Game::jsonParse(R"({"a": 1.5, "b": 2, "c": "text", "t": true, "z": 0, "list": [1, 2, 3]})");
    EXPECT_FLOAT_EQ(Game::jsonGetFloat(doc, "a"), 1.5f);
    EXPECT_FLOAT_EQ(Game::jsonGetFloat(doc, "b"), 2.0f);
    // Text that is not a number reads as 0, the same answer as for a missing member, so a caller
    // cannot tell either from a stored zero.
    EXPECT_EQ(Game::jsonGetFloat(doc, "c"), 0.0f);
    EXPECT_EQ(Game::jsonGetFloat(doc, "missing"), 0.0f);
    EXPECT_EQ(Game::jsonGetInt(doc, "b"), 2);
    EXPECT_EQ(Game::jsonGetInt(doc, "missing"), 0);
    EXPECT_EQ(Game::jsonGetString(doc, "c"), "text");
    // A number asked for as a string is converted to its digits, not refused.
    EXPECT_EQ(Game::jsonGetString(doc, "b"), "2");
    EXPECT_EQ(Game::jsonGetString(doc, "missing"), "");
    EXPECT_TRUE(Game::jsonGetBool(doc, "t"));
    EXPECT_TRUE(Game::jsonGetBool(doc, "b"));
    EXPECT_FALSE(Game::jsonGetBool(doc, "z"));
    EXPECT_FALSE(Game::jsonGetBool(doc, "missing"));
    const Json::Value list = Game::jsonGetArray(doc, "list");
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.size(), 3u);
    // A missing list comes back as null, not as an empty array.
    EXPECT_TRUE(Game::jsonGetArray(doc, "missing").isNull());
}

TEST(JsonParse, CommentsAreAcceptedAndMalformedTextKeepsItsParsedPart) {
    const Json::Value commented = Game::jsonParse("// heading\n{\"a\": 1 /* one */}");
    EXPECT_EQ(commented["a"].asInt(), 1);
    EXPECT_TRUE(Game::jsonParse("").isNull());
    // The text stops right after the colon of "b", yet "a" survives. A non-null result is
    // therefore no proof that the whole document was well formed.
    const Json::Value partial = Game::jsonParse(R"({"a": 1, "b": )");
    EXPECT_EQ(partial["a"].asInt(), 1);
}

TEST(JsonParse, DeepNestingGivesNullInsteadOfEndingTheProcess) {
    LogCapture log;
    // The brackets balance, so it is the depth alone that makes the parser give up.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(Game::jsonParse(deep).isNull());
    EXPECT_EQ(log.startingWith("jsonReadDocument: ").size(), 1u);
    // Ordinary nesting still parses.
    const std::string shallow = std::string(50, '[') + "7" + std::string(50, ']');
    Json::Value v = Game::jsonParse(shallow);
    // Each pass unwraps one array, so fifty passes reach the 7 inside fifty brackets.
    for (int i = 0; i < 50; ++i) v = v[0];
    EXPECT_EQ(v.asInt(), 7);
}

TEST(Split, PiecesFollowTheLineReadingRule) {
    struct Case {
        const char* text;
        char delimiter;
        std::vector<std::string> pieces;
    };
    // A delimiter ends a piece and does not open a new one: "a,,b," gives three pieces with
    // nothing after the last comma, and ",," gives two empty ones.
    const Case cases[] = {
        {"a,,b,", ',', {"a", "", "b"}},
        {"", ',', {}},
        {"whole", ',', {"whole"}},
        {",a", ',', {"", "a"}},
        {",,", ',', {"", ""}},
        {"x y", ' ', {"x", "y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split(c.text, c.delimiter), c.pieces);
    }
    std::vector<std::string> existing = {"kept"};
    // This overload appends to the vector it is given, leaving earlier elements in front.
    split("p;q", ';', existing);
    EXPECT_EQ(existing, (std::vector<std::string>{"kept", "p", "q"}));
}

TEST(Utf8, ArabicBlockBoundaries) {
    struct Case {
        const char* text;
        bool arabic;
    };
    // U+0600 and U+06FF are the inclusive ends of the range; U+05FF and U+0700 lie one step
    // outside.
    const Case cases[] = {
        {"plain ascii", false},
        {"", false},
        {"a\u0600b", true},
        {"\u06FF", true},
        {"a\u05FFb", false},
        {"\u0700", false},
        {"hello \u0645\u0631\u062D\u0628\u0627", true},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(isUtf8StringContainsArabicSymbols(text), c.arabic) << c.text;
    }
}

TEST(Utf8, ReversalIsByCodePoint) {
    struct Case {
        const char* text;
        const char* reversed;
    };
    // The accented letter takes two bytes and the emoji four, so a reversal by bytes would break
    // them. Stored order is what counts, even for right-to-left text.
    const Case cases[] = {
        {"abc", "cba"},
        {"\u00e9x", "x\u00e9"},
        {"", ""},
        {"a\U0001F600b", "b\U0001F600a"},
        {"\u0633\u0644\u0627\u0645 12", "21 \u0645\u0627\u0644\u0633"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(getReversedUtf8String(text), c.reversed) << c.text;
    }
}

TEST(Utf8, MalformedInputThrowsTheLibraryErrors) {
    // 0xD8 opens a two-byte sequence whose second byte is absent, while 0xFF can never begin one.
    // The second literal is split because a, b and c would otherwise be read as further hex
    // digits.
    std::string truncated = "ok\xD8";
    std::string invalid = "\xFF" "abc";
    EXPECT_THROW(isUtf8StringContainsArabicSymbols(truncated), utf8::not_enough_room);
    EXPECT_THROW(getReversedUtf8String(truncated), utf8::not_enough_room);
    EXPECT_THROW(isUtf8StringContainsArabicSymbols(invalid), utf8::invalid_utf8);
    EXPECT_THROW(getReversedUtf8String(invalid), utf8::invalid_utf8);
}

}  // namespace

namespace {

// The scrambled document is written with the key byte of the build, independently of encryptDecrypt.
TEST(JsonReadDocument, ReadsScrambledFilesThroughTheSearchPaths) {
    const std::string dir = ::testing::TempDir() + "toyphone_json_doc/";
    engine::FileUtils::getInstance()->createDirectory(dir + "data");
    std::string text = R"({"a": 1.5, "b": 2, "c": "text"})";
    for (char& ch : text) ch = static_cast<char>(static_cast<unsigned char>(ch) ^ (TOYPHONE_SCRAMBLE_KEY & 0xff));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, dir + "data/doc.json"));
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("", dir + "data/empty.json"));
    // Saved after the asserting writes, so an early return from those cannot leave the paths
    // changed.
    const std::vector<std::string> saved = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({dir});

    const Json::Value doc = Game::jsonReadDocument("data/doc.json");
    EXPECT_FLOAT_EQ(Game::jsonGetFloat(doc, "a"), 1.5f);
    EXPECT_FLOAT_EQ(Game::jsonGetFloat(doc, "b"), 2.0f);
    EXPECT_EQ(Game::jsonGetFloat(doc, "c"), 0.0f);
    EXPECT_EQ(Game::jsonGetFloat(doc, "absent"), 0.0f);
    EXPECT_EQ(Game::jsonGetString(doc, "c"), "text");
    {
        LogCapture quiet;
        EXPECT_TRUE(Game::jsonReadDocument("data/missing.json").isNull());
    }
    EXPECT_TRUE(Game::jsonReadDocument("data/empty.json").isNull());
    engine::FileUtils::getInstance()->setSearchPaths(saved);
}

}  // namespace
