/*
 * Converts the megabyte settings into cache limits, and hands the director a hook that trims the
 * same skeleton cache.
 */
#include "shell/MemoryBudgets.h"

#include <cstddef>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/TextureCache.h"
#include "data/BuildSettings.h"
#include "shell/SkeletonCache.h"

namespace Game {

void applyMemoryBudgets(const BuildSettings& settings) {
    // The cast precedes the shift so megabytes become bytes in std::size_t: 8 gives 8388608.
    SkeletonCache::shared()->setByteBudget(std::size_t(settings.skeletonCacheMB) << 20);
    engine::AudioEngine::getInstance()->setDecodedEffectBudget(std::size_t(settings.soundCacheMB) << 20);
}

void releaseUnusedPictures() {
    // Skeletons go first, because their atlas pages count as unused only once they are dropped.
    SkeletonCache::shared()->trimToBudget();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void releasePicturesOnLeavingScreens() { engine::Director::getInstance()->setSceneLeftHook(releaseUnusedPictures); }

}  // namespace Game
