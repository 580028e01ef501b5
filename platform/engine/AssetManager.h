#pragma once
// Keeps a versioned package in a storage folder up to date. The local
// manifest (the one the last update stored in the folder, else the app's
// own) names the remote version file and manifest; a newer version's
// changed assets are fetched, checked by md5, written into the folder and,
// when they are zip files, unpacked there. The network and file work runs
// on a worker thread; every step is reported on the main thread as an
// EventAssetManager through the event dispatcher.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetManifest.h"
#include "engine/Downloader.h"
#include "engine/EventAssetManager.h"
#include "engine/Ref.h"

namespace engine {

class AssetManager : public Ref {
public:
    static const std::string VERSION_ID;
    static const std::string MANIFEST_ID;
    // The manifest the last successful update leaves in the storage folder.
    static const std::string STORED_MANIFEST;

    // manifestPath is resolved through the file search paths; storagePath is a folder.
    static AssetManager* create(const std::string& manifestPath, const std::string& storagePath);
    bool init(const std::string& manifestPath, const std::string& storagePath);
    AssetManager() = default;
    ~AssetManager() override;

    // Checks the version and fetches what changed. Ignored while an update runs.
    void update();
    // Fetches again the assets the last update failed on.
    void downloadFailedAssets();
    bool isUpdating() const { return updating_; }
    const std::vector<std::string>& getFailedAssets() const { return failed_; }

    const std::string& getEventName() const { return eventName_; }
    const std::string& getStoragePath() const { return storagePath_; }
    const std::string& getManifestPath() const { return manifestPath_; }
    // Where the files come from; an http downloader unless replaced.
    void setDownloader(std::shared_ptr<Downloader> downloader) { downloader_ = std::move(downloader); }

private:
    struct Job {
        AssetManifest local;
        AssetManifest remote;        // for a retry: the manifest of the failed update
        std::string remoteText;
        std::map<std::string, ManifestAsset> only;  // for a retry: the assets to fetch
        bool retry = false;
    };
    struct LastEvent {
        EventAssetManager::EventCode code = EventAssetManager::EventCode::UPDATE_FAILED;
        std::string assetId, message;
    };
    struct Outcome {
        std::vector<std::string> failed;
        AssetManifest remote;
        std::string remoteText;
    };
    // Runs on the worker.
    void run(Job job);
    bool checkVersions(const Job& job, AssetManifest& remote, std::string& remoteText, LastEvent& last);
    void fetchAssets(const AssetManifest& remote, const std::map<std::string, ManifestAsset>& assets,
                     std::vector<std::string>& failed);
    void post(EventAssetManager::EventCode code, const std::string& assetId = "", const std::string& message = "",
              float percent = 0.f, float percentByFile = 0.f);
    // The update's last event, delivered once the manager is idle again.
    void finish(Outcome outcome, LastEvent last);
    void start(Job job);
    bool readLocal(AssetManifest& local) const;

    std::string manifestPath_;
    std::string storagePath_;
    std::string eventName_;
    std::shared_ptr<Downloader> downloader_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool updating_ = false;
    std::vector<std::string> failed_;
    AssetManifest failedRemote_;
    std::string failedRemoteText_;
};

}  // namespace engine
