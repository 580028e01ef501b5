/*
 * Hashes, writes, unpacks and moves the files of a package, giving failures as short texts.
 * writePackageFile replaces one file by rename, unpackZip checks all entry names and then streams
 * the data out under size limits, and moveTreeInto merges a finished folder into another. File
 * data is written through PlainFileWriter, which keeps its first failure and reports it again from
 * close, so a file counts as written only once close returns true. The MD5 helpers take either
 * bytes in memory or data fed piece by piece.
 */
#include "engine/PackageFiles.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/AssetManifest.h"

namespace engine {
namespace fs = std::filesystem;

// Gives 32 lowercase hex digits, or an empty string when the digest cannot be computed.
std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr)) return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // The high four bits come first: byte 0x3c gives 3, then 12, so "3c".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

struct Md5Stream::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Md5Stream::Md5Stream() : state_(std::make_unique<State>()) { EVP_DigestInit_ex(state_->context, EVP_md5(), nullptr); }

// Defined here because the unique_ptr needs the complete State to delete it.
Md5Stream::~Md5Stream() = default;

void Md5Stream::add(const char* data, std::size_t size) { EVP_DigestUpdate(state_->context, data, size); }

// Finalizing ends the digest, so call this once, after the last add.
std::string Md5Stream::hex() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_DigestFinal_ex(state_->context, digest, &length)) return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

namespace {

// Writes the data beside the target as ".part" and renames it over the target, so a reader finds
// the old file or the complete new one. Missing parent folders are created first.
bool writeWhole(const fs::path& target, const char* data, std::size_t size, std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = target.string() + ".part";
    {
        // The inner block ends the writer's life before the rename below.
        PlainFileWriter out(temporary.string());
        out.write(data, size);
        if (!out.close()) {
            error = "cannot write " + target.filename().string() + ": " + out.failure();
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write " + target.filename().string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Only a plain file or folder may come out of a zip; Unix zips say what an entry is.
bool isPlainEntry(zip_t* archive, zip_uint64_t index) {
    // The upper 16 bits of a Unix entry's attributes hold its file mode. Mode 0120777, a symlink,
    // has type S_IFLNK and is refused; type 0 means none was recorded and passes. Entries from
    // other systems carry no such mode to test.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
    if (system != ZIP_OPSYS_UNIX) return true;
    const mode_t type = mode_t(attributes >> 16) & S_IFMT;
    return type == 0 || type == S_IFREG || type == S_IFDIR;
}

struct ZipCloser {
    // Discarding closes the archive without writing anything back to it.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

std::string writeFailureReason(int err) {
    switch (err) {
        case ENOSPC: return "no space left on the device";
        case EFBIG: return "file too large for the file-size limit";
        case EDQUOT: return "disk quota exceeded";
        // An err of 0 becomes EIO, since strerror(0) would describe success.
        default: return std::strerror(err ? err : EIO);
    }
}

PlainFileWriter::PlainFileWriter(const std::string& path) {
    // An existing file is emptied. O_NOFOLLOW makes the open fail when the last part of the path
    // is a symlink, so data never lands in the link's target.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) failure_ = writeFailureReason(errno);
}

PlainFileWriter::~PlainFileWriter() { close(); }

// One system call may take only part of the data: if 6 of 10 bytes go out, the next round sends
// the other 4. After a failure each later call returns false without writing.
bool PlainFileWriter::write(const char* data, std::size_t size) {
    if (fd_ < 0 || !failure_.empty()) return false;
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full device.
            failure_ = writeFailureReason(n < 0 ? errno : ENOSPC);
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Closing can itself report a write error, so its result counts. Use the result of the first call:
// another close after a successful one returns false with "not open". A failed open keeps its own
// reason.
bool PlainFileWriter::close() {
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && failure_.empty()) failure_ = writeFailureReason(errno);
        fd_ = -1;
    } else if (failure_.empty()) {
        failure_ = "not open";
    }
    return failure_.empty();
}

bool startsWithReservedName(const std::string& path, const std::vector<std::string>& names) {
    // Only the whole first part of the path is compared: "res/a.png" matches the name "res",
    // "resource/a.png" does not. Without a '/', find gives npos and the full path is taken.
    const std::string first = path.substr(0, path.find('/'));
    for (const std::string& name : names)
        if (first == name) return true;
    return false;
}

bool writePackageFile(const std::string& folder, const std::string& relativePath, const std::string& bytes,
                      std::string& error) {
    if (!isSafeRelativePath(relativePath)) {
        error = "unsafe path";
        return false;
    }
    return writeWhole(fs::path(folder) / relativePath, bytes.data(), bytes.size(), error);
}

// Runs in two passes, first checking all entries and then writing them. If the second pass fails,
// entries already unpacked stay in the folder, and `files` lists those completed so far.
bool unpackZip(const std::string& zipPath, const std::string& folder, const UnpackRules& rules, std::string& error,
               std::vector<std::string>* files) {
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        error = "not a zip file";
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // Every name is checked before anything is written.
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        if (!name || !isSafeRelativePath(name)) {
            error = std::string("entry escapes the folder: ") + (name ? name : "(unnamed)");
            return false;
        }
        if (startsWithReservedName(name, rules.reservedNames)) {
            error = std::string("entry takes a reserved name: ") + name;
            return false;
        }
        if (!isPlainEntry(archive.get(), zip_uint64_t(i))) {
            error = std::string("entry is not a plain file or folder: ") + name;
            return false;
        }
        // Pushed once per entry, so names[i] belongs to zip index i in the second pass.
        names.push_back(name);
    }
    std::uint64_t total = 0;
    std::vector<char> buffer(64 * 1024);
    for (zip_int64_t i = 0; i < count; ++i) {
        // Asked before each entry with its index and the entry count; returning false stops the
        // unpacking there.
        if (rules.onEntry && !rules.onEntry(std::size_t(i), std::size_t(count))) {
            error = "stopped";
            return false;
        }
        const std::string& name = names[std::size_t(i)];
        const fs::path target = fs::path(folder) / name;
        std::error_code ec;
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            if (files) files->push_back(name);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        PlainFileWriter out(target.string());
        if (!file || !out.isOpen()) {
            error = "cannot unpack entry " + name + (out.isOpen() ? "" : ": " + out.failure());
            return false;
        }
        // Sizes the zip declares are not trusted: what is really read counts.
        std::uint64_t entry = 0;
        zip_int64_t got;
        while ((got = zip_fread(file.get(), buffer.data(), buffer.size())) > 0) {
            entry += std::uint64_t(got);
            total += std::uint64_t(got);
            // Tested before the chunk is written, so no file grows past the limit. With a limit of
            // 100000 and full 65536-byte chunks, the first passes and the second, at 131072, stops
            // the unpacking; exactly 100000 bytes would pass.
            if (entry > rules.maxEntryBytes) {
                error = "entry too large: " + name;
                return false;
            }
            if (total > rules.maxTotalBytes) {
                error = "unpacked size too large at " + name;
                return false;
            }
            if (!out.write(buffer.data(), std::size_t(got))) {
                error = "cannot write " + name + ": " + out.failure();
                return false;
            }
        }
        // The loop ends on 0 at the end of the data and on a negative value when reading fails, so
        // the two are told apart here.
        if (got < 0) {
            error = "cannot read entry " + name;
            return false;
        }
        if (!out.close()) {
            error = "cannot write " + name + ": " + out.failure();
            return false;
        }
        if (files) files->push_back(name);
    }
    return true;
}

// Checks the whole tree for conflicts before moving anything, then renames file by file, replacing
// files already there. Renames do not cross file systems, so both folders must be on the same one.
// If a rename fails, the files moved before it stay moved.
bool moveTreeInto(const std::string& from, const std::string& to, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files, folders;
    for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path relative = it->path().lexically_relative(from);
        const bool isFolder = it->is_directory(ec);
        // A file where a folder must go, or the other way round, would stop the move half way.
        fs::path p = to;
        for (auto part = relative.begin(); part != relative.end(); ++part) {
            p /= *part;
            // Each part but the last must be a folder; the last must match its source. For
            // "a/b.png", `to`/a may exist only as a folder and `to`/a/b.png only as a non-folder.
            // A symlink at either place is refused.
            const bool wantFolder = std::next(part) != relative.end() || isFolder;
            const fs::file_status status = fs::symlink_status(p, ec);
            if (fs::exists(status) && (fs::is_symlink(status) || fs::is_directory(status) != wantFolder)) {
                error = "cannot replace " + relative.string();
                return false;
            }
        }
        (isFolder ? folders : files).push_back(relative);
    }
    if (ec) {
        error = "cannot read the unpacked files";
        return false;
    }
    // Folders are made on their own so that empty ones are carried over too.
    for (const fs::path& relative : folders) fs::create_directories(fs::path(to) / relative, ec);
    for (const fs::path& relative : files) {
        const fs::path target = fs::path(to) / relative;
        fs::create_directories(target.parent_path(), ec);
        fs::rename(fs::path(from) / relative, target, ec);
        if (ec) {
            error = "cannot move " + relative.string() + " into place: " + ec.message();
            return false;
        }
    }
    // Only the emptied source folders are left by now.
    fs::remove_all(from, ec);
    return true;
}

}  // namespace engine
