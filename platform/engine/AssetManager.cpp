#include "engine/AssetManager.h"

#include <cmath>
#include <filesystem>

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

EventListenerAssetManager* EventListenerAssetManager::create(AssetManager* manager,
                                                             std::function<void(EventAssetManager*)> callback) {
    return createAutoreleased<EventListenerAssetManager>(manager, std::move(callback));
}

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
    storagePath_ = storagePath.empty() || storagePath.back() == '/' ? storagePath : storagePath + "/";
    eventName_ = "AssetManager#" + std::to_string(++serial);
    downloader_ = makeHttpDownloader();
    return true;
}

AssetManager::~AssetManager() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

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
    Job job;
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

void AssetManager::start(Job job) {
    if (worker_.joinable()) worker_.join();
    updating_ = true;
    stop_ = false;
    // Held until the last event of the update has been delivered.
    retain();
    worker_ = std::thread([this, job = std::move(job)]() mutable { run(std::move(job)); });
}

void AssetManager::post(Code code, const std::string& assetId, const std::string& message, float percent,
                        float percentByFile) {
    Director::getInstance()->getScheduler()->performInMainThread(
        [this, code, assetId, message, percent, percentByFile] {
            EventAssetManager event(eventName_, this, code, assetId, message, percent, percentByFile);
            Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        });
}

void AssetManager::finish(Outcome outcome, LastEvent last) {
    auto shared = std::make_shared<Outcome>(std::move(outcome));
    Director::getInstance()->getScheduler()->performInMainThread([this, shared, last] {
        // Settled before the last event goes out, so that its listener may start the next update.
        updating_ = false;
        failed_ = shared->failed;
        failedRemote_ = shared->remote;
        failedRemoteText_ = shared->remoteText;
        EventAssetManager event(eventName_, this, last.code, last.assetId, last.message, 0.f, 0.f);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        release();
    });
}

bool AssetManager::checkVersions(const Job& job, AssetManifest& remote, std::string& remoteText, LastEvent& last) {
    const AssetManifest& local = job.local;
    // One event per whole percent of the file.
    auto progressOf = [this](const std::string& id) {
        return [this, id, last = -1](double f) mutable {
            if (int(f * 100.0) == last) return;
            last = int(f * 100.0);
            post(Code::UPDATE_PROGRESSION, id, "", 0.f, float(f * 100.0));
        };
    };
    bool announced = false;
    std::string body, error;
    if (!local.getVersionUrl().empty() && downloader_->fetch(local.getVersionUrl(), body, error, progressOf(VERSION_ID))) {
        AssetManifest version;
        if (version.parse(body)) {
            if (version.getVersion() == local.getVersion()) {
                last = {Code::ALREADY_UP_TO_DATE, "", "version " + local.getVersion()};
                return false;
            }
            post(Code::NEW_VERSION_FOUND, "", "version " + version.getVersion());
            announced = true;
        }
    }
    // A version file that cannot be had is no reason to stop: the manifest decides.
    if (local.getManifestUrl().empty()) {
        last = {Code::ERROR_DOWNLOAD_MANIFEST, MANIFEST_ID, "no remote manifest address"};
        return false;
    }
    if (!downloader_->fetch(local.getManifestUrl(), remoteText, error, progressOf(MANIFEST_ID))) {
        last = {Code::ERROR_DOWNLOAD_MANIFEST, MANIFEST_ID, error};
        return false;
    }
    if (!remote.parse(remoteText)) {
        last = {Code::ERROR_PARSE_MANIFEST, MANIFEST_ID, "not a manifest"};
        return false;
    }
    if (remote.getVersion() == local.getVersion()) {
        last = {Code::ALREADY_UP_TO_DATE, "", "version " + local.getVersion()};
        return false;
    }
    if (!announced) post(Code::NEW_VERSION_FOUND, "", "version " + remote.getVersion());
    return true;
}

void AssetManager::fetchAssets(const AssetManifest& remote, const std::map<std::string, ManifestAsset>& assets,
                               std::vector<std::string>& failed) {
    const float total = float(assets.size());
    int done = 0;
    for (const auto& [id, asset] : assets) {
        if (stop_) return;
        const std::string assetId = id;
        auto fail = [&](Code code, const std::string& why) {
            post(code, assetId, why);
            failed.push_back(assetId);
            ++done;
        };
        if (!isSafeRelativePath(asset.path)) {
            fail(Code::ERROR_UPDATING, "unsafe path");
            continue;
        }
        int lastPercent = -1;
        auto progress = [&](double f) {
            const float overall = (float(done) + float(f)) / total * 100.f;
            if (int(overall) == lastPercent) return;
            lastPercent = int(overall);
            post(Code::UPDATE_PROGRESSION, assetId, "", overall, float(f * 100.0));
        };
        std::string body, error;
        if (!downloader_->fetch(remote.getPackageUrl() + asset.path, body, error, progress)) {
            fail(Code::ERROR_UPDATING, error);
            continue;
        }
        if (!asset.md5.empty() && md5Hex(body) != asset.md5) {
            fail(Code::ERROR_UPDATING, "md5 mismatch");
            continue;
        }
        if (!writePackageFile(storagePath_, asset.path, body, error)) {
            fail(Code::ERROR_UPDATING, error);
            continue;
        }
        if (asset.compressed) {
            const std::string zipPath = storagePath_ + asset.path;
            const bool unpacked = unpackZip(zipPath, storagePath_, error);
            std::error_code ignored;
            std::filesystem::remove(zipPath, ignored);
            if (!unpacked) {
                fail(Code::ERROR_DECOMPRESS, error);
                continue;
            }
        }
        ++done;
        post(Code::ASSET_UPDATED, assetId);
    }
}

void AssetManager::run(Job job) {
    Outcome outcome;
    AssetManifest remote = job.remote;
    std::string remoteText = job.remoteText;
    LastEvent last;
    if (!job.retry && !checkVersions(job, remote, remoteText, last)) {
        finish(std::move(outcome), last);
        return;
    }
    const auto assets = job.retry ? job.only : job.local.changedIn(remote);
    fetchAssets(remote, assets, outcome.failed);
    if (outcome.failed.empty() && !stop_) {
        std::string error;
        writePackageFile(storagePath_, STORED_MANIFEST, remoteText, error);
        last = {Code::UPDATE_FINISHED, "", "version " + remote.getVersion()};
    } else {
        last = {Code::UPDATE_FAILED, "",
                std::to_string(outcome.failed.size()) + " of " + std::to_string(assets.size()) + " assets failed"};
        outcome.remote = remote;
        outcome.remoteText = remoteText;
    }
    finish(std::move(outcome), last);
}

}  // namespace engine
