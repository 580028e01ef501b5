#pragma once
// The voice packs of the languages whose voices do not ship with the app: one
// asset manager per language, the installed flags in the store, the asset
// managers' reports turned into log lines and observer calls, among them the
// unpacking at the end of a download (over which the home screen shows its
// busy wheel).
#include <map>
#include <memory>
#include <string>

#include "services/Language.h"

namespace engine {
class AssetManager;
class EventAssetManager;
class EventListenerAssetManager;
}  // namespace engine

namespace Game {

class DownloadManagerObserver {
public:
    virtual ~DownloadManagerObserver() = default;
    virtual void onDownloadingStarted() {}
    virtual void onDownloadingFinished() {}
    virtual void onDownloadProgression(float) {}
    // Once an update's last part is in (95 %) until it is installed, or given up for good: the
    // unpacking, which shows no progress of its own.
    virtual void onUnpackingStarted() {}
    virtual void onUnpackingFinished() {}
};

class DownloadManager {
public:
    static constexpr const char* kInstalledKeyPrefix = "ff34f3ty3t3dsdsdd";
    // Failures in one process after which failed assets are no longer fetched again.
    static constexpr int kMaxFailures = 4;

    static std::shared_ptr<DownloadManager> shared();
    static void releaseShared();
    // The instance if one exists, without creating it (for unregistering at teardown).
    static std::shared_ptr<DownloadManager> sharedIfCreated();

    // Checks the pack's version and fetches what changed. A language without a pack (English,
    // unsupported ones) is refused with a log line.
    void downloadSoundPack(Language language);
    bool isSoundPackForCurrentLangaugeInstalled() const;
    bool isSoundPackInstalled(Language language) const;
    void setSoundPackInstalled(Language language);

    bool isDownloading() const { return downloading; }
    bool isUnpacking() const { return unpacking; }

    void addObserver(DownloadManagerObserver* observer);
    void removeObserver(DownloadManagerObserver* observer);
    bool hasObserver(const DownloadManagerObserver* observer) const;

    // The asset manager of a language's pack; null for a language without one.
    engine::AssetManager* getAssetManager(Language language) const;

    // The installed key of a language in the store.
    static std::string installedKey(Language language);
    // Failures counted so far in this process (shared by every language).
    static int failureCount();
    // Back to a process without failures (tests simulate a new process).
    static void resetFailureCount();

    DownloadManager();
    ~DownloadManager();
    DownloadManager(const DownloadManager&) = delete;
    DownloadManager& operator=(const DownloadManager&) = delete;

private:
    void onAssetEvent(Language language, engine::EventAssetManager* event);
    void onProgress(const std::string& code, engine::EventAssetManager* event);
    void onFailed(Language language, const std::string& code, engine::EventAssetManager* event);
    template <class Call>
    void notify(Call call);
    // Tells the observers once when the unpacking starts and once when it is over.
    void setUnpacking(bool now);

    std::map<Language, engine::AssetManager*> assetManagers;
    std::map<Language, engine::EventListenerAssetManager*> assetListeners;
    std::map<DownloadManagerObserver*, DownloadManagerObserver*> observers;
    bool downloading = false;
    bool unpacking = false;
    std::map<Language, bool> installed;
};

}  // namespace Game
