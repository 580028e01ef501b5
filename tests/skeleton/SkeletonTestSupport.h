/*
 * Gives the skeleton tests a log catcher, a one-call JSON loader and the path of a fixture file.
 * LogCapture works by scope: it has to exist before the code whose messages are wanted, and lines
 * can be read until it goes.
 */
#pragma once
// Shared helpers of the skeleton runtime's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton_test {

// Collects log lines for the lifetime of the object, off stderr.
struct LogCapture {
    LogCapture() {
        engine::Log::setEchoToStderr(false);
        // The sink keeps this object's address, so a LogCapture must stay where it was built. A
        // copy would also remove the same sink a second time.
        id = engine::Log::addSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() {
        engine::Log::removeSink(id);
        engine::Log::setEchoToStderr(true);
    }
    bool contains(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    int id = 0;
};

inline std::shared_ptr<skeleton::SkeletonData> load(const std::string& json,
                                                    std::shared_ptr<const skeleton::Atlas> atlas = nullptr,
                                                    float scale = 1.f) {
    skeleton::SkeletonJson reader(std::move(atlas));
    // The scale is applied to values as they are read, so it has to be set before reading.
    reader.setScale(scale);
    return reader.readSkeletonData(json, "test");
}

inline std::string fixture(const std::string& name) {
    return std::string(TOYPHONE_FIXTURE_DIR) + "/skeleton/" + name;
}

}  // namespace skeleton_test
