#pragma once
// Every skeleton of the game is stored scrambled: this creates its node with
// the key byte of the build.
#include <string>

namespace skeleton {
class SkeletonNode;
}

namespace Game {

// An autoreleased skeleton node of the JSON and atlas files (asset paths) at `scale`.
// An unreadable JSON file gives a node that draws nothing (the runtime logs why).
skeleton::SkeletonNode* createScrambledSkeleton(const std::string& jsonPath, const std::string& atlasPath,
                                                float scale);

}  // namespace Game
