/*
 * Holds a scratch folder, a log recorder and a pool drain that each clean up in their destructor,
 * so a test that returns early still puts things back.
 */
#pragma once
// Small helpers for the file, store, texture and audio tests.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"

namespace restest {

// A fresh directory under /tmp, removed with everything in it.
struct TempDir {
    std::string path;  // ends with '/'
    TempDir() {
        char tmpl[] = "/tmp/toyphone-test-XXXXXX";
        const char* made = ::mkdtemp(tmpl);
        path = std::string(made ? made : "/tmp") + "/";
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec, where the other one would
        // throw out of a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + name; }
    void write(const std::string& name, const std::string& bytes) const {
        // An ofstream does not create folders, so the parents of a name such as "a/b.txt" must
        // exist first.
        std::filesystem::create_directories(std::filesystem::path(path + name).parent_path());
        std::ofstream(path + name, std::ios::binary) << bytes;
    }
};

// Collects log lines (and keeps them off stderr) while alive.
struct LogCapture {
    std::vector<std::string> lines;
    int id;
    LogCapture() {
        // The sink captures this, so the object must stay at its address until the destructor
        // removes the sink by id.
        id = engine::Log::addSink([this](const std::string& l) { lines.push_back(l); });
        engine::Log::setEchoToStderr(false);
    }
    ~LogCapture() {
        engine::Log::removeSink(id);
        engine::Log::setEchoToStderr(true);
    }
    int countWithPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

// Declare it before other locals: it is then destroyed after them, and the pool is emptied last.
struct PoolDrain {
    ~PoolDrain() { engine::AutoreleasePool::current().clear(); }
};

inline std::string fixture(const std::string& name) { return std::string(TOYPHONE_FIXTURE_DIR) + "/engine/" + name; }

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace restest
