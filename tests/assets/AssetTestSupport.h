#pragma once
// Shared by the checks of the generated assets: the inventory the generator worked from, and
// search paths that point the engine at the generated asset folder.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "support/Harness.h"

namespace assettest {

// tools/assetgen/inventory.json of the source tree; a null value (and a test failure) when unreadable.
inline Json::Value inventory() {
    std::ifstream in(std::string(TOYPHONE_SOURCE_DIR) + "/tools/assetgen/inventory.json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream source(text.str());
    if (!Json::parseFromStream(builder, source, &root, &errors) || !root.isObject()) {
        ADD_FAILURE() << "inventory.json unreadable: " << errors;
        return Json::Value();
    }
    return root;
}

inline std::vector<std::string> strings(const Json::Value& list) {
    std::vector<std::string> out;
    for (const Json::Value& v : list) out.push_back(v.asString());
    return out;
}

// The generated asset folder as the only search path, for the lifetime of the object.
struct AssetSearchPath {
    AssetSearchPath() {
        saved = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::Harness::assetDir()});
    }
    ~AssetSearchPath() { engine::FileUtils::getInstance()->setSearchPaths(saved); }
    std::vector<std::string> saved;
};

}  // namespace assettest
