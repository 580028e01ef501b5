#include "shell/SkeletonLoading.h"

#include "shell/DataUtils.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

skeleton::SkeletonNode* createScrambledSkeleton(const std::string& jsonPath, const std::string& atlasPath,
                                                float scale) {
    return skeleton::SkeletonNode::createWithScrambledFile(scrambleKey(), jsonPath, atlasPath, scale);
}

}  // namespace Game
