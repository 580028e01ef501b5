#pragma once
// Keeps a versioned package in a storage folder up to date. The local
// manifest (the one the last update stored in the folder, else the app's
// own) names the remote version file and manifest; a newer version's
// changed assets are fetched to disk, checked by md5 and unpacked when they
// are zip files; with the unchanged ones carried over, they make the next
// package whole in a staging folder beside the storage folder, which then
// takes the storage folder's place in one swap (PackSwap). The network and
// file work runs on a worker thread; every step is reported on the main
// thread as an EventAssetManager through the event dispatcher.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/AssetManifest.h"
#include "engine/Downloader.h"
#include "engine/EventAssetManager.h"
#include "engine/PackSwap.h"
#include "engine/Ref.h"

namespace engine {

class AssetManager : public Ref {
public:
    static const std::string VERSION_ID;
    static const std::string MANIFEST_ID;
    // The manifest the last successful update leaves in the storage folder.
    static const std::string STORED_MANIFEST;
    // Beside it: which files each asset put in the folder.
    static const std::string STORED_FILES;

    // Ceilings on what an update may fetch and unpack; past one the asset fails.
    struct Limits {
        std::uint64_t manifestBytes = 1u << 20;       // a version file or manifest
        std::uint64_t downloadBytes = 64u << 20;      // one asset as fetched
        std::uint64_t entryBytes = 32u << 20;         // one zip entry unpacked
        std::uint64_t unpackedBytes = 128u << 20;     // one zip unpacked
        // Whole-transfer deadlines, besides the downloader's stall rule: a peer that trickles
        // just fast enough never to stall is still given up on.
        int manifestSeconds = 60;                     // a version file or manifest
        int downloadSeconds = 300;                    // one asset
    };

    // manifestPath is resolved through the file search paths; storagePath is a folder. An install
    // a crash cut short is finished or rolled back here, before anything reads the folder.
    static AssetManager* create(const std::string& manifestPath, const std::string& storagePath);
    bool init(const std::string& manifestPath, const std::string& storagePath);
    AssetManager() = default;
    ~AssetManager() override;

    // Checks the version and fetches what changed. Ignored while an update runs.
    void update();
    // Fetches again the assets the last update failed on.
    void downloadFailedAssets();
    // Stops the running update as soon as its transfer or unpacking notices; it ends with
    // UPDATE_FAILED "cancelled", and the assets not installed are left for downloadFailedAssets.
    void cancel();
    bool isUpdating() const { return updating_; }
    const std::vector<std::string>& getFailedAssets() const { return failed_; }

    const std::string& getEventName() const { return eventName_; }
    const std::string& getStoragePath() const { return storagePath_; }
    const std::string& getManifestPath() const { return manifestPath_; }
    // True when the storage folder holds a whole package (an update stored its manifest there).
    bool hasInstalledPackage() const;
    // Tests only: called on the worker at named moments of an install.
    static void setStageHook(PackStageHook hook);
    // Where the files come from; an http downloader unless replaced.
    void setDownloader(std::shared_ptr<Downloader> downloader) { downloader_ = std::move(downloader); }
    void setLimits(const Limits& limits) { limits_ = limits; }
    const Limits& getLimits() const { return limits_; }

private:
    struct Job {
        AssetManifest local;
        AssetManifest remote;        // for a retry: the manifest of the failed update
        std::string remoteText;
        std::map<std::string, ManifestAsset> only;  // for a retry: the assets to fetch
        PackRecord staged;           // for a retry: the assets already in the staging folder
        bool retry = false;
        Limits limits;
    };
    struct LastEvent {
        EventAssetManager::EventCode code = EventAssetManager::EventCode::UPDATE_FAILED;
        std::string assetId, message;
    };
    struct Outcome {
        std::vector<std::string> failed;
        std::string firstError;  // why the first failed asset failed
        PackRecord staged;
        AssetManifest remote;
        std::string remoteText;
    };
    // Runs on the worker.
    void run(Job job);
    bool checkVersions(const Job& job, AssetManifest& remote, std::string& remoteText, LastEvent& last);
    // Starts the staging folder with the unchanged assets of the installed package; returns what
    // must still be fetched.
    std::map<std::string, ManifestAsset> stageUnchanged(const Job& job, const AssetManifest& remote,
                                                        PackRecord& staged);
    void fetchAssets(const Job& job, const AssetManifest& remote, const std::map<std::string, ManifestAsset>& assets,
                     Outcome& outcome);
    // Fetches, checks and unpacks one asset, then adds it to the staging folder; false with a reason.
    bool stageAsset(const Job& job, const std::string& url, const ManifestAsset& asset,
                    const Downloader::Progress& progress, EventAssetManager::EventCode& code, std::string& error,
                    std::vector<std::string>& files);
    // Stores the manifest and the record in the staging folder and swaps it in.
    bool commit(const std::string& remoteText, const PackRecord& staged, std::string& error);
    void post(EventAssetManager::EventCode code, const std::string& assetId = "", const std::string& message = "",
              float percent = 0.f, float percentByFile = 0.f);
    // The update's last event, delivered once the manager is idle again.
    void finish(Outcome outcome, LastEvent last);
    void start(Job job);
    bool readLocal(AssetManifest& local) const;

    std::string manifestPath_;
    std::string storagePath_;
    PackFolders folders_{""};
    std::string eventName_;
    Limits limits_;
    std::shared_ptr<Downloader> downloader_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool updating_ = false;
    std::vector<std::string> failed_;
    AssetManifest failedRemote_;
    std::string failedRemoteText_;
    PackRecord failedStaged_;
};

}  // namespace engine
