/*
 * Gets voice packs onto the device, one engine asset manager per supported language except
 * English, and keeps the installed flags. The constructor prepares the manifests, managers and
 * listeners; downloadSoundPack() starts an update, and its outcome comes back as events through
 * onAssetEvent(). Progress, finish and failure events change the downloading and unpacking state
 * and are passed on to the observers, while the other event codes are only logged. The failure
 * count lives outside the object, so it survives releaseShared().
 */
#include "services/DownloadManager.h"

#include <json/value.h>
#include <json/writer.h>

#include "data/GameTables.h"
#include "engine/AssetManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PackageFiles.h"
#include "engine/UserDefault.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"

namespace Game {

namespace {

using Code = engine::EventAssetManager::EventCode;

// The locale code goes between prefix and suffix: "fr" gives
// assets_manager/Quiltwork_local_fr.manifest.
const char* const kLocalManifestPrefix = "assets_manager/Quiltwork_local_";
const char* const kManifestSuffix = ".manifest";
// Local manifests that carry the pack server's addresses, under the writable path.
const char* const kAddressedFolder = "packs/";
// Compared with >=, so a report of exactly 95 already starts the unpacking state.
constexpr float kDecompressingPercent = 95.f;
constexpr int kListenerPriority = 1;

// Shared by every language and instance; only a new process starts again from zero.
int failures = 0;

// Returned by reference, so that shared() can fill the one pointer and releaseShared() can empty
// it.
std::shared_ptr<DownloadManager>& instance() {
    static std::shared_ptr<DownloadManager> shared;
    return shared;
}

// The code names a language's manifest, its storage folder and its installed key, so all three
// change together with it.
std::string localeOf(Language language) {
    return vx::localized::shared()->typeToLocale(language);
}

// Without the trailing slash, because callers add their own: "/data/files/" becomes "/data/files".
// The empty check comes first since back() must not be called on an empty string.
std::string writablePath() {
    std::string path = engine::FileUtils::getInstance()->getWritablePath();
    if (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// The app's local manifest, or, with a pack server in the build settings, a copy of it in the
// writable path whose empty addresses point at the language's folder on that server.
std::string manifestPathFor(const std::string& code) {
    const std::string local = kLocalManifestPrefix + code + kManifestSuffix;
    std::string server = gamemetadata::voicePackServer();
    if (server.empty()) return local;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(local);
    Json::Value manifest;
    std::string errors;
    // A manifest that is missing, unreadable or not a JSON object leaves the app's own path in
    // use. The object check also matters below, where the value is indexed by key.
    if (full.empty() || engine::readJson(files->getStringFromFile(full), manifest, errors) != engine::JsonRead::Ok ||
        !manifest.isObject()) {
        return local;
    }
    // The server string is not empty here, so back() is valid. With "srv" and code "fr" the folder
    // becomes "srv/fr/", with or without a slash at the end of "srv".
    if (server.back() != '/') server += '/';
    const std::string folder = server + code + "/";
    const std::pair<const char*, std::string> addresses[] = {
        {"packageUrl", folder},
        {"remoteManifestUrl", folder + "project.manifest"},
        {"remoteVersionUrl", folder + "version.manifest"},
    };
    // An address already in the manifest wins. A missing key reads as null, which is not a string,
    // so it is filled like an empty one.
    for (const auto& [key, value] : addresses) {
        if (!manifest[key].isString() || manifest[key].asString().empty()) manifest[key] = value;
    }
    const std::string name = std::string("Quiltwork_local_") + code + kManifestSuffix;
    const std::string base = writablePath() + "/" + kAddressedFolder;
    std::string error;
    // If the copy cannot be written, the language still gets an asset manager, with the app's
    // manifest as it is.
    if (!engine::writePackageFile(base, name, Json::writeString(Json::StreamWriterBuilder(), manifest), error)) {
        engine::log("DownloadManager: cannot write the local manifest for language %s: %s", code.c_str(),
                    error.c_str());
        return local;
    }
    return base + name;
}

}  // namespace

// The pointer is stored only once the constructor has returned, so nothing the constructor runs
// may call shared(): it would find null and begin a second instance.
std::shared_ptr<DownloadManager> DownloadManager::shared() {
    std::shared_ptr<DownloadManager>& shared = instance();
    if (!shared) shared = std::make_shared<DownloadManager>();
    return shared;
}

// Drops only this reference. The destructor, which unregisters the listeners, runs when the last
// holder lets go.
void DownloadManager::releaseShared() {
    instance().reset();
}

std::shared_ptr<DownloadManager> DownloadManager::sharedIfCreated() {
    return instance();
}

int DownloadManager::failureCount() {
    return failures;
}

void DownloadManager::resetFailureCount() {
    failures = 0;
}

// Flags are found again only by this exact key; a changed prefix or locale code would make
// installed packs read as not installed.
std::string DownloadManager::installedKey(Language language) {
    return std::string(kInstalledKeyPrefix) + localeOf(language);
}

// Takes two passes: the first fills the installed flags, which the second reads to notice packs in
// place without a flag.
DownloadManager::DownloadManager() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const std::vector<Language> languages = SettingsManager::getSupportedLanguages();
    for (Language language : languages) {
        // English counts as installed without a look at the store.
        installed[language] = language == English || store->getBoolForKey(installedKey(language), false);
    }
    const std::string storage = writablePath();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (Language language : languages) {
        // With no entry in assetManagers, English is turned away by downloadSoundPack() and gives
        // null in getAssetManager().
        if (language == English) continue;
        const std::string code = localeOf(language);
        engine::AssetManager* manager = engine::AssetManager::create(manifestPathFor(code), storage + "/" + code + "/");
        // Keeps the manager alive for as long as the map holds it; the destructor releases it.
        manager->retain();
        assetManagers[language] = manager;
        // A process that died after the pack went into place but before the flag was stored.
        if (!installed[language] && manager->hasInstalledPackage()) {
            engine::log("DownloadManager: pack for language %s is in place; marked installed", code.c_str());
            setSoundPackInstalled(language);
        }
        // The callback holds a bare `this`, so the listener must be off the dispatcher before this
        // object goes. The language is captured by value because the loop variable changes.
        auto* listener = engine::EventListenerAssetManager::create(
            manager, [this, language](engine::EventAssetManager* event) { onAssetEvent(language, event); });
        // Held: the dispatcher may drop its own reference first (a director reset).
        listener->retain();
        assetListeners[language] = listener;
        dispatcher->addEventListenerWithFixedPriority(listener, kListenerPriority);
    }
}

// Listeners go first, so that no event can reach this object through them while the managers are
// being released.
DownloadManager::~DownloadManager() {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto& [language, listener] : assetListeners) {
        dispatcher->removeEventListener(listener);
        listener->release();
    }
    for (auto& [language, manager] : assetManagers) manager->release();
}

// Only starts the update and returns no result. It does not look at the installed flag, so an
// installed pack is checked for a newer version too.
void DownloadManager::downloadSoundPack(Language language) {
    auto it = assetManagers.find(language);
    if (it == assetManagers.end()) {
        engine::log("DownloadManager: no voice pack for language %s", localeOf(language).c_str());
        return;
    }
    it->second->update();
}

bool DownloadManager::isSoundPackForCurrentLangaugeInstalled() const {
    return isSoundPackInstalled(SettingsManager::shared()->getLanguage());
}

// Uses find() rather than operator[], which would insert an entry; a language not in the map reads
// as not installed.
bool DownloadManager::isSoundPackInstalled(Language language) const {
    auto it = installed.find(language);
    return it != installed.end() && it->second;
}

// Flushed at once, so the flag does not wait for a later write. No method sets a flag back to
// false.
void DownloadManager::setSoundPackInstalled(Language language) {
    installed[language] = true;
    // English ships with the app and has no key.
    if (language == English) return;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(installedKey(language), true);
    store->flush();
}

// The pointer stays owned by this object; a caller that keeps it longer must retain it.
engine::AssetManager* DownloadManager::getAssetManager(Language language) const {
    auto it = assetManagers.find(language);
    return it == assetManagers.end() ? nullptr : it->second;
}

// Keyed by the observer's own address, so adding one twice still gives one call per event.
// Observers are not owned and must remove themselves before they are destroyed.
void DownloadManager::addObserver(DownloadManagerObserver* observer) {
    observers[observer] = observer;
}

void DownloadManager::removeObserver(DownloadManagerObserver* observer) {
    observers.erase(observer);
}

// The cast only matches the map's key type; nothing is written through the pointer.
bool DownloadManager::hasObserver(const DownloadManagerObserver* observer) const {
    return observers.count(const_cast<DownloadManagerObserver*>(observer)) != 0;
}

// An observer added during a pass is not in the copy and hears only later passes.
template <class Call>
void DownloadManager::notify(Call call) {
    // A copy: observers may come and go during the pass. One removed by an earlier call of the
    // pass may be destroyed already (the home screen drops the progress bar), so it is skipped.
    const auto pass = observers;
    for (const auto& [key, observer] : pass) {
        if (observers.count(key)) call(observer);
    }
}

// Reports at 95, 97 and 100 % all ask for true, but only the first gets past the check. The flag
// changes before the calls, so an observer that asks isUnpacking() sees the new state.
void DownloadManager::setUnpacking(bool now) {
    if (unpacking == now) return;
    unpacking = now;
    if (now) {
        notify([](DownloadManagerObserver* observer) { observer->onUnpackingStarted(); });
    } else {
        notify([](DownloadManagerObserver* observer) { observer->onUnpackingFinished(); });
    }
}

void DownloadManager::onAssetEvent(Language language, engine::EventAssetManager* event) {
    const std::string code = localeOf(language);
    const char* lang = code.c_str();
    const char* message = event->getMessage().c_str();
    switch (event->getEventCode()) {
        case Code::ERROR_NO_LOCAL_MANIFEST:
            engine::log("DownloadManager: No local manifest file found, skip assets update for language %s.", lang);
            break;
        case Code::ERROR_DOWNLOAD_MANIFEST:
        case Code::ERROR_PARSE_MANIFEST:
            engine::log("DownloadManager: Fail to download manifest file, update skipped for language %s", lang);
            break;
        case Code::NEW_VERSION_FOUND:
            engine::log("DownloadManager: New version found for language %s", lang);
            break;
        case Code::ALREADY_UP_TO_DATE:
            engine::log("DownloadManager: Already up to date. %s for language %s", message, lang);
            break;
        case Code::UPDATE_PROGRESSION:
            onProgress(code, event);
            break;
        case Code::ASSET_UPDATED:
            engine::log("DownloadManager: Asset updated for language %s", lang);
            break;
        case Code::ERROR_UPDATING:
            engine::log("DownloadManager: Update error: Asset %s : %s for language %s", event->getAssetId().c_str(),
                        message, lang);
            break;
        // The flag is stored before the observers are called, so isSoundPackInstalled() is already
        // true inside onDownloadingFinished(). The unpacking ends last, which does nothing if it
        // never began.
        case Code::UPDATE_FINISHED:
            downloading = false;
            engine::log("DownloadManager: Update finished. %s for language %s", message, lang);
            setSoundPackInstalled(language);
            notify([](DownloadManagerObserver* observer) { observer->onDownloadingFinished(); });
            setUnpacking(false);
            break;
        case Code::UPDATE_FAILED:
            onFailed(language, code, event);
            break;
        case Code::ERROR_DECOMPRESS:
            engine::log("DownloadManager: Decomplress error: %s for language %s", message, lang);
            break;
    }
}

// Version and manifest reports return early, so the observers hear only about the pack's assets.
void DownloadManager::onProgress(const std::string& code, engine::EventAssetManager* event) {
    const float percent = event->getPercent();
    const std::string& asset = event->getAssetId();
    if (asset == engine::AssetManager::VERSION_ID) {
        engine::log("DownloadManager: Version file: %.2f %% for language %s", double(percent), code.c_str());
        return;
    }
    if (asset == engine::AssetManager::MANIFEST_ID) {
        engine::log("DownloadManager: Manifest file: %.2f %% for language %s", double(percent), code.c_str());
        return;
    }
    engine::log("DownloadManager: Asset file: %.2f %% for language %s", double(percent), code.c_str());
    // The first asset report announces the download. A failure clears the flag, so assets fetched
    // again announce a new start.
    if (!downloading) {
        downloading = true;
        notify([](DownloadManagerObserver* observer) { observer->onDownloadingStarted(); });
    }
    notify([percent](DownloadManagerObserver* observer) { observer->onDownloadProgression(percent); });
    if (percent >= kDecompressingPercent) setUnpacking(true);
}

// Counts before comparing: with kMaxFailures at 4, failures 1 to 4 fetch the failed assets again
// and the fifth gives up. The count spans languages, so three failures of one and two of another
// also reach it, and from then on each further failure gives up at once.
void DownloadManager::onFailed(Language language, const std::string& code, engine::EventAssetManager* event) {
    downloading = false;
    engine::log("DownloadManager: Update failed. %s for language %s", event->getMessage().c_str(), code.c_str());
    ++failures;
    if (failures > kMaxFailures) {
        engine::log("DownloadManager: Reach maximum fail count, exit update process for language %s", code.c_str());
        // Nothing more will happen: the busy wheel must not stay over the screen for good.
        setUnpacking(false);
    } else {
        // The entry exists, because only a listener created together with its manager leads here.
        // The unpacking state is left as it is during a retry.
        assetManagers[language]->downloadFailedAssets();
    }
    // Sent after a failure too, so an observer must ask isSoundPackInstalled() to learn whether
    // the pack is there.
    notify([](DownloadManagerObserver* observer) { observer->onDownloadingFinished(); });
}

}  // namespace Game
