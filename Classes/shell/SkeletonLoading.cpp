#include "shell/SkeletonLoading.h"

#include "shell/DataUtils.h"
#include "shell/SkeletonCache.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

skeleton::SkeletonNode* createScrambledSkeleton(const std::string& jsonPath, const std::string& atlasPath,
                                                float scale) {
    return skeleton::SkeletonNode::createWithData(
        SkeletonCache::shared()->get(jsonPath, atlasPath, scale, scrambleKey()), jsonPath);
}

void dropUnusedSkeletons() { SkeletonCache::shared()->dropUnused(); }

}  // namespace Game
