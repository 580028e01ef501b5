#pragma once
// Skeleton names as the tools take them ("animations/home_screen",
// "home_screen", with or without ".json") resolved through the engine's
// search paths to the JSON and atlas files the game would load.
#include <string>

namespace skeleton {
class SkeletonNode;
}

namespace host {

struct SkeletonFiles {
    std::string json;   // as the game names it, e.g. "animations/home_screen.json"
    std::string atlas;
};

// False with the reason in `why` when the JSON or the atlas cannot be found.
bool resolveSkeleton(const std::string& name, SkeletonFiles& out, std::string& why);

// Loads through the scramble key of this build; null with the reason in `why` when the files are
// missing or the skeleton cannot be read.
skeleton::SkeletonNode* loadSkeletonNode(const std::string& name, float scale, std::string& why);

// "animations/home_screen.json" -> "home_screen".
std::string skeletonBaseName(const std::string& jsonPath);

}  // namespace host
