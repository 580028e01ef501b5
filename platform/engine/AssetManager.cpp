/*
 * Brings an installed package up to the version of a remote manifest, on a worker thread. update()
 * reads the local manifest and start() hands a Job to run(), which compares versions, links
 * unchanged files into a staging folder, fetches the rest and commits only when nothing failed.
 * The worker reports through post() and finish(), which queue their work for the main thread;
 * updating_ and the failed_ members are changed there. What a failed update leaves in staging lets
 * downloadFailedAssets() continue with the missing assets. stop_ is the signal that cancel() and
 * the destructor send to the worker.
 */
#include "engine/AssetManager.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PackageFiles.h"
#include "engine/Scheduler.h"

namespace engine {

const std::string AssetManager::VERSION_ID = "@version";
const std::string AssetManager::MANIFEST_ID = "@manifest";
const std::string AssetManager::STORED_MANIFEST = "project.manifest";
const std::string AssetManager::STORED_FILES = "project.files";

using Code = EventAssetManager::EventCode;
namespace fs = std::filesystem;

namespace {

const char* const kCancelled = "cancelled";

// Writes a fetched body to a file while summing and counting it.
struct FileSink {
    explicit FileSink(const std::string& path, std::uint64_t maxBytes) : out(path), limit(maxBytes) {}
    // The limit is tested before writing, so the block that crosses it never reaches the file:
    // with a limit of 100, blocks of 60 and 50 bytes end at the second, with 60 written. The
    // digest covers the same bytes that go to the file.
    bool operator()(const char* data, std::size_t size) {
        bytes += size;
        if (bytes > limit) {
            failure = "more than " + std::to_string(limit) + " bytes";
            return false;
        }
        md5.add(data, size);
        if (out.write(data, size)) return true;
        failure = "cannot write the download: " + out.failure();
        return false;
    }
    PlainFileWriter out;
    Md5Stream md5;
    std::uint64_t limit, bytes = 0;
    std::string failure;  // why the sink stopped the transfer
};

// The whole-transfer deadline, checked from the downloader's progress calls (about once a second
// even while nothing arrives).
struct Deadline {
    explicit Deadline(int seconds)
        : seconds(seconds), end(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}
    // Once passed, hit stays set, so the caller can still tell after the transfer that time ran
    // out and report that instead of the downloader's error.
    bool passed() {
        if (std::chrono::steady_clock::now() > end) hit = true;
        return hit;
    }
    std::string reason() const { return "not done within " + std::to_string(seconds) + " s"; }
    int seconds;
    std::chrono::steady_clock::time_point end;
    bool hit = false;
};

std::mutex hookMutex;
PackStageHook& stageHook() {
    static PackStageHook hook;
    return hook;
}

// The hook is copied under the lock and called outside it: a hook that calls setStageHook() would
// otherwise deadlock, and a slow one would block other threads.
void reachStage(const char* name) {
    PackStageHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = stageHook();
    }
    if (hook) hook(name);
}

}  // namespace

EventListenerAssetManager* EventListenerAssetManager::create(AssetManager* manager,
                                                             std::function<void(EventAssetManager*)> callback) {
    return createAutoreleased<EventListenerAssetManager>(manager, std::move(callback));
}

// The event name is unique to each manager, so a listener hears only the one it was made for. The
// cast relies on events of that name being EventAssetManager, as those dispatched here are.
bool EventListenerAssetManager::init(AssetManager* manager, std::function<void(EventAssetManager*)> callback) {
    if (!manager || !callback) return false;
    return EventListenerCustom::init(manager->getEventName(), [callback](EventCustom* event) {
        callback(static_cast<EventAssetManager*>(event));
    });
}

AssetManager* AssetManager::create(const std::string& manifestPath, const std::string& storagePath) {
    return createAutoreleased<AssetManager>(manifestPath, storagePath);
}

bool AssetManager::init(const std::string& manifestPath, const std::string& storagePath) {
    static std::atomic<unsigned> serial{0};
    manifestPath_ = manifestPath;
    // Later code appends file names directly, so "pack" becomes "pack/"; an empty path stays
    // empty.
    storagePath_ = storagePath.empty() || storagePath.back() == '/' ? storagePath : storagePath + "/";
    // Beside the storage folder, on the same file system, so that moving into place is a rename.
    folders_ = PackFolders(storagePath_);
    // Runs before anything here reads the storage folder. A non-empty result is only logged; init
    // still succeeds.
    const std::string recovered = recoverPack(folders_);
    if (!recovered.empty()) log("AssetManager: %s in %s", recovered.c_str(), folders_.live.c_str());
    eventName_ = "AssetManager#" + std::to_string(++serial);
    downloader_ = makeHttpDownloader();
    return true;
}

void AssetManager::setStageHook(PackStageHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    stageHook() = std::move(hook);
}

// Looks only at the storage folder: the manifest that ships with the app does not count as an
// installed package.
bool AssetManager::hasInstalledPackage() const {
    AssetManifest stored;
    std::string text, why;
    return readRegularFile(storagePath_ + STORED_MANIFEST, text, why) && stored.parse(text);
}

// The worker uses this object's members, and destroying a std::thread that is still joinable ends
// the process, so the join has to come first. It waits until the worker next looks at stop_ and
// winds up.
AssetManager::~AssetManager() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

// A stored manifest that parses wins over the app's own; the result is false only when neither can
// be used.
bool AssetManager::readLocal(AssetManifest& local) const {
    const FileUtils& files = *FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(manifestPath_);
    AssetManifest app;
    const bool hasApp = !path.empty() && app.parse(files.getStringFromFile(path));
    const std::string stored = storagePath_ + STORED_MANIFEST;
    if (files.isFileExist(stored) && local.parse(files.getStringFromFile(stored))) {
        // Addresses that are not the web's (left by an older build) are never used: the app's are.
        if (!local.hasOnlyWebAddresses() && hasApp) local.takeAddressesFrom(app);
        return true;
    }
    // Also overwrites whatever a failed parse of the stored manifest left in local.
    local = app;
    return hasApp;
}

void AssetManager::update() {
    if (updating_) return;
    Job job;
    if (!readLocal(job.local)) {
        // Reported like every other step: on a later frame.
        retain();
        // The lambda holds a plain this, hence the retain before it and the release as its last
        // act. No worker is started and updating_ stays false on this path.
        Director::getInstance()->getScheduler()->performInMainThread([this] {
            EventAssetManager event(eventName_, this, Code::ERROR_NO_LOCAL_MANIFEST, "", "", 0.f, 0.f);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
            release();
        });
        return;
    }
    start(std::move(job));
}

void AssetManager::downloadFailedAssets() {
    if (updating_ || failed_.empty()) return;
    // The assets already fetched wait in the staging folder; without it the update starts over.
    std::error_code ec;
    // Staging can be gone, for one after a failed commit, which deletes it. Clearing failed_ first
    // leaves no old retry list behind when update() starts over.
    if (!fs::is_directory(folders_.staging, ec)) {
        failed_.clear();
        update();
        return;
    }
    Job job;
    readLocal(job.local);
    // A retry skips the version check and works from the manifest of the failed update, so that
    // files staged then and files fetched now belong to the same version.
    job.retry = true;
    job.remote = failedRemote_;
    job.remoteText = failedRemoteText_;
    job.staged = failedStaged_;
    for (const std::string& id : failed_) {
        auto it = failedRemote_.getAssets().find(id);
        if (it != failedRemote_.getAssets().end()) job.only[id] = it->second;
    }
    start(std::move(job));
}

// Only raises the flag: updating_ stays true until the worker's last event is delivered. Assets
// staged before the cancel are kept for downloadFailedAssets(). Once run() has gone on to
// commit(), a cancel no longer stops the update.
void AssetManager::cancel() {
    if (updating_) stop_ = true;
}

void AssetManager::start(Job job) {
    // A worker that has finished is still joinable, and assigning a new thread over it would end
    // the process.
    if (worker_.joinable()) worker_.join();
    // The worker reads its own copy of the limits for the whole update.
    job.limits = limits_;
    updating_ = true;
    stop_ = false;
    // Held until the last event of the update has been delivered.
    retain();
    worker_ = std::thread([this, job = std::move(job)]() mutable { run(std::move(job)); });
}

// Called on the worker. The values are captured by copy and the event is built on the main thread,
// where listeners run. The reference taken in start() keeps this alive, which counts on the call
// queued by finish() running after these.
void AssetManager::post(Code code, const std::string& assetId, const std::string& message, float percent,
                        float percentByFile) {
    Director::getInstance()->getScheduler()->performInMainThread(
        [this, code, assetId, message, percent, percentByFile] {
            EventAssetManager event(eventName_, this, code, assetId, message, percent, percentByFile);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        });
}

void AssetManager::finish(Outcome outcome, LastEvent last) {
    // Shared, because the scheduled call may be copied and the outcome carries whole maps and the
    // manifest text.
    auto shared = std::make_shared<Outcome>(std::move(outcome));
    Director::getInstance()->getScheduler()->performInMainThread([this, shared, last] {
        // Settled before the last event goes out, so that its listener may start the next update.
        updating_ = false;
        failed_ = shared->failed;
        failedRemote_ = shared->remote;
        failedRemoteText_ = shared->remoteText;
        failedStaged_ = shared->staged;
        EventAssetManager event(eventName_, this, last.code, last.assetId, last.message, 0.f, 0.f);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        release();
    });
}

// Returns true only when remote holds a manifest to install; otherwise last says how the update
// ended. The small version file is tried first, since a match there saves fetching the manifest.
bool AssetManager::checkVersions(const Job& job, AssetManifest& remote, std::string& remoteText, LastEvent& last) {
    const AssetManifest& local = job.local;
    // One event per whole percent of the file.
    auto progressOf = [this](const std::string& id, Deadline& deadline) {
        // Starting at -1 lets 0 percent be reported too. Fractions 0.425 and 0.428 both give 42
        // and so one event. The deadline is held by reference and must outlive the fetch.
        return [this, id, &deadline, last = -1](double f) mutable {
            if (int(f * 100.0) != last) {
                last = int(f * 100.0);
                post(Code::UPDATE_PROGRESSION, id, "", 0.f, float(f * 100.0));
            }
            return !stop_ && !deadline.passed();
        };
    };
    Deadline versionDeadline(job.limits.manifestSeconds);
    bool announced = false;
    const std::uint64_t limit = job.limits.manifestBytes;
    std::string body, error;
    if (!local.getVersionUrl().empty() &&
        downloader_->fetchText(local.getVersionUrl(), body, limit, error, progressOf(VERSION_ID, versionDeadline))) {
        AssetManifest version;
        if (version.parse(body)) {
            // Versions are only compared for equality, so an offered 1.1 replaces an installed
            // 1.2.
            if (version.getVersion() == local.getVersion()) {
                last = {Code::ALREADY_UP_TO_DATE, "", "version " + local.getVersion()};
                return false;
            }
            post(Code::NEW_VERSION_FOUND, "", "version " + version.getVersion());
            announced = true;
        }
    }
    // A version file that cannot be had is no reason to stop: the manifest decides.
    if (stop_) {
        last = {Code::UPDATE_FAILED, "", kCancelled};
        return false;
    }
    if (local.getManifestUrl().empty()) {
        last = {Code::ERROR_DOWNLOAD_MANIFEST, MANIFEST_ID, "no remote manifest address"};
        return false;
    }
    // Started only now: a slow version file must not use up the manifest's time.
    Deadline manifestDeadline(job.limits.manifestSeconds);
    if (!downloader_->fetchText(local.getManifestUrl(), remoteText, limit, error,
                                progressOf(MANIFEST_ID, manifestDeadline))) {
        // Running out of time replaces the downloader's message, and a cancel takes precedence
        // over both.
        if (manifestDeadline.hit) error = manifestDeadline.reason();
        last = stop_ ? LastEvent{Code::UPDATE_FAILED, "", kCancelled}
                     : LastEvent{Code::ERROR_DOWNLOAD_MANIFEST, MANIFEST_ID, error};
        return false;
    }
    if (!remote.parse(remoteText)) {
        last = {Code::ERROR_PARSE_MANIFEST, MANIFEST_ID, "not a manifest"};
        return false;
    }
    // Stored, such addresses would be what every later update is fetched from.
    if (!remote.hasOnlyWebAddresses()) {
        last = {Code::ERROR_PARSE_MANIFEST, MANIFEST_ID, "an address that is not http or https"};
        return false;
    }
    // Needed even after the version file was read: that file may have been missing or unreadable,
    // or may name a version the manifest does not have yet.
    if (remote.getVersion() == local.getVersion()) {
        last = {Code::ALREADY_UP_TO_DATE, "", "version " + local.getVersion()};
        return false;
    }
    if (!announced) post(Code::NEW_VERSION_FOUND, "", "version " + remote.getVersion());
    return true;
}

// Fetches one asset into a scratch folder and moves it to staging only after the digest matched
// and any unpacking succeeded. On success, files lists what the asset consists of, for the pack
// record; on failure, code and error say which step went wrong.
bool AssetManager::stageAsset(const Job& job, const std::string& url, const ManifestAsset& asset,
                              const Downloader::Progress& progress, Code& code, std::string& error,
                              std::vector<std::string>& files) {
    code = Code::ERROR_UPDATING;
    if (!isSafeRelativePath(asset.path)) {
        error = "unsafe path";
        return false;
    }
    // commit() writes these two files into the same staging folder, so an asset of that name would
    // collide with them. The unpacker gets the same list for the entries of a zip.
    const std::vector<std::string> reserved{STORED_MANIFEST, STORED_FILES};
    if (startsWithReservedName(asset.path, reserved)) {
        error = "path taken by the stored manifest";
        return false;
    }
    if (asset.md5.empty()) {
        error = "no md5";
        return false;
    }
    std::error_code ec;
    const std::string fetchFolder = folders_.fetch + "/";
    // Leftovers of an earlier fetch would otherwise be moved into staging along with this asset.
    fs::remove_all(fetchFolder, ec);
    const std::string unpacked = fetchFolder + "files/";
    // A plain asset "img/a.png" is written straight to files/img/a.png in the fetch folder, while
    // a zip lands beside files/ and is unpacked into it. Either way the final move takes the one
    // tree.
    const std::string fetched = asset.compressed ? fetchFolder + "pack.zip" : unpacked + asset.path;
    fs::create_directories(fs::path(fetched).parent_path(), ec);
    FileSink sink(fetched, job.limits.downloadBytes);
    if (!sink.out.isOpen()) {
        error = "cannot write " + asset.path + ": " + sink.out.failure();
        return false;
    }
    // Passed by reference, because the digest and the failure text are read from this very sink
    // afterwards.
    if (!downloader_->fetch(url, std::ref(sink), error, progress)) {
        if (!sink.failure.empty()) error = sink.failure;
        return false;
    }
    if (!sink.out.close()) {
        error = "cannot write the download: " + sink.out.failure();
        return false;
    }
    // Computed over the bytes as downloaded, so for a compressed asset the manifest must give the
    // digest of the zip, not of its contents.
    if (sink.md5.hex() != asset.md5) {
        error = "md5 mismatch";
        return false;
    }
    files.clear();
    if (asset.compressed) {
        code = Code::ERROR_DECOMPRESS;
        UnpackRules rules{job.limits.entryBytes, job.limits.unpackedBytes, reserved,
                          [this](std::size_t done, std::size_t count) {
                              // Reports the stage once, half way: with 5 entries at done == 2. A
                              // pack with a single entry does not report it.
                              if (done == count / 2 && count > 1) reachStage("unpacking");
                              return !stop_;
                          }};
        if (!unpackZip(fetched, unpacked, rules, error, &files)) {
            if (stop_) error = kCancelled;
            return false;
        }
        fs::remove(fetched, ec);
    } else {
        files.push_back(asset.path);
    }
    code = Code::ERROR_UPDATING;
    if (stop_) {
        error = kCancelled;
        return false;
    }
    fs::create_directories(folders_.staging, ec);
    return moveTreeInto(unpacked, folders_.staging + "/", error);
}

// Rebuilds staging from nothing and fills it with the installed files of assets that did not
// change. Those are noted in staged; the rest are returned for fetching.
std::map<std::string, ManifestAsset> AssetManager::stageUnchanged(const Job& job, const AssetManifest& remote,
                                                                  PackRecord& staged) {
    std::error_code ec;
    fs::remove_all(folders_.staging, ec);
    fs::create_directories(folders_.staging, ec);
    const auto changed = job.local.changedIn(remote);
    PackRecord installed;
    // With nothing in the record, no asset can be matched to its files and all of them are
    // fetched.
    readPackRecord(storagePath_ + STORED_FILES, installed);
    std::map<std::string, ManifestAsset> toFetch;
    for (const auto& [id, asset] : remote.getAssets()) {
        auto record = installed.find(id);
        // An asset the installed package does not account for file by file is fetched again.
        if (changed.count(id) || record == installed.end() ||
            !linkFiles(storagePath_, folders_.staging + "/", record->second)) {
            toFetch[id] = asset;
            continue;
        }
        staged[id] = record->second;
    }
    return toFetch;
}

// One failed asset does not end the loop: the others are still staged, so a retry has less to do.
// Each id ends up either in outcome.staged or in outcome.failed.
void AssetManager::fetchAssets(const Job& job, const AssetManifest& remote,
                               const std::map<std::string, ManifestAsset>& assets, Outcome& outcome) {
    const float total = float(assets.size());
    int done = 0;
    for (const auto& [id, asset] : assets) {
        // Left for a retry, without an event of its own.
        if (stop_) {
            outcome.failed.push_back(id);
            continue;
        }
        int lastPercent = -1;
        bool reported = false;
        Deadline deadline(job.limits.downloadSeconds);
        auto progress = [&](double f) {
            // With 4 assets, one done and the second half fetched, this is (1 + 0.5) / 4 * 100 =
            // 37.5, posted when the whole number changes to 37. An empty map never gets here, so
            // total is not zero.
            const float overall = (float(done) + float(f)) / total * 100.f;
            if (int(overall) != lastPercent) {
                lastPercent = int(overall);
                post(Code::UPDATE_PROGRESSION, id, "", overall, float(f * 100.0));
            }
            if (f > 0.0 && !reported) {
                reported = true;
                reachStage("downloading");
            }
            return !stop_ && !deadline.passed();
        };
        Code code;
        std::string error;
        std::vector<std::string> files;
        const bool staged =
            stageAsset(job, remote.getPackageUrl() + asset.path, asset, progress, code, error, files);
        if (deadline.hit) error = deadline.reason();
        std::error_code ec;
        fs::remove_all(folders_.fetch, ec);
        // Failed assets count as well, so the overall percentage keeps moving past them.
        ++done;
        if (staged) {
            outcome.staged[id] = files;
            post(Code::ASSET_UPDATED, id);
            continue;
        }
        // After a cancel the interrupted asset gets no error event, but it still goes on the list
        // for a retry.
        if (!stop_) {
            post(code, id, error);
            if (outcome.firstError.empty()) outcome.firstError = error;
        }
        outcome.failed.push_back(id);
    }
}

// The file record and the manifest go into staging before the swap, so the new package arrives
// together with the manifest that describes it. The record is what stageUnchanged() reads at the
// next update.
bool AssetManager::commit(const std::string& remoteText, const PackRecord& staged, std::string& error) {
    const std::string staging = folders_.staging + "/";
    std::error_code ec;
    fs::create_directories(staging, ec);
    if (!writePackageFile(staging, STORED_FILES, packRecordText(staged), error) ||
        !writePackageFile(staging, STORED_MANIFEST, remoteText, error)) {
        error = "cannot store the manifest: " + error;
        return false;
    }
    reachStage("staged");
    if (!commitPack(folders_, reachStage, error)) return false;
    reachStage("installed");
    return true;
}

// The worker's whole job; each path ends in one finish(), which clears updating_ and drops the
// reference taken in start().
void AssetManager::run(Job job) {
    Outcome outcome;
    AssetManifest remote = job.remote;
    std::string remoteText = job.remoteText;
    LastEvent last;
    if (!job.retry && !checkVersions(job, remote, remoteText, last)) {
        finish(std::move(outcome), last);
        return;
    }
    // Set before the next step, which adds the linked assets to it. On a retry it already names
    // what the earlier attempt staged, and commit() needs the complete record.
    outcome.staged = job.staged;
    const auto assets = job.retry ? job.only : stageUnchanged(job, remote, outcome.staged);
    fetchAssets(job, remote, assets, outcome);
    std::string error;
    // Tested before the failed list, because a cancel also leaves ids there and would otherwise be
    // reported as failed assets.
    if (stop_) {
        last = {Code::UPDATE_FAILED, "", kCancelled};
    } else if (!outcome.failed.empty()) {
        last = {Code::UPDATE_FAILED, "",
                std::to_string(outcome.failed.size()) + " of " + std::to_string(assets.size()) + " assets failed" +
                    (outcome.firstError.empty() ? "" : ": " + outcome.firstError)};
    } else if (!commit(remoteText, outcome.staged, error)) {
        // The installed package stays as it was; the next update starts over.
        last = {Code::UPDATE_FAILED, "", error};
        outcome.staged.clear();
        // Every asset is listed as failed while staging is deleted, so downloadFailedAssets() has
        // something to act on, finds no folder and turns into a full update().
        for (const auto& [id, asset] : remote.getAssets()) outcome.failed.push_back(id);
        std::error_code ec;
        fs::remove_all(folders_.staging, ec);
    } else {
        last = {Code::UPDATE_FINISHED, "", "version " + remote.getVersion()};
    }
    // The manifest is kept only for an update that can be retried; after success finish() stores
    // empty values.
    if (last.code == Code::UPDATE_FAILED) {
        outcome.remote = remote;
        outcome.remoteText = remoteText;
    }
    finish(std::move(outcome), last);
}

}  // namespace engine
