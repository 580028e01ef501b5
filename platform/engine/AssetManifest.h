#pragma once
// A package manifest: a JSON object naming the package's version, where the
// newest manifest and its short version file are fetched from, the address
// the asset paths are relative to, and the assets with their md5 sums:
//
//   { "version": "1.2", "packageUrl": "https://host/packs/es/",
//     "remoteManifestUrl": "https://host/packs/es/project.manifest",
//     "remoteVersionUrl": "https://host/packs/es/version.manifest",
//     "assets": { "sound_pack_es": { "path": "sound_pack_es.zip",
//                                    "md5": "…", "compressed": true } } }
//
// A version file is the same object without "assets". Asset paths are
// relative and may not climb out of the storage folder.
#include <map>
#include <string>

namespace engine {

struct ManifestAsset {
    std::string path;
    std::string md5;  // lower-case hex; an asset without one is refused
    bool compressed = false;  // a zip unpacked into the storage folder
};

class AssetManifest {
public:
    // False (and the manifest stays empty) for text that is not a manifest object.
    bool parse(const std::string& json);
    bool isLoaded() const { return loaded_; }
    const std::string& getVersion() const { return version_; }
    const std::string& getPackageUrl() const { return packageUrl_; }
    const std::string& getManifestUrl() const { return manifestUrl_; }
    const std::string& getVersionUrl() const { return versionUrl_; }
    const std::map<std::string, ManifestAsset>& getAssets() const { return assets_; }
    // Ids of the assets of `newer` that this manifest lacks or has with another md5, in id order.
    std::map<std::string, ManifestAsset> changedIn(const AssetManifest& newer) const;
    // True when every address it names is http or https (an empty one names nothing).
    bool hasOnlyWebAddresses() const;
    // The three addresses of `other` in place of these; version and assets stay.
    void takeAddressesFrom(const AssetManifest& other);

private:
    bool loaded_ = false;
    std::string version_, packageUrl_, manifestUrl_, versionUrl_;
    std::map<std::string, ManifestAsset> assets_;
};

// An http or https address.
bool isWebAddress(const std::string& url);

// A relative path with no "..", no empty or "." parts and no backslash: safe to put under a folder.
bool isSafeRelativePath(const std::string& path);

}  // namespace engine
