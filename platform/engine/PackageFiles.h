#pragma once
// File work of package updates, safe to run off the main thread: md5 sums,
// writes through a temporary file, unpacking zip files without letting any
// entry land outside the target folder or grow past a ceiling, and moving
// a fetched asset's files into the staging folder (the swap of the whole
// pack into place is commitPack's, in PackSwap).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// A short reason for a failed write: the full disk and the file-size limit by name.
std::string writeFailureReason(int err);

// A file written through a plain descriptor, so that a failure keeps its reason.
class PlainFileWriter {
public:
    // Creates or truncates `path`; a link in its place is not followed.
    explicit PlainFileWriter(const std::string& path);
    ~PlainFileWriter();
    PlainFileWriter(const PlainFileWriter&) = delete;
    PlainFileWriter& operator=(const PlainFileWriter&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    bool write(const char* data, std::size_t size);
    // Closes the file; false when it or an earlier write failed.
    bool close();
    // Why the open, a write or the close failed (empty while all went well).
    const std::string& failure() const { return failure_; }

private:
    int fd_ = -1;
    std::string failure_;
};

// A relative path whose first part is one of `names` (the folder's own bookkeeping files).
bool startsWithReservedName(const std::string& path, const std::vector<std::string>& names);

struct UnpackRules {
    std::uint64_t maxEntryBytes = 0;        // bytes really read out of one entry
    std::uint64_t maxTotalBytes = 0;        // bytes really read out of the whole zip
    std::vector<std::string> reservedNames; // first path parts no entry may have
    // Called before each entry with the entries done and the count; false stops the unpacking.
    std::function<bool(std::size_t done, std::size_t count)> onEntry;
};

// Unpacks every entry of the zip file into `folder` (which ends with '/'). An entry whose name is
// absolute, climbs out with "..", starts with a reserved name, or is anything but a plain file or
// folder (a link, a device) stops the unpacking before anything is written; an entry that fails to
// read or passes a ceiling stops it where it is (unpack into a staging folder to keep a failure
// from showing). `files`, when given, receives the relative names written (folders end in '/').
bool unpackZip(const std::string& zipPath, const std::string& folder, const UnpackRules& rules, std::string& error,
               std::vector<std::string>* files = nullptr);

// Moves every file under `from` to the same place under `to` (folders created, files replaced),
// then removes `from`. Every target is checked first, so a clash changes nothing.
bool moveTreeInto(const std::string& from, const std::string& to, std::string& error);

}  // namespace engine
