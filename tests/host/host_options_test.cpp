/*
 * Checks how command lines become HostOptions, which ones are refused and with what message, how
 * locale names map to language codes, and what the usage text mentions. The parse helper stands in
 * for main's arguments, and each test builds its own options and error string, so the tests share
 * no state and can run in any order. The option names are spelled out here by hand, so a new
 * option has to be added to the field test and to the usage list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"

using host::HostOptions;

namespace {

// Takes the arguments by value, so adding the program name leaves the caller's table alone. An
// empty list gives a count of 1. No null pointer follows the last argument, so the parser has to
// go by the count.
bool parse(std::vector<const char*> args, HostOptions& out, std::string& error) {
    args.insert(args.begin(), "toyphone");
    return host::parseHostOptions(int(args.size()), args.data(), out, error);
}

}  // namespace

TEST(HostOptions, DefaultsArePhoneSizedWindowWithoutLimits) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error)) << error;
    EXPECT_EQ(o.width, 450);
    EXPECT_EQ(o.height, 900);
    EXPECT_FALSE(o.headless);
    // Negative means no limit. A user cannot enter it, as "--seconds -1" is refused below.
    EXPECT_LT(o.seconds, 0.0);
}

TEST(HostOptions, EveryOptionReachesItsField) {
    HostOptions o;
    std::string error;
    // Mixes both spellings, "--size 800x1600" and "--assets=/a". The options depend on each other:
    // --skin and --loop need --view-skeleton, and --headless needs --seconds or --script.
    // --dump-skeleton and --soak are left out because they clash with others in this line.
    ASSERT_TRUE(parse({"--size", "800x1600", "--data-dir", "/tmp/d", "--assets=/a", "--device-language", "fr",
                       "--settings", "s.json", "--headless", "--seconds", "2.5", "--screenshot", "shot.png",
                       "--script", "run.txt", "--event-log", "events.jsonl", "--view-skeleton",
                       "animations/home_screen", "--skin", "boy", "--animation", "idle", "--loop", "--download-pack", "es",
                       "--no-java", "--memory-stats", "memory.json", "--seed", "7", "--fixed-frames"},
                      o, error))
        << error;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 1600);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assets, "/a");
    EXPECT_EQ(o.deviceLanguage, "fr");
    EXPECT_EQ(o.settings, "s.json");
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "shot.png");
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_EQ(o.eventLog, "events.jsonl");
    EXPECT_EQ(o.viewSkeleton, "animations/home_screen");
    EXPECT_EQ(o.skin, "boy");
    EXPECT_EQ(o.animation, "idle");
    EXPECT_TRUE(o.loop);
    EXPECT_EQ(o.downloadPack, "es");
    EXPECT_TRUE(o.noJava);
    EXPECT_EQ(o.memoryStats, "memory.json");
    EXPECT_EQ(o.soakSeed, -1) << "no soak unless asked";
    EXPECT_EQ(o.seed, 7);
    EXPECT_TRUE(o.fixedFrames);

    // Soak gets a line of its own, since it is refused together with --script or --seed.
    HostOptions soak;
    ASSERT_TRUE(parse({"--headless", "--soak", "42", "--seconds", "3600"}, soak, error)) << error;
    EXPECT_EQ(soak.soakSeed, 42);
}

TEST(HostOptions, BadCommandLinesGiveOneLineErrors) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // Each row should break one rule only, so the soak rows carry --seconds 9 unless its absence
    // is the point. "nan" has a row because it compares false with every number and would slip
    // past a plain test for negative values. The seed 1234567890 would fit a 32-bit int and is
    // refused all the same.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"-h"}, "unknown option -h"},
        {{"stray"}, "unknown option stray"},
        {{"--size"}, "--size needs WxH"},
        {{"--size", "800"}, "\"800\""},
        {{"--size", "0x100"}, "\"0x100\""},
        {{"--size", "12x-4"}, "\"12x-4\""},
        {{"--size", "99999999999x10"}, "WxH"},
        {{"--seconds", "-1"}, "--seconds needs seconds"},
        {{"--seconds", "soon"}, "\"soon\""},
        {{"--seconds", "nan"}, "\"nan\""},
        {{"--script", ""}, "--script needs a file"},
        {{"--headless=yes"}, "takes no value"},
        {{"--headless"}, "--headless needs --seconds or --script"},
        {{"--headless", "--view-skeleton", "a", "--screenshot", "s.png"}, "--headless needs"},
        {{"--skin", "boy"}, "--view-skeleton"},
        {{"--loop"}, "--view-skeleton"},
        {{"--view-skeleton", "a", "--dump-skeleton", "b"}, "cannot be used together"},
        {{"--soak", "seven", "--seconds", "9"}, "--soak needs a seed"},
        {{"--soak", "-3", "--seconds", "9"}, "\"-3\""},
        {{"--soak", "7"}, "--soak needs --seconds"},
        {{"--soak", "7", "--seconds", "9", "--script", "run.txt"}, "without --script"},
        {{"--device-language", "xx"}, "--device-language needs one of the language codes en zh fr"},
        {{"--device-language", "xx_XX.UTF-8"}, "\"xx_XX.UTF-8\""},
        {{"--device-language", ""}, "--device-language needs"},
        {{"--no-java=1"}, "takes no value"},
        {{"--seed", "-1"}, "--seed needs a seed"},
        {{"--seed", "1234567890"}, "--seed needs a seed"},
        {{"--soak", "7", "--seconds", "9", "--seed", "7"}, "--seed goes without --soak"},
        {{"--fixed-frames=1"}, "takes no value"},
    };
    for (const Case& c : cases) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.mentions;
        // Looks for a fragment, so the wording around it may change. The fragments in quotes check
        // that the message repeats the user's own value.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(HostOptions, DeviceLanguageFromLocale) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"}, {"pt_BR", "pt"}, {"ZH_tw", "zh"}, {"fr", "fr"},
        {"C", "en"},           {"C.UTF-8", "en"}, {"POSIX", "en"}, {"", "en"},
    };
    // Region and encoding are dropped and case does not matter: "ZH_tw" gives "zh". "C", "POSIX"
    // and an empty locale fall back to "en".
    for (const auto& [locale, code] : cases) EXPECT_EQ(host::languageFromLocale(locale), code) << locale;
}

TEST(HostOptions, DeviceLanguagesOfTheGameAreTakenAlsoAsLocales) {
    for (const char* code : {"en", "zh", "ar", "th", "ro", "de_DE.UTF-8", "pt_BR"}) {
        HostOptions o;
        std::string error;
        EXPECT_TRUE(parse({"--device-language", code}, o, error)) << code << ": " << error;
        // The text is kept as given: "de_DE.UTF-8" is accepted but not shortened to "de" in the
        // options.
        EXPECT_EQ(o.deviceLanguage, code);
    }
}

TEST(HostOptions, UsageNamesEveryOption) {
    const std::string usage = host::hostUsage();
    // A plain substring search: a name counts wherever it stands in the text.
    for (const char* name : {"--size", "--data-dir", "--assets", "--device-language", "--settings", "--headless",
                             "--seconds", "--screenshot", "--script", "--event-log", "--view-skeleton", "--skin",
                             "--animation", "--loop", "--dump-skeleton", "--download-pack", "--no-java",
                             "--memory-stats", "--seed", "--fixed-frames", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    // What a new user cannot guess: the language codes, the asset spellings and how runs end.
    for (const char* text : {"en zh fr it de es nl ru ko ja hu pt ar nb pl tr uk hi th ro", "cotact_list",
                             "--dump-skeleton lists them", "a window stays open", "160 times real time", "skip SECONDS"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
}
