/*
 * Swaps a fully built package folder for the installed one by renames, and repairs the folders
 * after an interrupted swap. commitPack writes the marker, moves live to old and staging to live,
 * then clears the marker and removes old. recoverPack reads its state from which of those paths
 * exist, so the order of steps in commitPack and the tests in recoverPack must change together.
 * The record functions turn the list of each asset's files into JSON and back, and linkFiles puts
 * named files into another folder without moving the originals.
 */
#include "engine/PackSwap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <json/value.h>
#include <json/writer.h>

#include "engine/AssetManifest.h"
#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/PackageFiles.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The sibling names are made by appending a suffix, so "files/" must become "files" first:
// "files/.staging" would lie inside the live folder. A lone "/" stays.
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The link itself is looked at, not its target, so a dangling symlink counts as present. A path
// whose status cannot be read counts as absent.
bool present(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames are made durable by syncing the folder that holds them.
void syncFolderOf(const std::string& path) {
    const std::string parent = fs::path(path).parent_path().string();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The marker gets its name by rename, so it never appears half written. Recovery tests only that
// it exists, not what it says.
bool writeMarker(const std::string& path, std::string& error) {
    const std::string temporary = path + ".part";
    PlainFileWriter out(temporary);
    const char text[] = "swap\n";
    out.write(text, sizeof text - 1);
    if (!out.close() || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write the install marker: " + (out.failure().empty() ? writeFailureReason(errno) : out.failure());
        ::unlink(temporary.c_str());
        return false;
    }
    // The marker must be on disk before commitPack moves any folder, or a crash could leave moved
    // folders with no sign of the commit.
    syncFolderOf(path);
    return true;
}

void removeMarker(const std::string& path) {
    ::unlink(path.c_str());
    syncFolderOf(path);
}

void stage(const PackStageHook& hook, const char* name) {
    if (hook) hook(name);
}

}  // namespace

PackFolders::PackFolders(const std::string& storagePath) {
    live = withoutSlash(storagePath.empty() ? std::string(".") : storagePath);
    staging = live + ".staging";
    fetch = live + ".fetch";
    old = live + ".old";
    marker = live + ".swap";
}

bool commitPack(const PackFolders& f, const PackStageHook& hook, std::string& error) {
    std::error_code ec;
    // Only a leftover of an earlier run can be here; nothing is committed yet.
    fs::remove_all(f.old, ec);
    if (!writeMarker(f.marker, error)) return false;
    stage(hook, "marked");
    // On a first install there is no live folder, so there is nothing to move aside or to bring
    // back on failure.
    const bool hadLive = present(f.live);
    if (hadLive && ::rename(f.live.c_str(), f.old.c_str()) != 0) {
        error = std::string("cannot move the installed pack aside: ") + std::strerror(errno);
        removeMarker(f.marker);
        return false;
    }
    stage(hook, "old-aside");
    if (::rename(f.staging.c_str(), f.live.c_str()) != 0) {
        error = std::string("cannot put the new pack in place: ") + std::strerror(errno);
        if (hadLive) ::rename(f.old.c_str(), f.live.c_str());
        removeMarker(f.marker);
        return false;
    }
    // The renames are synced before the marker goes; in the other order a crash could lose the
    // swap but keep the marker's removal.
    syncFolderOf(f.live);
    stage(hook, "swapped");
    removeMarker(f.marker);
    stage(hook, "unmarked");
    fs::remove_all(f.old, ec);
    return true;
}

std::string recoverPack(const PackFolders& f) {
    std::error_code ec;
    std::string done;
    if (present(f.marker)) {
        // With the marker set, a remaining staging folder means the second rename has not
        // happened; without one, only cleaning up is left.
        if (present(f.staging)) {
            // Committed but not yet in place: the installed pack (if still there) goes aside first.
            if (present(f.live)) {
                fs::remove_all(f.old, ec);
                ::rename(f.live.c_str(), f.old.c_str());
            }
            if (::rename(f.staging.c_str(), f.live.c_str()) != 0) {
                // The new pack cannot go in: the old one comes back.
                if (!present(f.live)) ::rename(f.old.c_str(), f.live.c_str());
                fs::remove_all(f.staging, ec);
                done = "rolled back an install it could not finish";
            } else {
                done = "finished an interrupted install";
            }
            syncFolderOf(f.live);
        } else {
            done = "finished an interrupted install";
        }
        removeMarker(f.marker);
    } else {
        // Without a marker nothing was committed, so an old folder with no live one beside it is
        // the installed pack and goes back.
        if (!present(f.live) && present(f.old)) {
            ::rename(f.old.c_str(), f.live.c_str());
            done = "put the installed pack back";
        }
        if (present(f.staging)) done = done.empty() ? "dropped an unfinished install" : done;
        fs::remove_all(f.staging, ec);
    }
    fs::remove_all(f.old, ec);
    fs::remove_all(f.fetch, ec);
    return done;
}

// On false, `record` may already hold the entries read before the bad one, so callers must not use
// it.
bool readPackRecord(const std::string& path, PackRecord& record) {
    record.clear();
    std::string text, why;
    if (!readRegularFile(path, text, why)) return false;
    JsonReadOptions options;
    options.stackLimit = 16;
    Json::Value root;
    std::string errors;
    if (readJson(text, root, errors, options) != JsonRead::Ok || !root.isObject()) return false;
    for (const std::string& id : root.getMemberNames()) {
        const Json::Value& names = root[id];
        if (!names.isArray()) return false;
        std::vector<std::string>& list = record[id];
        for (const Json::Value& name : names) {
            // The names are later joined to folder paths, so one unsafe name rejects the whole
            // record.
            if (!name.isString() || !isSafeRelativePath(name.asString())) return false;
            list.push_back(name.asString());
        }
    }
    return true;
}

std::string packRecordText(const PackRecord& record) {
    Json::Value root(Json::objectValue);
    for (const auto& [id, names] : record) {
        // The array is set before the loop so that an asset without files is still written, as [].
        Json::Value& list = root[id] = Json::Value(Json::arrayValue);
        for (const std::string& name : names) list.append(name);
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, root) + "\n";
}

bool linkFiles(const std::string& from, const std::string& to, const std::vector<std::string>& names) {
    std::error_code ec;
    for (const std::string& name : names) {
        const fs::path target = fs::path(to) / name;
        // A trailing '/' marks a folder, which is created, not linked. Names must not be empty,
        // since back() needs a character.
        if (name.back() == '/') {
            fs::create_directories(target, ec);
            if (ec) return false;
            continue;
        }
        const fs::path source = fs::path(from) / name;
        if (!fs::is_regular_file(fs::symlink_status(source, ec))) return false;
        fs::create_directories(target.parent_path(), ec);
        // A hard link shares its data with the source, so a linked file must later be replaced by
        // rename; writing into it would change the source too.
        fs::create_hard_link(source, target, ec);
        if (ec && !fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec)) return false;
    }
    return true;
}

}  // namespace engine
