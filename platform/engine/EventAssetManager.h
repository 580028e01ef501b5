#pragma once
// What an asset manager reports, on the main thread, through the event
// dispatcher: one custom event per step of an update.
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/EventListener.h"

namespace engine {

class AssetManager;

class EventAssetManager : public EventCustom {
public:
    enum class EventCode {
        ERROR_NO_LOCAL_MANIFEST,
        ERROR_DOWNLOAD_MANIFEST,
        ERROR_PARSE_MANIFEST,
        NEW_VERSION_FOUND,
        ALREADY_UP_TO_DATE,
        UPDATE_PROGRESSION,
        ASSET_UPDATED,
        ERROR_UPDATING,
        UPDATE_FINISHED,
        UPDATE_FAILED,
        ERROR_DECOMPRESS,
    };
    EventAssetManager(const std::string& eventName, AssetManager* manager, EventCode code, std::string assetId,
                      std::string message, float percent, float percentByFile)
        : EventCustom(eventName), manager_(manager), code_(code), assetId_(std::move(assetId)),
          message_(std::move(message)), percent_(percent), percentByFile_(percentByFile) {}

    AssetManager* getAssetManager() const { return manager_; }
    EventCode getEventCode() const { return code_; }
    // The asset concerned; AssetManager::VERSION_ID or MANIFEST_ID for those two files.
    const std::string& getAssetId() const { return assetId_; }
    const std::string& getMessage() const { return message_; }
    // Progress of the whole update and of the current file, 0..100.
    float getPercent() const { return percent_; }
    float getPercentByFile() const { return percentByFile_; }

private:
    AssetManager* manager_;
    EventCode code_;
    std::string assetId_, message_;
    float percent_, percentByFile_;
};

// Listens to the events of one asset manager.
class EventListenerAssetManager : public EventListenerCustom {
public:
    static EventListenerAssetManager* create(AssetManager* manager, std::function<void(EventAssetManager*)> callback);
    bool init(AssetManager* manager, std::function<void(EventAssetManager*)> callback);
    EventListenerAssetManager() = default;
};

}  // namespace engine
