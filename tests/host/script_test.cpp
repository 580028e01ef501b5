/*
 * Checks the script parser: text goes in through parseScript, or from a file through loadScript,
 * and comes out as a list of commands or as one error message. One test reads a script of valid
 * commands field by field, another feeds in texts that must be refused, and the last covers
 * reading from disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Script.h"

using host::Script;
using Kind = host::ScriptCommand::Kind;

TEST(Script, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
    const std::string text =
        "# opens the dialer\n"
        "\n"
        "wait 0.5\n"
        "tap 10 20.5\n"
        "down 1 2\n"
        "  move 3 4  \n"
        "up 5 6\n"
        "hold 7 8 3\n"
        "tap-slot home_screen dialer_icon\n"
        "tap-bone home_screen phone\r\n"
        "back\n"
        "screenshot /tmp/a b.png\n"
        "expect-screen Game::DialerScene\n"
        "skip 180\n";
    Script s;
    std::string error;
    ASSERT_TRUE(host::parseScript(text, "flow.txt", s, error)) << error;
    ASSERT_EQ(s.commands.size(), 12u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_FLOAT_EQ(c[1].x, 10.f);
    EXPECT_FLOAT_EQ(c[1].y, 20.5f);
    EXPECT_EQ(c[3].kind, Kind::Move);
    EXPECT_EQ(c[3].text, "move 3 4");
    EXPECT_EQ(c[5].kind, Kind::Hold);
    EXPECT_FLOAT_EQ(c[5].y, 8.f);
    EXPECT_DOUBLE_EQ(c[5].seconds, 3.0);
    EXPECT_EQ(c[6].kind, Kind::TapSlot);
    EXPECT_EQ(c[6].name, "home_screen");
    EXPECT_EQ(c[6].part, "dialer_icon");
    EXPECT_EQ(c[7].kind, Kind::TapBone);
    // This line ends in \r\n, and the carriage return must not become part of the last word.
    EXPECT_EQ(c[7].part, "phone");
    EXPECT_EQ(c[8].kind, Kind::Back);
    EXPECT_EQ(c[9].kind, Kind::Screenshot);
    // The file name runs to the end of the line, so its space is kept.
    EXPECT_EQ(c[9].name, "/tmp/a b.png");
    EXPECT_EQ(c[10].kind, Kind::ExpectScreen);
    EXPECT_EQ(c[10].name, "Game::DialerScene");
    EXPECT_EQ(c[10].line, 13);
    EXPECT_EQ(c[11].kind, Kind::Skip);
    EXPECT_DOUBLE_EQ(c[11].seconds, 180.0);
}

TEST(Script, ErrorNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\ntapp 1 2\n", "run.txt:2: unknown command \"tapp\""},
        {"tap 1\n", "run.txt:1: expected tap X Y"},
        {"tap 1 2 3\n", "run.txt:1: expected tap X Y"},
        {"# c\n\nmove x 2\n", "run.txt:3: not a number: \"x\""},
        {"wait -2\n", "run.txt:1: not a duration"},
        {"hold 1 2 forever\n", "run.txt:1: not a duration"},
        {"skip\n", "run.txt:1: expected skip SECONDS"},
        {"back now\n", "run.txt:1: expected back"},
        {"tap-slot home_screen\n", "run.txt:1: expected tap-slot SKELETON SLOT"},
        {"screenshot\n", "run.txt:1: expected screenshot FILE"},
        {"expect-screen\n", "run.txt:1: expected expect-screen CLASS"},
        {"wait 1\nwait 2\nwait 3\nwait 4\nWAIT 5\n", "run.txt:5: unknown command \"WAIT\""},
    };
    for (const Case& c : cases) {
        Script s;
        std::string error;
        EXPECT_FALSE(host::parseScript(c.text, "run.txt", s, error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so a message may go on
        // after the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(Script, LoadReadsFilesAndRejectsUnreadableOnes) {
    const std::string path = ::testing::TempDir() + "/script_test_ok.txt";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // loadScript opens the file.
    std::ofstream(path) << "wait 1\nback\n";
    Script s;
    std::string error;
    ASSERT_TRUE(host::loadScript(path, s, error)) << error;
    EXPECT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.file, path);
    std::remove(path.c_str());

    // Reading /dev/zero would never come to an end, so it has to be refused by its type before its
    // content is read.
    const std::pair<std::string, const char*> bad[] = {
        {"/nonexistent/script.txt", "no such file"},
        {::testing::TempDir(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    for (const auto& [file, why] : bad) {
        EXPECT_FALSE(host::loadScript(file, s, error));
        EXPECT_EQ(error, "cannot read the script " + file + " (" + why + ")");
    }
}
