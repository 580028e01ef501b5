/*
 * Turns manifest JSON into the fields an update works from and compares two manifests by md5.
 * Parsing fills the object in one go, and the queries then read it without changing it. The two
 * free functions at the end judge addresses and paths as plain text, without touching network or
 * disk.
 */
#include "engine/AssetManifest.h"

#include <json/value.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "engine/JsonText.h"

namespace engine {
namespace {

// A missing member reads as null through the const operator[], so absent and wrongly typed members
// both give "".
std::string stringMember(const Json::Value& object, const char* name) {
    const Json::Value& v = object[name];
    return v.isString() ? v.asString() : std::string();
}

}  // namespace

// Resets the object first and sets loaded_ last, so a failed parse leaves nothing of an earlier
// manifest. Only "version" is required; an asset that is no object or has no string "path" is
// skipped while the rest still load.
bool AssetManifest::parse(const std::string& json) {
    *this = AssetManifest();
    JsonReadOptions options;
    options.stackLimit = 64;
    Json::Value root;
    std::string errors;
    if (readJson(json, root, errors, options) != JsonRead::Ok) return false;
    if (!root.isObject() || !root["version"].isString()) return false;
    version_ = root["version"].asString();
    packageUrl_ = stringMember(root, "packageUrl");
    manifestUrl_ = stringMember(root, "remoteManifestUrl");
    versionUrl_ = stringMember(root, "remoteVersionUrl");
    const Json::Value& assets = root["assets"];
    if (assets.isObject()) {
        for (const std::string& id : assets.getMemberNames()) {
            const Json::Value& a = assets[id];
            if (!a.isObject() || !a["path"].isString()) continue;
            ManifestAsset asset;
            asset.path = a["path"].asString();
            asset.md5 = stringMember(a, "md5");
            // changedIn compares sums as plain strings, so a difference in letter case alone would
            // count as a change.
            for (char& c : asset.md5) c = char(std::tolower(static_cast<unsigned char>(c)));
            asset.compressed = a["compressed"].isBool() && a["compressed"].asBool();
            assets_[id] = asset;
        }
    }
    loaded_ = true;
    return true;
}

// With a=1, b=2 here and a=1, b=3, c=4 in `newer`, the result is b and c. Assets found only here
// are not reported, and one with an empty md5 in `newer` counts as changed every time.
std::map<std::string, ManifestAsset> AssetManifest::changedIn(const AssetManifest& newer) const {
    std::map<std::string, ManifestAsset> changed;
    for (const auto& [id, asset] : newer.getAssets()) {
        auto mine = assets_.find(id);
        if (mine == assets_.end() || mine->second.md5 != asset.md5 || asset.md5.empty()) changed[id] = asset;
    }
    return changed;
}

bool AssetManifest::hasOnlyWebAddresses() const {
    for (const std::string* url : {&packageUrl_, &manifestUrl_, &versionUrl_})
        if (!url->empty() && !isWebAddress(*url)) return false;
    return true;
}

void AssetManifest::takeAddressesFrom(const AssetManifest& other) {
    packageUrl_ = other.packageUrl_;
    manifestUrl_ = other.manifestUrl_;
    versionUrl_ = other.versionUrl_;
}

bool isWebAddress(const std::string& url) {
    auto starts = [&url](const char* scheme) {
        const std::size_t n = std::strlen(scheme);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::stringstream parts(path);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, '/')) {
        // "a//b" yields an empty middle part and fails, while "a/b/" yields just "a" and "b" and
        // passes.
        if (part.empty() || part == "." || part == "..") return false;
        any = true;
    }
    // A trailing '/' names a folder; getline drops the empty last part.
    return any;
}

}  // namespace engine
