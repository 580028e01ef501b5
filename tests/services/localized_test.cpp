/*
 * Checks how vx::localized picks locale codes, font folders and text tables, and what it returns
 * for keys it lacks. The shared service is built at the first loc() call after a launch and reads
 * the device language then, so that language has to be set earlier. Its table lives on from one
 * setLocalization call to the next, so the steps inside a test depend on their order.
 */
#include <string>

#include "ServiceTest.h"

using Game::Language;

namespace {

class LocalizedTest : public ServiceTest {
protected:
    // Fetched anew at each call: a pointer kept across newLaunch would still lead to the old
    // instance.
    std::shared_ptr<vx::localized> loc() { return vx::localized::shared(); }
};

// Languages are given by number so that values without a code of their own, such as 99, can be
// tried; those fall back to "en".
TEST_F(LocalizedTest, LocaleCodesAndFontFolders) {
    struct Case {
        int language;
        const char* locale;
    };
    const Case cases[] = {
        {0, "en"}, {1, "zh"}, {8, "ko"}, {12, "ar"}, {13, "en"}, {14, "pl"},
        {15, "en"}, {16, "en"}, {19, "ro"}, {20, "id"}, {21, "zh-TW"}, {99, "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loc()->typeToLocale(static_cast<Language>(c.language)), c.locale) << c.language;
        // The folder is built from the locale code, so a language that falls back shares the
        // English fonts: 13 gives "en" and then "fonts/en/".
        EXPECT_EQ(loc()->getFontFolderForLanguage(static_cast<Language>(c.language)),
                  std::string("fonts/") + c.locale + "/")
            << c.language;
    }
}

TEST_F(LocalizedTest, DeviceLanguagePicksTheFirstTable) {
    struct Case {
        const char* device;
        int language;
        const char* hello;
    };
    const Case cases[] = {
        {"de", Game::German, "Hallo"},
        {"en", Game::English, "Hello"},
        {"xx", Game::English, "Hello"},
        {"", Game::English, "Hello"},
        {"nb", Game::NorwegianBokmal, "Hello"},   // no code of its own: the English file
        {"id", Game::English, "Hello"},           // reached only by the user's choice
        {"zh-TW", Game::English, "Hello"},
        {"ko", Game::Korean, "Hello"},            // no Korean file: the English table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Without a new launch the service would keep the language and table of the case before.
        newLaunch();
        setDeviceLanguage(c.device);
        // The language and the table are checked apart because they can differ: "ko" reports
        // Korean while its texts are English.
        EXPECT_EQ(loc()->getCurrentLanguage(), c.language);
        EXPECT_EQ(loc()->getLocString("Hello"), c.hello);
    }
}

TEST_F(LocalizedTest, SwitchingBetweenLanguagesKeepsOrResetsTheTable) {
    setDeviceLanguage("de");
    EXPECT_EQ(loc()->getLocString("New game"), "Neues Spiel");
    EXPECT_EQ(loc()->getLocString("Only English"), "unknown key");  // the German table starts empty
    EXPECT_EQ(loc()->getLocFontFolder(), "fonts/de/");

    // The French file is laid over the German table: keys it has are replaced, the others keep
    // their German text.
    loc()->setLocalization(Game::French);
    EXPECT_EQ(loc()->getLocString("Hello"), "Bonjour");
    EXPECT_EQ(loc()->getLocString("New game"), "Neues Spiel");  // French lacks it: German stays
    EXPECT_EQ(loc()->getLocFontFolder(), "fonts/fr/");

    loc()->setLocalization(Game::Turkish);  // no code: the English file is added on top
    EXPECT_EQ(loc()->getLocString("Hello"), "Hello");
    EXPECT_EQ(loc()->getLocString("German only"), "Nur Deutsch");
    EXPECT_EQ(loc()->getLocFontFolder(), "fonts/en/");
    EXPECT_EQ(loc()->getCurrentLanguage(), Game::Turkish);

    loc()->setLocalization(Game::Japanese);  // no file: a copy of the English table
    EXPECT_EQ(loc()->getLocString("German only"), "unknown key");
    EXPECT_EQ(loc()->getLocFontFolder(), "fonts/en/");

    // German is loaded again because the Japanese step already dropped its texts; otherwise the
    // check below would pass even if English did not reset the table.
    loc()->setLocalization(Game::German);
    loc()->setLocalization(Game::English);  // English always resets
    EXPECT_EQ(loc()->getLocString("German only"), "unknown key");
    EXPECT_EQ(loc()->getLocString("Only English"), "Only English");
}

TEST_F(LocalizedTest, ArabicTextIsStoredReversed) {
    loc()->setLocalization(Game::Arabic);
    EXPECT_EQ(loc()->getLocString("Hello"), "1 \u0627\u0628\u062D\u0631\u0645");
    EXPECT_EQ(loc()->getLocFontFolder(), "fonts/ar/");
}

TEST_F(LocalizedTest, UnknownKeysAndFormattedTexts) {
    setDeviceLanguage("de");
    EXPECT_EQ(loc()->getLocString("No such key"), "unknown key");
    // This getter returns a C string, so the characters are compared and not the pointers.
    EXPECT_STREQ(loc()->getEnString("No such key"), "unknown key");
    EXPECT_STREQ(loc()->getEnString("New game"), "New game");
    EXPECT_EQ(loc()->getLocStringF("Count %d", 3), "Anzahl 3");
    EXPECT_EQ(loc()->getEnStringF("Count %d", 4), "Count 4");
    EXPECT_EQ(loc()->getLocStringF("No such key", 3), "unknown key");
    EXPECT_EQ(loc()->getEnStringF("No such key", 3), "unknown key");
    // Longer results are cut to the 1023 characters of the format buffer.
    const std::string longName(3000, 'w');
    // The full text would be 5 + 3000 = 3005 characters. The front is kept, so "Name " is followed
    // by 1018 of the w's.
    const std::string cut = loc()->getEnStringF("Name %s", longName.c_str());
    EXPECT_EQ(cut.size(), 1023u);
    EXPECT_EQ(cut.substr(0, 6), "Name w");
}

TEST_F(LocalizedTest, MissingEnglishFileLeavesEveryKeyUnknown) {
    // The fresh data directory holds no text files. The new launch comes after the path change, so
    // the next loc() call has to load its tables from there.
    engine::FileUtils::getInstance()->setSearchPaths({dataDir});
    newLaunch();
    EXPECT_EQ(loc()->getLocString("Hello"), "unknown key");
    EXPECT_STREQ(loc()->getEnString("Hello"), "unknown key");
}

}  // namespace
