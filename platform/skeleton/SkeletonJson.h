#pragma once
// Reads skeleton JSON of the 2.1 generation into SkeletonData.
//
// Never throws and never fails half-way: every problem (malformed text, a value of the wrong
// type, an unknown attachment type, a name that refers to nothing, a region missing from the
// atlas) is logged once and the offending part is left out. Only text that is not a JSON
// object at all yields no data.
#include <cstdint>
#include <memory>
#include <string>

#include "skeleton/SkeletonData.h"

namespace skeleton {

class Atlas;

class SkeletonJson {
public:
    // The atlas may be null: attachments then have no regions and draw nothing.
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas = nullptr) : atlas_(std::move(atlas)) {}

    // Multiplies lengths and positions (not weights, angles or uvs).
    void setScale(float scale) { scale_ = scale; }
    float getScale() const { return scale_; }

    // `source` names the text in log lines (usually its path). Null when nothing could be read.
    std::shared_ptr<SkeletonData> readSkeletonData(const std::string& json, const std::string& source = "skeleton");
    // Reads a file (resolved through the engine's search paths) whose bytes are XOR-ed with `key`;
    // 0 leaves them as they are.
    std::shared_ptr<SkeletonData> readScrambledFile(const std::string& path, uint8_t key);

    // The last fatal error, e.g. "Unable to read skeleton file: " followed by the path; empty if none.
    const std::string& getError() const { return error_; }
    // Problems logged by the last read.
    int getProblemCount() const { return problems_; }

private:
    friend class JsonSkeletonReader;
    std::shared_ptr<const Atlas> atlas_;
    float scale_ = 1.f;
    std::string error_;
    int problems_ = 0;
};

// XORs every byte with the key, in place; applying it twice gives the bytes back.
void unscramble(std::string& bytes, uint8_t key);

// The whole file as bytes; false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& out);

}  // namespace skeleton
