#pragma once
// File access for the whole platform layer: search paths, full-path
// resolution, whole-file reads and the writable directory.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads a whole regular file without waiting on it: a FIFO, device or folder in its place is refused
// at once. False with a short reason ("no such file", "not a regular file", the system's words).
bool readRegularFile(const std::string& path, std::string& out, std::string& why);

class FileUtils {
public:
    static FileUtils* getInstance();

    // Relative search paths are taken from the resource root; every stored path ends with '/'.
    // The resource root itself is searched after all search paths.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Defaults to the working directory at first use.
    void setDefaultResourceRootPath(const std::string& dir);
    const std::string& getDefaultResourceRootPath() const { return resourceRoot_; }

    // First existing regular file for name along the search paths; absolute names are checked as they are.
    // Returns "" when nothing is found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    bool isDirectoryExist(const std::string& path) const;

    // Whole-file reads resolved through the search paths; empty on failure (one log line).
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Ends with '/'. Defaults to $XDG_DATA_HOME/toyphone/ (or ~/.local/share/toyphone/); created on demand.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // Plain writes to a full path (the key-value store does its own atomic writes).
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    // Creates missing parents too.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& fullPath) const;
    // Removes a directory with everything below it.
    bool removeDirectory(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    // -1 when the file does not exist.
    long long getFileSize(const std::string& name) const;

private:
    FileUtils();
    std::string normalizeDir(const std::string& dir) const;
    bool readWhole(const std::string& name, std::string& out) const;

    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
    mutable std::string writablePath_;
};

}  // namespace engine
