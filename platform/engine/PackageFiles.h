#pragma once
// File work of package updates, safe to run off the main thread: md5 sums,
// writes through a temporary file, unpacking zip files without letting any
// entry land outside the target folder or grow past a ceiling, and moving
// a finished staging folder into place.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Lower-case hex md5 of the bytes.
std::string md5Hex(const std::string& bytes);

// An md5 sum fed piece by piece.
class Md5Stream {
public:
    Md5Stream();
    ~Md5Stream();
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;
    void add(const char* data, std::size_t size);
    // Lower-case hex of everything added; the sum is finished.
    std::string hex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes `bytes` to folder + relativePath (creating folders) through a temporary file and a rename.
// False with a reason in `error` when the path is unsafe or the write fails.
bool writePackageFile(const std::string& folder, const std::string& relativePath, const std::string& bytes,
                      std::string& error);

struct UnpackRules {
    std::uint64_t maxEntryBytes = 0;  // bytes really read out of one entry
    std::uint64_t maxTotalBytes = 0;  // bytes really read out of the whole zip
    std::string reservedName;         // a name no entry may have (the folder's own bookkeeping file)
};

// Unpacks every entry of the zip file into `folder` (which ends with '/'). An entry whose name is
// absolute, climbs out with "..", or is the reserved name stops the unpacking before anything is
// written; an entry that fails to read or passes a ceiling stops it where it is (unpack into a
// staging folder to keep a failure from showing).
bool unpackZip(const std::string& zipPath, const std::string& folder, const UnpackRules& rules, std::string& error);

// Moves every file under `from` to the same place under `to` (folders created, files replaced),
// then removes `from`. Every target is checked first, so a clash changes nothing.
bool moveTreeInto(const std::string& from, const std::string& to, std::string& error);

}  // namespace engine
