/*
 * Holds one set of settings for the whole process and fills it from JSON text. Tables pair each
 * key with a member pointer, and parsing walks them, checking the kind of a value before storing
 * it. The first request for the current settings triggers a read unless an explicit load came
 * earlier, and a failed read counts as done, so defaults then stay in use.
 */
#include "data/BuildSettings.h"

#include <json/json.h>

#include <cstdlib>

#include "engine/JsonText.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace Game {
namespace {

struct State {
    BuildSettings settings;
    // Means that a read was attempted or found needless, not that it succeeded.
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

using StringField = std::string BuildSettings::*;
using ListField = std::vector<std::string> BuildSettings::*;

struct StringEntry {
    const char* key;
    StringField field;
};
struct ListEntry {
    const char* key;
    ListField field;
};

// A new string setting needs a member in the class and a row here; the parser itself stays
// unchanged.
const StringEntry kStrings[] = {
    {"shareImageUrl", &BuildSettings::shareImageUrl},
    {"websiteUrl", &BuildSettings::websiteUrl},
    {"storeUrl", &BuildSettings::storeUrl},
    {"supportEmail", &BuildSettings::supportEmail},
    {"voicePackServer", &BuildSettings::voicePackServer},
    {"flurryApiKey", &BuildSettings::flurryApiKey},
    {"adMobUnitId", &BuildSettings::adMobUnitId},
    {"googleAnalyticsTrackingId", &BuildSettings::googleAnalyticsTrackingId},
};
struct SizeEntry {
    const char* key;
    int BuildSettings::*field;
};
const SizeEntry kSizes[] = {
    {"skeletonCacheMB", &BuildSettings::skeletonCacheMB},
    {"soundCacheMB", &BuildSettings::soundCacheMB},
};
const ListEntry kLists[] = {
    {"moreAppsLinks", &BuildSettings::moreAppsLinks},
    {"moreAppsNames", &BuildSettings::moreAppsNames},
};

// Log lines name keys only, never what they hold.
void logWrongKind(const char* key) {
    engine::log("BuildSettings: setting \"%s\" is not of the expected kind; left empty", key);
}

}  // namespace

bool BuildSettings::parse(const std::string& text, BuildSettings& out) {
    // Clearing first means a key absent from this text falls back to its default instead of
    // keeping an earlier value.
    out = BuildSettings();
    Json::Value root;
    std::string errors;
    const bool ok = engine::readJson(text, root, errors) == engine::JsonRead::Ok;
    if (!ok || !root.isObject()) {
        engine::log("BuildSettings: settings file is not a JSON object; web addresses and network identifiers stay empty");
        return false;
    }
    for (const StringEntry& entry : kStrings) {
        // A missing key and an explicit null both read as null here, and both are passed over
        // without a log line.
        const Json::Value& v = root[entry.key];
        if (v.isString()) {
            out.*entry.field = v.asString();
        } else if (!v.isNull()) {
            logWrongKind(entry.key);
        }
    }
    for (const SizeEntry& entry : kSizes) {
        const Json::Value& v = root[entry.key];
        // The kind is tested before the conversion. Both ends count: 0 and 4096 are stored, while
        // -1, 4097 or 8.5 are logged and leave the default.
        if (v.isInt() && v.asInt() >= 0 && v.asInt() <= 4096) {
            out.*entry.field = v.asInt();
        } else if (!v.isNull()) {
            engine::log("BuildSettings: setting \"%s\" is not a size in MB; the default stays", entry.key);
        }
    }
    for (const ListEntry& entry : kLists) {
        const Json::Value& v = root[entry.key];
        // The list already has its full length from the defaults. With five places, a file giving
        // two links leaves the last three empty, and one giving seven loses the last two.
        std::vector<std::string>& list = out.*entry.field;
        if (v.isNull()) continue;
        bool allStrings = v.isArray();
        // One entry that is not a string refuses the whole list, so positions never shift. A value
        // that is not an array skips this loop.
        for (Json::ArrayIndex i = 0; allStrings && i < v.size(); ++i) allStrings = v[i].isString();
        if (!allStrings) {
            logWrongKind(entry.key);
            continue;
        }
        // Screens index these lists by position: the size is fixed whatever the file holds.
        for (Json::ArrayIndex i = 0; i < v.size() && i < list.size(); ++i) list[i] = v[i].asString();
    }
    return true;
}

bool BuildSettings::load(const std::string& path) {
    State& s = state();
    // Set before reading, so a failure is not retried and a later request does not turn to the
    // environment variable.
    s.loaded = true;
    s.settings = BuildSettings();
    std::string text, why;
    // A FIFO or device in the file's place is refused at once rather than waited on.
    if (!engine::readRegularFile(path, text, why)) {
        engine::log("BuildSettings: settings file cannot be read (%s); web addresses and network identifiers stay "
                    "empty",
                    why.c_str());
        return false;
    }
    return parse(text, s.settings);
}

const BuildSettings& BuildSettings::current() {
    State& s = state();
    if (!s.loaded) {
        const char* path = std::getenv("TOYPHONE_SETTINGS");
        // An unset and an empty variable are treated alike.
        if (path && *path) {
            load(path);
        } else {
            s.loaded = true;
            engine::log("BuildSettings: no settings file given; web addresses and network identifiers stay empty");
        }
    }
    // The reference stays valid after a later load or reset, but the values seen through it
    // change.
    return s.settings;
}

void BuildSettings::reset() {
    state() = State();
}

}  // namespace Game
