/*
 * Writes trace events, log lines and direct calls to a file as one JSON object a line.
 * Construction hooks a trace sink and a log sink that both end in write(), which stamps the text
 * with the last game time set and flushes it under one mutex. The sinks hold this object's
 * address, so it must stay in place until its destructor unhooks them.
 */
#include "EventLog.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace host {

EventLog::EventLog(const std::string& path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return;
    engine::Trace::setSink([this](const std::string& kind, const std::string& fields) { write(kind, fields); });
    logSink_ = engine::Log::addSink(
        [this](const std::string& line) { write("log", "{\"line\":" + engine::Trace::quote(line) + "}"); });
}

EventLog::~EventLog() {
    // After a failed open no sink was installed, so there is nothing to unhook or close.
    if (!file_) return;
    engine::Trace::setSink(nullptr);
    engine::Log::removeSink(logSink_);
    std::fclose(file_);
}

void EventLog::setGameTime(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    time_ = seconds;
}

void EventLog::write(const std::string& kind, const std::string& fieldsJson) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_) return;
    const std::string line = formatLine(time_, kind, fieldsJson);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // a crash keeps everything up to it
}

std::string EventLog::formatLine(double time, const std::string& kind, const std::string& fieldsJson) {
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "{\"t\":%.3f,\"kind\":", time);
    std::string line = stamp + engine::Trace::quote(kind);
    std::size_t b = fieldsJson.find_first_not_of(" \t\r\n");
    std::size_t e = fieldsJson.find_last_not_of(" \t\r\n");
    // Passing both brace tests means e > b, so the length of inner cannot wrap. At time 1.5, kind
    // "log" with {"line":"x"} gives {"t":1.500,"kind":"log","line":"x"}, while {} adds no comma.
    if (b != std::string::npos && fieldsJson[b] == '{' && fieldsJson[e] == '}') {
        const std::string inner = fieldsJson.substr(b + 1, e - b - 1);
        if (inner.find_first_not_of(" \t\r\n") != std::string::npos) line += "," + inner;
    } else if (b != std::string::npos) {
        line += ",\"data\":" + engine::Trace::quote(fieldsJson);
    }
    return line + "}";
}

}  // namespace host
