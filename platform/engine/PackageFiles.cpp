#include "engine/PackageFiles.h"

#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/AssetManifest.h"

namespace engine {
namespace fs = std::filesystem;

std::string md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr)) return std::string();
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

namespace {

bool writeWhole(const fs::path& target, const char* data, std::size_t size, std::string& error) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data, std::streamsize(size));
        if (!out.flush()) {
            error = "cannot write " + target.filename().string();
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = "cannot write " + target.filename().string();
        return false;
    }
    return true;
}

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

bool writePackageFile(const std::string& folder, const std::string& relativePath, const std::string& bytes,
                      std::string& error) {
    if (!isSafeRelativePath(relativePath)) {
        error = "unsafe path";
        return false;
    }
    return writeWhole(fs::path(folder) / relativePath, bytes.data(), bytes.size(), error);
}

bool unpackZip(const std::string& zipPath, const std::string& folder, std::string& error) {
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(zipPath.c_str(), ZIP_RDONLY, &code));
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
        names.push_back(name);
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& name = names[std::size_t(i)];
        const fs::path target = fs::path(folder) / name;
        if (name.back() == '/') {
            std::error_code ec;
            fs::create_directories(target, ec);
            continue;
        }
        std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!file) {
            error = "cannot read entry " + name;
            return false;
        }
        std::string bytes;
        char buffer[64 * 1024];
        zip_int64_t got;
        while ((got = zip_fread(file.get(), buffer, sizeof buffer)) > 0) bytes.append(buffer, std::size_t(got));
        if (got < 0) {
            error = "cannot read entry " + name;
            return false;
        }
        if (!writeWhole(target, bytes.data(), bytes.size(), error)) return false;
    }
    return true;
}

}  // namespace engine
