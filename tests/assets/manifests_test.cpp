// The local voice-pack manifests of the inventory, as generated into the asset folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "AssetTestSupport.h"

TEST(AssetManifests, EveryLocalManifestNamesItsLanguageAndPackFolderAndNoAddress) {
    const Json::Value inventory = assettest::inventory();
    ASSERT_GT(inventory["manifests"].size(), 0u);
    const std::string prefix = "assets_manager/Quiltwork_local_", suffix = ".manifest";
    for (const std::string& path : assettest::strings(inventory["manifests"])) {
        SCOPED_TRACE(path);
        ASSERT_EQ(path.rfind(prefix, 0), 0u);
        const std::string code = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
        std::ifstream in(testsupport::Harness::assetDir() + "/" + path);
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        // Server addresses come from the settings file at run time, never from the assets.
        EXPECT_EQ(text.str().find("://"), std::string::npos);
        Json::Value doc;
        std::string errors;
        std::istringstream source(text.str());
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), source, &doc, &errors)) << errors;
        EXPECT_EQ(doc["language"].asString(), code);
        EXPECT_TRUE(doc["version"].isString());
        EXPECT_TRUE(doc["packages"].isObject());
        ASSERT_EQ(doc["searchPaths"].size(), 1u);
        EXPECT_EQ(doc["searchPaths"][0].asString(), "sound_pack_" + code + "/");
        EXPECT_EQ(doc["remoteManifest"].asString(), "Quiltwork_" + code + ".manifest");
    }
}
