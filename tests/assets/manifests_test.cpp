// The local voice-pack manifests of the inventory, as generated into the asset folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "AssetTestSupport.h"
#include "engine/AssetManifest.h"

TEST(AssetManifests, EveryLocalManifestReadsAsAnEmptyPackWithoutAddresses) {
    const Json::Value inventory = assettest::inventory();
    ASSERT_GT(inventory["manifests"].size(), 0u);
    for (const std::string& path : assettest::strings(inventory["manifests"])) {
        SCOPED_TRACE(path);
        std::ifstream in(testsupport::Harness::assetDir() + "/" + path);
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        // Server addresses are never built into the app.
        EXPECT_EQ(text.str().find("://"), std::string::npos);
        engine::AssetManifest manifest;
        ASSERT_TRUE(manifest.parse(text.str()));
        EXPECT_EQ(manifest.getVersion(), "0");
        EXPECT_TRUE(manifest.getAssets().empty());
        EXPECT_EQ(manifest.getPackageUrl(), "");
        EXPECT_EQ(manifest.getManifestUrl(), "");
        EXPECT_EQ(manifest.getVersionUrl(), "");
    }
}
