#pragma once
// Textures decoded from image files, shared by full path.
#include <map>
#include <set>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // Resolves nameOrPath through FileUtils and returns the cached texture, decoding it on first use.
    // nullptr when the file is missing or cannot be decoded; each failing name is logged once.
    Texture2D* addImage(const std::string& nameOrPath);
    // Caches a texture made elsewhere under key (replacing an earlier one).
    void addTexture(Texture2D* texture, const std::string& key);
    // key: a name or a full path; nullptr when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Drops the textures that nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    std::size_t getTextureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> textures_;  // by full path
    std::set<std::string> reportedFailures_;
};

}  // namespace engine
