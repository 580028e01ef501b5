#pragma once
// The engine's log: one line per event. Lines go to stderr and to every sink.
#include <functional>
#include <string>

namespace engine {

// printf-style; a trailing newline is not needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;
    // Returns an id for removeSink. Sinks may be called from any thread, one line at a time.
    static int addSink(Sink sink);
    static void removeSink(int id);
    // Keeps lines off stderr (tests that expect many log lines).
    static void setEchoToStderr(bool echo);
};

}  // namespace engine
