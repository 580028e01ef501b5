/*
 * Runs each update as a job on a worker thread and hands its results to the main thread through
 * the scheduler. A public call fills a Job and start() launches run(), which compares versions,
 * installs the changed assets one by one and stores the new manifest last. The worker changes
 * neither updating_ nor the failed_ fields itself: finish() posts a call that settles them and
 * then sends the closing event. The atomic stop_ carries a cancel the other way, to the worker.
 */
#include "engine/AssetManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/PackageFiles.h"
#include "engine/Scheduler.h"

namespace engine {

const std::string AssetManager::VERSION_ID = "@version";
const std::string AssetManager::MANIFEST_ID = "@manifest";
const std::string AssetManager::STORED_MANIFEST = "project.manifest";

using Code = EventAssetManager::EventCode;
namespace fs = std::filesystem;

namespace {

const char* const kCancelled = "cancelled";

// Writes a fetched body to a file while summing and counting it.
struct FileSink {
    explicit FileSink(const std::string& path, std::uint64_t maxBytes)
        : out(path, std::ios::binary | std::ios::trunc), limit(maxBytes) {}
    // Counts before writing, so the chunk that crosses the limit is neither summed nor written.
    // With a limit of 100, chunks of 60 and 50 bytes reach 110 on the second call, which sets
    // tooLarge and returns false; a total of exactly 100 is accepted.
    bool operator()(const char* data, std::size_t size) {
        bytes += size;
        if (bytes > limit) return !(tooLarge = true);
        md5.add(data, size);
        return bool(out.write(data, std::streamsize(size)));
    }
    std::ofstream out;
    Md5Stream md5;
    std::uint64_t limit, bytes = 0;
    bool tooLarge = false;
};

}  // namespace

EventListenerAssetManager* EventListenerAssetManager::create(AssetManager* manager,
                                                             std::function<void(EventAssetManager*)> callback) {
    return createAutoreleased<EventListenerAssetManager>(manager, std::move(callback));
}

bool EventListenerAssetManager::init(AssetManager* manager, std::function<void(EventAssetManager*)> callback) {
    if (!manager || !callback) return false;
    return EventListenerCustom::init(manager->getEventName(), [callback](EventCustom* event) {
        // The cast is unchecked. It holds because the events dispatched here under a manager's
        // name are EventAssetManager objects; another kind of event sent under that name would
        // break it.
        callback(static_cast<EventAssetManager*>(event));
    });
}

AssetManager* AssetManager::create(const std::string& manifestPath, const std::string& storagePath) {
    return createAutoreleased<AssetManager>(manifestPath, storagePath);
}

bool AssetManager::init(const std::string& manifestPath, const std::string& storagePath) {
    static std::atomic<unsigned> serial{0};
    manifestPath_ = manifestPath;
    // File names are appended directly later on, so a missing slash is added: "data/pack" becomes
    // "data/pack/", with "data/pack.staging/" as its staging folder. An empty path stays empty,
    // which makes the names relative to the working directory.
    storagePath_ = storagePath.empty() || storagePath.back() == '/' ? storagePath : storagePath + "/";
    // Beside the storage folder, on the same file system, so that moving into place is a rename.
    stagingPath_ = storagePath_.empty() ? std::string(".staging/")
                                        : storagePath_.substr(0, storagePath_.size() - 1) + ".staging/";
    // Listeners subscribe by name, so the serial number keeps the events of two managers apart.
    eventName_ = "AssetManager#" + std::to_string(++serial);
    downloader_ = makeHttpDownloader();
    return true;
}

// Destroying a joinable std::thread ends the program, so the worker is joined, with stop_ raised
// first to shorten the wait. The join matters even after a finished update: the call posted by
// finish() can drop the last reference while the worker is still returning from run().
AssetManager::~AssetManager() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

// A stored manifest wins over the app's own, and one that is absent or does not parse falls
// through to manifestPath_. False means that neither could be read.
bool AssetManager::readLocal(AssetManifest& local) const {
    const FileUtils& files = *FileUtils::getInstance();
    const std::string stored = storagePath_ + STORED_MANIFEST;
    if (files.isFileExist(stored) && local.parse(files.getStringFromFile(stored))) return true;
    const std::string path = files.fullPathForFilename(manifestPath_);
    return !path.empty() && local.parse(files.getStringFromFile(path));
}

void AssetManager::update() {
    if (updating_) return;
    Job job;
    if (!readLocal(job.local)) {
        // Reported like every other step: on a later frame.
        retain();
        // The lambda holds a bare this, which the reference taken above keeps valid. The release
        // comes last because it may destroy the manager.
        Director::getInstance()->getScheduler()->performInMainThread([this] {
            EventAssetManager event(eventName_, this, Code::ERROR_NO_LOCAL_MANIFEST, "", "", 0.f, 0.f);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
            release();
        });
        return;
    }
    start(std::move(job));
}

// Reuses the manifest of the failed update instead of checking versions again, so ids, sums and
// addresses still belong together. With no failed asset recorded, as after a failed version check,
// it does nothing.
void AssetManager::downloadFailedAssets() {
    if (updating_ || failed_.empty()) return;
    Job job;
    // The result can be ignored: a retry takes its assets from job.only and does not compare
    // against the local manifest.
    readLocal(job.local);
    job.retry = true;
    job.remote = failedRemote_;
    job.remoteText = failedRemoteText_;
    for (const std::string& id : failed_) {
        auto it = failedRemote_.getAssets().find(id);
        if (it != failedRemote_.getAssets().end()) job.only[id] = it->second;
    }
    start(std::move(job));
}

void AssetManager::cancel() {
    // Only raises the flag; isUpdating() stays true until the closing event is about to go out.
    if (updating_) stop_ = true;
}

void AssetManager::start(Job job) {
    // The last worker has posted its final call by now, but its thread may still be joinable, and
    // assigning over a joinable std::thread ends the program.
    if (worker_.joinable()) worker_.join();
    // Copied into the job, so setLimits() during an update affects the next one only.
    job.limits = limits_;
    updating_ = true;
    // Cleared before the thread exists, or an earlier cancel would stop this update too.
    stop_ = false;
    // Held until the last event of the update has been delivered.
    retain();
    worker_ = std::thread([this, job = std::move(job)]() mutable { run(std::move(job)); });
}

// Takes no reference of its own: the one from start() lasts until the call posted by finish() has
// run. This relies on the scheduler running posted calls in the order they were posted.
void AssetManager::post(Code code, const std::string& assetId, const std::string& message, float percent,
                        float percentByFile) {
    Director::getInstance()->getScheduler()->performInMainThread(
        [this, code, assetId, message, percent, percentByFile] {
            EventAssetManager event(eventName_, this, code, assetId, message, percent, percentByFile);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        });
}

void AssetManager::finish(Outcome outcome, LastEvent last) {
    // Shared, so that copying the callback does not copy the whole manifest.
    auto shared = std::make_shared<Outcome>(std::move(outcome));
    Director::getInstance()->getScheduler()->performInMainThread([this, shared, last] {
        // Settled before the last event goes out, so that its listener may start the next update.
        updating_ = false;
        // An outcome without failures also clears what an earlier update left for a retry.
        failed_ = shared->failed;
        failedRemote_ = shared->remote;
        failedRemoteText_ = shared->remoteText;
        EventAssetManager event(eventName_, this, last.code, last.assetId, last.message, 0.f, 0.f);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        release();
    });
}

// True means that remote is filled and its assets should be compared; false means that last
// already holds the closing event. Versions are compared for equality, not order, so a local "2.0"
// facing a remote "1.9" also leads to an update.
bool AssetManager::checkVersions(const Job& job, AssetManifest& remote, std::string& remoteText, LastEvent& last) {
    const AssetManifest& local = job.local;
    // One event per whole percent of the file.
    auto progressOf = [this](const std::string& id) {
        // Starting at -1 lets 0 percent be reported too. Fractions 0.424 and 0.429 both give 42
        // and post once. The return value turns false once stop_ is set, which is how a cancel
        // reaches a running transfer.
        return [this, id, last = -1](double f) mutable {
            if (int(f * 100.0) != last) {
                last = int(f * 100.0);
                post(Code::UPDATE_PROGRESSION, id, "", 0.f, float(f * 100.0));
            }
            return !stop_;
        };
    };
    bool announced = false;
    const std::uint64_t limit = job.limits.manifestBytes;
    std::string body, error;
    if (!local.getVersionUrl().empty() &&
        downloader_->fetchText(local.getVersionUrl(), body, limit, error, progressOf(VERSION_ID))) {
        AssetManifest version;
        if (version.parse(body)) {
            if (version.getVersion() == local.getVersion()) {
                last = {Code::ALREADY_UP_TO_DATE, "", "version " + local.getVersion()};
                return false;
            }
            post(Code::NEW_VERSION_FOUND, "", "version " + version.getVersion());
            // Keeps the manifest step below from announcing a new version twice.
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
    if (!downloader_->fetchText(local.getManifestUrl(), remoteText, limit, error, progressOf(MANIFEST_ID))) {
        // A cancelled transfer also comes back as a failed fetch, so stop_ tells the two apart.
        last = stop_ ? LastEvent{Code::UPDATE_FAILED, "", kCancelled}
                     : LastEvent{Code::ERROR_DOWNLOAD_MANIFEST, MANIFEST_ID, error};
        return false;
    }
    if (!remote.parse(remoteText)) {
        last = {Code::ERROR_PARSE_MANIFEST, MANIFEST_ID, "not a manifest"};
        return false;
    }
    // Needed although the version file was compared above: that file may have been unavailable, or
    // may name a newer version than the manifest does.
    if (remote.getVersion() == local.getVersion()) {
        last = {Code::ALREADY_UP_TO_DATE, "", "version " + local.getVersion()};
        return false;
    }
    if (!announced) post(Code::NEW_VERSION_FOUND, "", "version " + remote.getVersion());
    return true;
}

bool AssetManager::installAsset(const Job& job, const std::string& url, const ManifestAsset& asset,
                                const Downloader::Progress& progress, Code& code, std::string& error) {
    // The code names the phase a failure belongs to: it switches to ERROR_DECOMPRESS for the
    // unpacking and back for the move.
    code = Code::ERROR_UPDATING;
    // The path comes from the manifest and is joined to the staging folder below, so it is checked
    // before any file is touched.
    if (!isSafeRelativePath(asset.path)) {
        error = "unsafe path";
        return false;
    }
    // readLocal() takes the file of this name for the installed version's manifest, so an asset
    // may not occupy it.
    if (asset.path == STORED_MANIFEST) {
        error = "path taken by the stored manifest";
        return false;
    }
    if (asset.md5.empty()) {
        error = "no md5";
        return false;
    }
    std::error_code ec;
    // Leftovers of an interrupted run would otherwise be moved into storage along with this asset.
    fs::remove_all(stagingPath_, ec);
    const std::string files = stagingPath_ + "files/";
    // Everything under files/ gets moved, so a zip is fetched beside it, while a plain "img/a.png"
    // goes straight to "files/img/a.png".
    const std::string fetched = asset.compressed ? stagingPath_ + "pack.zip" : files + asset.path;
    fs::create_directories(fs::path(fetched).parent_path(), ec);
    FileSink sink(fetched, job.limits.downloadBytes);
    if (!sink.out) {
        error = "cannot write " + asset.path;
        return false;
    }
    // Passed by reference because the sum and tooLarge are read from this very object afterwards.
    if (!downloader_->fetch(url, std::ref(sink), error, progress)) {
        if (sink.tooLarge) error = "more than " + std::to_string(job.limits.downloadBytes) + " bytes";
        return false;
    }
    // Closing flushes the buffered bytes and can fail, for example on a full disk. The md5 check
    // would not notice, since it sums the bytes as received, not as stored.
    sink.out.close();
    if (!sink.out) {
        error = "cannot write " + asset.path;
        return false;
    }
    if (sink.md5.hex() != asset.md5) {
        error = "md5 mismatch";
        return false;
    }
    if (asset.compressed) {
        code = Code::ERROR_DECOMPRESS;
        UnpackRules rules{job.limits.entryBytes, job.limits.unpackedBytes, STORED_MANIFEST};
        if (!unpackZip(fetched, files, rules, error)) return false;
        fs::remove(fetched, ec);
    }
    code = Code::ERROR_UPDATING;
    // The move is not given the flag, so a cancel that arrives after this point no longer holds
    // the asset back.
    if (stop_) {
        error = kCancelled;
        return false;
    }
    return moveTreeInto(files, storagePath_, error);
}

void AssetManager::fetchAssets(const Job& job, const AssetManifest& remote,
                               const std::map<std::string, ManifestAsset>& assets, std::vector<std::string>& failed) {
    const float total = float(assets.size());
    int done = 0;
    for (const auto& [id, asset] : assets) {
        // Left for a retry, without an event of its own.
        if (stop_) {
            failed.push_back(id);
            continue;
        }
        int lastPercent = -1;
        auto progress = [&](double f) {
            // With one of four assets done and the next half fetched, this is (1 + 0.5) / 4 * 100
            // = 37.5. An event goes out only when the whole number changes, so in a long list a
            // single asset may post very few. An empty list never reaches this division.
            const float overall = (float(done) + float(f)) / total * 100.f;
            if (int(overall) != lastPercent) {
                lastPercent = int(overall);
                post(Code::UPDATE_PROGRESSION, id, "", overall, float(f * 100.0));
            }
            return !stop_;
        };
        Code code;
        std::string error;
        // The two parts are joined as they stand, so the package address has to end with its own
        // slash.
        const bool installed = installAsset(job, remote.getPackageUrl() + asset.path, asset, progress, code, error);
        std::error_code ec;
        fs::remove_all(stagingPath_, ec);
        // Failed assets count as well, so the overall percentage keeps moving.
        ++done;
        if (installed) {
            post(Code::ASSET_UPDATED, id);
            continue;
        }
        // After a cancel the closing event speaks for all the assets left over.
        if (!stop_) post(code, id, error);
        failed.push_back(id);
    }
}

void AssetManager::run(Job job) {
    Outcome outcome;
    // A retry brings these filled in; otherwise checkVersions() fills them.
    AssetManifest remote = job.remote;
    std::string remoteText = job.remoteText;
    LastEvent last;
    if (!job.retry && !checkVersions(job, remote, remoteText, last)) {
        finish(std::move(outcome), last);
        return;
    }
    const auto assets = job.retry ? job.only : job.local.changedIn(remote);
    fetchAssets(job, remote, assets, outcome.failed);
    std::string error;
    // Tested before the failure count, because a cancel also leaves assets in the failed list.
    if (stop_) {
        last = {Code::UPDATE_FAILED, "", kCancelled};
    } else if (!outcome.failed.empty()) {
        last = {Code::UPDATE_FAILED, "",
                std::to_string(outcome.failed.size()) + " of " + std::to_string(assets.size()) + " assets failed"};
    } else if (!writePackageFile(storagePath_, STORED_MANIFEST, remoteText, error)) {
        // Without it the next start would take the old version for installed.
        last = {Code::UPDATE_FAILED, "", "cannot store the manifest: " + error};
    } else {
        last = {Code::UPDATE_FINISHED, "", "version " + remote.getVersion()};
    }
    if (last.code == Code::UPDATE_FAILED) {
        // Kept for downloadFailedAssets(), which works from this manifest rather than fetching a
        // new one.
        outcome.remote = remote;
        outcome.remoteText = remoteText;
    }
    finish(std::move(outcome), last);
}

}  // namespace engine
