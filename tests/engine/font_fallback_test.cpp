/*
 * Checks how a fallback font list is read when the list or one of its fonts is missing or broken.
 * Each case writes its files into a fresh temporary folder, calls readFallbackFontList() on it,
 * and checks the fonts returned and the one line logged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "engine/FontFallbackList.h"

using namespace engine;
using restest::LogCapture;
using restest::TempDir;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(FontFallbackList, EachMissingOrUnreadableFontIsNamedInOneLine) {
    const std::string goodFont = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // readFile() gives an empty string for a file it cannot open, and then the good font would
    // itself be unreadable in the cases below.
    ASSERT_FALSE(goodFont.empty());
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // written under the asset folder
        std::string expectedLine;  // {ROOT} stands for the asset folder
        std::size_t fonts;
    };
    // With bad.ttf listed first, a count of 1 shows that reading goes on to good.ttf after it. An
    // empty file counts as unreadable, not as missing.
    const Case cases[] = {
        {"no fonts folder", {}, "font list {ROOT}fonts/fallback.list not found", 0},
        {"a listed font missing",
         {{"fonts/fallback.list", "fonts/good.ttf\nfonts/gone.ttf\n"}, {"fonts/good.ttf", goodFont}},
         "font fonts/gone.ttf not found",
         1},
        {"a listed font that is not a font",
         {{"fonts/fallback.list", "fonts/bad.ttf\nfonts/good.ttf\n"},
          {"fonts/bad.ttf", readFile(restest::fixture("broken.ttf"))},
          {"fonts/good.ttf", goodFont}},
         "font fonts/bad.ttf unreadable",
         1},
        {"a listed font that is empty",
         {{"fonts/fallback.list", "fonts/empty.ttf\n"}, {"fonts/empty.ttf", ""}},
         "font fonts/empty.ttf unreadable",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir root;
        for (const auto& [name, bytes] : c.files) root.write(name, bytes);
        LogCapture log;
        const std::vector<std::string> fonts = readFallbackFontList(root.path);
        EXPECT_EQ(fonts.size(), c.fonts);
        for (const std::string& f : fonts) EXPECT_NE(f.find("good.ttf"), std::string::npos) << f;
        // Has to stop the test on failure, because log.lines[0] is read below.
        ASSERT_EQ(log.countWithPrefix("FontFallbackList: "), 1);
        std::string expected = c.expectedLine;
        // The folder's path is known only once TempDir has made it, so the table holds a
        // six-character marker.
        if (expected.find("{ROOT}") != std::string::npos) expected.replace(expected.find("{ROOT}"), 6, root.path);
        EXPECT_NE(log.lines[0].find(expected), std::string::npos) << log.lines[0];
    }
}

}  // namespace
