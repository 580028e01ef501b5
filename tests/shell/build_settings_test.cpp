/*
 * Checks how a JSON settings file becomes the values that the rest of the program reads, and what
 * stays when the file or a field is bad. A file arrives either through load() or, on first use,
 * through the path in TOYPHONE_SETTINGS. The values are shared by the whole process, so each test
 * resets them before and after. Faulty input leaves defaults and a log line, and several tests
 * make sure that such a line names the key at most and never the value.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "data/BuildSettings.h"
#include "data/GameTables.h"
#include "shell/LogCapture.h"

namespace {

// Six links and two names, one more and two fewer than the fixed lists of five and four hold, so
// one file covers both cutting and filling up.
const char* const kSettings = R"({
  "shareImageUrl": "https://img.test/p.png",
  "websiteUrl": "https://site.test/",
  "storeUrl": "https://store.test/app",
  "supportEmail": "help@mail.test",
  "moreAppsLinks": ["https://a.test/1", "https://a.test/2", "https://a.test/3", "https://a.test/4", "https://a.test/5", "https://a.test/6"],
  "moreAppsNames": ["One", "Two"],
  "flurryApiKey": "FLURRYKEY00000000001",
  "adMobUnitId": "ca-app-pub-1111111111111111/2222222222",
  "googleAnalyticsTrackingId": "UA-12345678-01"
})";

// Gathers the text settings into one list for the tests that want all empty or all filled. The
// cache budgets are numbers and are left out. A new text setting has to be added here by hand, or
// those tests won't notice it.
std::vector<std::string> allValues(const Game::BuildSettings& s) {
    std::vector<std::string> v = {s.shareImageUrl, s.websiteUrl, s.storeUrl, s.supportEmail, s.voicePackServer,
                                  s.flurryApiKey,  s.adMobUnitId, s.googleAnalyticsTrackingId};
    v.insert(v.end(), s.moreAppsLinks.begin(), s.moreAppsLinks.end());
    v.insert(v.end(), s.moreAppsNames.begin(), s.moreAppsNames.end());
    return v;
}

class BuildSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Game::BuildSettings::reset(); }
    void TearDown() override {
        // The variable is unset as well, otherwise a later test would load this test's file on its
        // first use.
        Game::BuildSettings::reset();
        unsetenv("TOYPHONE_SETTINGS");
    }
    // A file of its own per call: a table of cases must not read the last case's text each time.
    std::string writeFile(const std::string& text) {
        std::string path = ::testing::TempDir() + "toyphone_settings_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(++files) + ".json";
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    int files = 0;
};

// The log must stay empty even though a link is dropped and two names are missing: lists of
// another length are not reported.
TEST_F(BuildSettingsTest, LoadedFileFeedsTheSharedValuesWithoutLoggingThem) {
    LogCapture log;
    ASSERT_TRUE(Game::BuildSettings::load(writeFile(kSettings)));
    EXPECT_EQ(gamemetadata::storeUrl(), "https://store.test/app");
    EXPECT_EQ(gamemetadata::websiteUrl(), "https://site.test/");
    EXPECT_EQ(gamemetadata::shareImageUrl(), "https://img.test/p.png");
    EXPECT_EQ(gamemetadata::supportEmail(), "help@mail.test");
    EXPECT_EQ(gamemetadata::flurryApiKey(), "FLURRYKEY00000000001");
    EXPECT_EQ(gamemetadata::adMobUnitId(), "ca-app-pub-1111111111111111/2222222222");
    EXPECT_EQ(gamemetadata::googleAnalyticsTrackingId(), "UA-12345678-01");
    // The lists keep their fixed sizes: extra links are dropped, missing names stay empty.
    ASSERT_EQ(gamemetadata::moreAppsLinks().size(), 5u);
    EXPECT_EQ(gamemetadata::moreAppsLinks()[4], "https://a.test/5");
    ASSERT_EQ(gamemetadata::moreAppsNames().size(), 4u);
    EXPECT_EQ(gamemetadata::moreAppsNames()[1], "Two");
    EXPECT_EQ(gamemetadata::moreAppsNames()[2], "");
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(BuildSettingsTest, EnvironmentNamesTheFileWhenNoneWasLoaded) {
    // load() is not called here. Reading a value is enough to make the settings look up the
    // variable and read the file.
    setenv("TOYPHONE_SETTINGS", writeFile(kSettings).c_str(), 1);
    EXPECT_EQ(gamemetadata::storeUrl(), "https://store.test/app");
}

TEST_F(BuildSettingsTest, MissingOrBrokenFileLeavesEverythingEmptyWithOneLine) {
    // The broken files are all written before the loop starts; the counter in writeFile keeps them
    // apart although they come from one test.
    const std::vector<std::string> sources = {
        "",                                         // no file given at all
        ::testing::TempDir() + "no_such_settings.json",  // missing file
        writeFile("{\"storeUrl\": \"https://store.test/app\""),  // cut off
        writeFile("[\"https://store.test/app\"]"),              // not an object
        writeFile(std::string(100000, '[') + std::string(100000, ']')),  // nested past the reader's limit
    };
    for (const std::string& path : sources) {
        SCOPED_TRACE(path);
        // Forgets the last failed attempt, so that the next read tries the new source and logs its
        // own line.
        Game::BuildSettings::reset();
        if (path.empty()) {
            unsetenv("TOYPHONE_SETTINGS");
        } else {
            setenv("TOYPHONE_SETTINGS", path.c_str(), 1);
        }
        LogCapture log;
        // The first read triggers the loading, so the capture has to be in place before it.
        for (const std::string& value : allValues(Game::BuildSettings::current())) EXPECT_EQ(value, "");
        gamemetadata::storeUrl();  // a second use does not log again
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("BuildSettings: ", 0), 0u);
        // The cut-off file and the array both contain this host, so an error message that quoted
        // the input would be caught.
        EXPECT_EQ(log.lines[0].find("store.test"), std::string::npos);
    }
}

TEST_F(BuildSettingsTest, FieldOfTheWrongKindStaysEmptyAndIsNamedByKeyOnly) {
    LogCapture log;
    ASSERT_TRUE(Game::BuildSettings::load(
        writeFile(R"({"storeUrl": 42, "websiteUrl": "https://site.test/", "moreAppsLinks": ["https://a.test/1", 7]})")));
    EXPECT_EQ(gamemetadata::storeUrl(), "");
    EXPECT_EQ(gamemetadata::websiteUrl(), "https://site.test/");
    // The first link is valid, but the 7 after it spoils the whole list, so not even the good
    // element is kept.
    EXPECT_EQ(gamemetadata::moreAppsLinks()[0], "");
    // One line for each bad field, in this order. The load still succeeds and websiteUrl keeps its
    // value.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("\"storeUrl\""), std::string::npos);
    EXPECT_NE(log.lines[1].find("\"moreAppsLinks\""), std::string::npos);
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("a.test"), std::string::npos) << line;
}

// The cache budgets: defaults without a file or a key, sizes in MB from 0 up, anything else
// logged by key and left at its default.
TEST_F(BuildSettingsTest, CacheBudgetsAreSizesInMegabytesWithDefaults) {
    // An object that was never parsed, so these are the defaults which the cases below fall back
    // to.
    const Game::BuildSettings defaults;
    EXPECT_EQ(defaults.skeletonCacheMB, 16);
    EXPECT_EQ(defaults.soundCacheMB, 8);
    struct Case {
        const char* json;
        int skeletons, sounds;
        std::size_t logLines;
    };
    const Case cases[] = {
        {R"({})", 16, 8, 0},
        {R"({"skeletonCacheMB": 40, "soundCacheMB": 0})", 40, 0, 0},
        {R"({"skeletonCacheMB": -1, "soundCacheMB": "lots"})", 16, 8, 2},
        {R"({"skeletonCacheMB": 2.5, "soundCacheMB": 99999})", 16, 8, 2},
    };
    // A fresh object for each case, or the 40 and 0 of the second case would still stand in the
    // third and hide a missing default. 0 is a valid size; -1, a text, 2.5 and 99999 are each
    // refused with a line of their own, and parse() still returns true.
    for (const Case& c : cases) {
        LogCapture log;
        Game::BuildSettings s;
        ASSERT_TRUE(Game::BuildSettings::parse(c.json, s)) << c.json;
        EXPECT_EQ(s.skeletonCacheMB, c.skeletons) << c.json;
        EXPECT_EQ(s.soundCacheMB, c.sounds) << c.json;
        EXPECT_EQ(log.lines.size(), c.logLines) << c.json;
    }
}

TEST_F(BuildSettingsTest, ExampleFileFillsEverySetting) {
    ASSERT_TRUE(Game::BuildSettings::load(std::string(TOYPHONE_SOURCE_DIR) + "/settings.example.json"));
    // Every place in the two lists must be filled too, so the example file needs the full number
    // of links and names.
    for (const std::string& value : allValues(Game::BuildSettings::current())) EXPECT_FALSE(value.empty());
}

}  // namespace
