/*
 * Checks how EventLog turns a time, a kind and a body into one JSON line, and how an open log
 * collects what Trace::emit and engine::log send. The formatter is tested by itself; the sink is
 * tested by writing a file, destroying the log and reading the lines back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "EventLog.h"
#include "engine/Log.h"
#include "engine/Trace.h"

using host::EventLog;

TEST(EventLog, LineFormat) {
    // An object body is spliced in after t and kind, with outer blanks trimmed. Other text goes
    // under "data" with its quotes escaped.
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\":\"x\"}", "{\"t\":1.500,\"kind\":\"scene\",\"name\":\"x\"}"},
        {" { \"a\":1, \"b\":[2] } ", "{\"t\":1.500,\"kind\":\"scene\", \"a\":1, \"b\":[2] }"},
        {"{}", "{\"t\":1.500,\"kind\":\"scene\"}"},
        {"", "{\"t\":1.500,\"kind\":\"scene\"}"},
        {"plain \"text\"", "{\"t\":1.500,\"kind\":\"scene\",\"data\":\"plain \\\"text\\\"\"}"},
    };
    for (const auto& [fields, line] : cases) EXPECT_EQ(EventLog::formatLine(1.5, "scene", fields), line);
}

TEST(EventLog, WritesTraceEventsAndLogLinesUntilClosed) {
    const std::string path = ::testing::TempDir() + "/event_log_test.jsonl";
    {
        // Lives in an inner scope so that it is destroyed, and its file finished, before the lines
        // are read.
        EventLog events(path);
        ASSERT_TRUE(events.isOpen());
        engine::Log::setEchoToStderr(false);
        events.setGameTime(0.25);
        engine::Trace::emit("sound", "{\"event\":\"start\",\"id\":3}");
        engine::log("Director: \"%s\"", "pushScene");
        engine::Log::setEchoToStderr(true);
    }
    engine::Trace::emit("sound", "{\"event\":\"after\"}");  // the sink is gone with the log
    EXPECT_FALSE(engine::Trace::enabled());
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Three messages are sent but two arrive, since the last one comes after the log is destroyed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"t\":0.250,\"kind\":\"sound\",\"event\":\"start\",\"id\":3}");
    EXPECT_EQ(lines[1], "{\"t\":0.250,\"kind\":\"log\",\"line\":\"Director: \\\"pushScene\\\"\"}");
    std::remove(path.c_str());
}

TEST(EventLog, UnwritableFileIsNotOpen) {
    EventLog events("/nonexistent-dir/events.jsonl");
    EXPECT_FALSE(events.isOpen());
    events.write("scene", "{}");  // harmless
}
