/*
 * Turns a loosely written skeleton name into a pair of JSON and atlas paths, and loads a node from
 * them. resolveSkeleton strips the extension and looks for both files, and loadSkeletonNode builds
 * on it, passing its reason for a failure on to the caller.
 */
#include "SkeletonFiles.h"

#include "engine/FileUtils.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonNode.h"

namespace host {

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

bool resolveSkeleton(const std::string& name, SkeletonFiles& out, std::string& why) {
    std::string stem = name;
    // ".json" is tried before ".atlas", and each is cut at most once: "a.json" and "a.atlas" both
    // become "a".
    for (const char* ext : {".json", ".atlas"})
        if (endsWith(stem, ext)) stem.resize(stem.size() - std::string(ext).size());
    if (stem.empty()) {
        why = "no skeleton name";
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    // As written first, then in the folder where every skeleton of the game lives.
    for (const std::string& candidate : {stem, "animations/" + stem}) {
        if (!files->isFileExist(candidate + ".json")) continue;
        // A JSON without its atlas ends the search with an error, even if the next folder holds a
        // complete pair.
        if (!files->isFileExist(candidate + ".atlas")) {
            why = "no atlas " + candidate + ".atlas beside " + candidate + ".json";
            return false;
        }
        out.json = candidate + ".json";
        out.atlas = candidate + ".atlas";
        return true;
    }
    why = "no skeleton " + stem + ".json on the search paths";
    return false;
}

skeleton::SkeletonNode* loadSkeletonNode(const std::string& name, float scale, std::string& why) {
    SkeletonFiles files;
    if (!resolveSkeleton(name, files, why)) return nullptr;
    skeleton::SkeletonNode* node = Game::createScrambledSkeleton(files.json, files.atlas, scale);
    if (!node || !node->isLoaded()) {
        why = "cannot read the skeleton " + files.json;
        return nullptr;
    }
    return node;
}

std::string skeletonBaseName(const std::string& jsonPath) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    std::string base = jsonPath.substr(jsonPath.find_last_of('/') + 1);
    if (endsWith(base, ".json")) base.resize(base.size() - 5);
    return base;
}

}  // namespace host
