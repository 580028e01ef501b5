/*
 * Loads image files into textures once and hands out the same object on later requests. Names are
 * resolved to full paths first, so different names for one file share an entry. The map holds a
 * reference to each texture, which keeps it alive until an entry is removed or replaced. Failures
 * are remembered beside the map and forgotten only when the whole cache is emptied.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(nameOrPath);
    if (fullPath.empty()) {
        // insert reports whether the name is new, which limits the log to once per name; the
        // lookup itself runs again on each call, so a file that appears later is found.
        if (reportedFailures_.insert(nameOrPath).second) log("TextureCache: image %s not found", nameOrPath.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(fullPath); it != textures_.end()) return it->second.get();

    // A file that failed to decode is not retried (nor logged again) until the cache is emptied.
    if (reportedFailures_.count(fullPath)) return nullptr;
    Image image;
    if (!image.initWithImageFile(fullPath)) {
        reportedFailures_.insert(fullPath);
        return nullptr;
    }
    const int w = image.getWidth(), h = image.getHeight();
    Texture2D* texture = Texture2D::createWithPixels(w, h, image.takeData());
    textures_[fullPath] = texture;
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture) return;
    textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    // The key is tried as given first, because addTexture stores keys unresolved.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (auto it = textures_.find(fullPath); it != textures_.end()) return it->second.get();
    return nullptr;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    reportedFailures_.clear();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The scan goes on after a match, since one texture may be cached under several keys.
        if (it->second.get() == texture) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) > 0) return;
    textures_.erase(FileUtils::getInstance()->fullPathForFilename(key));
}

}  // namespace engine
