/*
 * Registers a sink on the shared log that copies each line into a vector, and undoes this when the
 * object leaves scope, so a test can assert on what was logged.
 */
#pragma once
// Collects the engine's log lines while alive, keeping them off stderr.
#include <string>
#include <vector>

#include "engine/Log.h"

class LogCapture {
public:
    LogCapture() {
        engine::Log::setEchoToStderr(false);
        id_ = engine::Log::addSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::Log::removeSink(id_);
        engine::Log::setEchoToStderr(true);
    }
    // The sink holds this object's address and id_ can be removed once, so the object must stay
    // unique and in place.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that start with `prefix`.
    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }

    std::vector<std::string> lines;

private:
    int id_ = 0;
};
