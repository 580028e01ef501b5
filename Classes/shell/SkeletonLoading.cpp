/*
 * Builds skeleton nodes on data from the shared SkeletonCache, supplying the key byte so that
 * callers give only paths and a scale.
 */
#include "shell/SkeletonLoading.h"

#include "data/DataUtils.h"
#include "shell/SkeletonCache.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

skeleton::SkeletonNode* createScrambledSkeleton(const std::string& jsonPath, const std::string& atlasPath,
                                                float scale) {
    // The scale goes into the load, not onto the node, so one file at two scales makes two cache
    // entries.
    return skeleton::SkeletonNode::createWithData(
        SkeletonCache::shared()->get(jsonPath, atlasPath, scale, scrambleKey()), jsonPath);
}

skeleton::SkeletonNode* createNamedSkeleton(const std::string& name, float scale) {
    return createScrambledSkeleton("animations/" + name + ".json", "animations/" + name + ".atlas", scale);
}

void dropUnusedSkeletons() { SkeletonCache::shared()->dropUnused(); }

}  // namespace Game
