#pragma once
// Every skeleton of the game is stored scrambled: this creates its node with
// the key byte of the build.
#include <string>

namespace skeleton {
class SkeletonNode;
}

namespace Game {

// An autoreleased skeleton node of the JSON and atlas files (asset paths) at `scale`. The files
// are parsed once; further nodes share the parsed data (see SkeletonCache).
// An unreadable JSON file gives a node that draws nothing (the runtime logs why, every time).
skeleton::SkeletonNode* createScrambledSkeleton(const std::string& jsonPath, const std::string& atlasPath,
                                                float scale);
// The same for the pair "animations/" + name + ".json" / ".atlas", as most screens store them.
skeleton::SkeletonNode* createNamedSkeleton(const std::string& name, float scale);

// Forgets the parsed skeletons no node shows any more; call before dropping unused textures, so
// their atlas pages can go too.
void dropUnusedSkeletons();

}  // namespace Game
