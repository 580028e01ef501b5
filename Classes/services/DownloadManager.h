#pragma once
// The voice packs of the languages whose voices do not ship with the app: one
// asset manager per language, the installed flags in the store, the asset
// managers' reports turned into log lines and observer calls, and a busy
// overlay over the unpacking at the end of a download.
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

class Spinwheel;

class DownloadManagerObserver {
public:
    virtual ~DownloadManagerObserver() = default;
    virtual void onDownloadingStarted() {}
    virtual void onDownloadingFinished() {}
    virtual void onDownloadProgression(float) {}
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

    void showDecompressingScreen();
    void hideDecompressingScreen();
    Spinwheel* getDecompressingScreen() const { return decompressingScreen; }
    bool isDownloading() const { return downloading; }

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

    std::map<Language, engine::AssetManager*> assetManagers;
    std::map<Language, engine::EventListenerAssetManager*> assetListeners;
    Spinwheel* decompressingScreen = nullptr;
    std::map<DownloadManagerObserver*, DownloadManagerObserver*> observers;
    bool downloading = false;
    std::map<Language, bool> installed;
};

}  // namespace Game
