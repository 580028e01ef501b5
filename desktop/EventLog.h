#pragma once
// --event-log: one JSON object a line for every trace event (scene changes,
// sounds, bridge calls, store writes), every log line and every script step,
// stamped with the game time in seconds.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

namespace host {

class EventLog {
public:
    // Opens (truncates) the file and starts listening; isOpen() is false when it cannot be written.
    explicit EventLog(const std::string& path);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    void setGameTime(double seconds);
    // fieldsJson is a JSON object; its members follow "t" and "kind".
    void write(const std::string& kind, const std::string& fieldsJson);

    // {"t":T,"kind":K, ...members of fieldsJson}; a body that is not an object goes under "data".
    static std::string formatLine(double time, const std::string& kind, const std::string& fieldsJson);

private:
    std::FILE* file_ = nullptr;
    std::mutex mutex_;
    double time_ = 0.0;
    int logSink_ = 0;
};

}  // namespace host
