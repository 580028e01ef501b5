/*
 * Finds files by name along an ordered list of folders, reads them whole, and looks after the
 * folder the program writes to. Name lookups go through fullPathForFilename; reads then hand the
 * resolved path to readRegularFile, which checks the file again once it is open. Writes, removals
 * and renames take their path as given and skip the search. Relative search paths are joined to
 * the resource root at the moment they are added, so a root other than the working directory has
 * to be set before them.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// stat follows symbolic links, so a link to a regular file passes, while a folder, a FIFO or a
// dangling link does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string defaultWritablePath() {
    std::string base;
    // A relative or empty XDG_DATA_HOME is passed over and HOME is tried next. With
    // XDG_DATA_HOME=/data the result is /data/toyphone/.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = "/tmp";
    }
    return base + "/toyphone/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* instance = new FileUtils();  // lives for the whole process
    return instance;
}

FileUtils::FileUtils() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    // resourceRoot_ is still empty here; normalizeDir does not need it because the working
    // directory is absolute.
    resourceRoot_ = ec ? std::string("./") : normalizeDir(cwd.string());
}

std::string FileUtils::normalizeDir(const std::string& dir) const {
    std::string d = dir;
    // With the root "/app/", "res" becomes "/app/res/" and an empty dir becomes "/app/" itself.
    if (!d.empty() && !isAbsolutePath(d)) d = resourceRoot_ + d;
    if (d.empty()) d = resourceRoot_;
    if (d.back() != '/') d += '/';
    return d;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    const std::string dir = normalizeDir(path);
    // A folder already listed keeps its place, even when front is asked for.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), dir) != searchPaths_.end()) return;
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), dir);
    } else {
        searchPaths_.push_back(dir);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::setDefaultResourceRootPath(const std::string& dir) {
    std::string d = dir.empty() ? std::string("./") : dir;
    if (d.back() != '/') d += '/';
    // Search paths already stored are full paths and stay under the old root.
    resourceRoot_ = d;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    // An absolute name is never retried along the search paths.
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : "";
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + name;
    return isRegularFile(candidate) ? candidate : "";
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::string p = isAbsolutePath(path) ? path : resourceRoot_ + path;
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool readRegularFile(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    // Non-blocking, so that opening a FIFO returns at once; a regular file reads as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    // fstat looks at the open descriptor, so the check holds for the very file that is read, even
    // if the path was replaced after the lookup.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return false;
    }
    char buf[65536];
    for (;;) {
        // Reads to end of file instead of trusting st_size, which may change while another process
        // writes.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is saved before close, which may overwrite errno.
            why = std::strerror(errno);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

bool FileUtils::readWhole(const std::string& name, std::string& out) const {
    const std::string full = fullPathForFilename(name);
    if (full.empty()) {
        struct stat st {};
        // The lookup gives "" for a missing file and for a non-regular one alike; this second stat
        // only chooses the log line.
        if (isAbsolutePath(name) && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            log("FileUtils: %s is not a regular file", name.c_str());
        } else {
            log("FileUtils: file %s not found", name.c_str());
        }
        return false;
    }
    std::string why;
    if (!readRegularFile(full, out, why)) {
        log("FileUtils: cannot read %s: %s", full.c_str(), why.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result can be ignored because text stays empty on failure. Callers therefore cannot tell
    // an empty file from a failed read.
    readWhole(name, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string bytes;
    if (!readWhole(name, bytes)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() const {
    // The default is worked out once and kept, so later changes to the environment have no effect.
    // The path is returned even when the folder cannot be created.
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!isDirectoryExist(writablePath_) && !createDirectory(writablePath_)) {
        log("FileUtils: cannot create writable directory %s", writablePath_.c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        // An empty path makes the next getWritablePath() work out the default again.
        writablePath_.clear();
        return;
    }
    std::string d = dir;
    if (!isAbsolutePath(d)) {
        std::error_code ec;
        d = (fs::absolute(d, ec)).string();
    }
    if (d.back() != '/') d += '/';
    writablePath_ = d;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    std::FILE* f = std::fopen(fullPath.c_str(), "wb");
    if (!f) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here after
    // fwrite succeeded. Both results count.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) log("FileUtils: short write to %s", fullPath.c_str());
    return ok && closed;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeStringToFile(std::string(data.begin(), data.end()), fullPath);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so success is judged by
    // the error code and the folder itself.
    return !ec && isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    // unlink removes a symbolic link, not its target, and fails on a folder.
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    std::error_code ec;
    fs::remove_all(path, ec);
    // A path that does not exist counts as removed: remove_all reports no error for it.
    return !ec;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    // An existing file at the target is replaced; a move to another file system fails.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

long long FileUtils::getFileSize(const std::string& name) const {
    const std::string full = fullPathForFilename(name);
    struct stat st {};
    // A folder also gives -1, since the lookup accepts regular files only.
    if (full.empty() || ::stat(full.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

}  // namespace engine
