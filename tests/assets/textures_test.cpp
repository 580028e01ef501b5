// Every texture of the inventory, as generated into the asset folder, decoded by the engine.
#include <gtest/gtest.h>

#include <string>

#include "AssetTestSupport.h"
#include "engine/Image.h"

TEST(AssetTextures, EveryInventoryTextureDecodesToAVisiblePicture) {
    testsupport::Harness harness;
    const Json::Value inventory = assettest::inventory();
    ASSERT_GT(inventory["textures"].size(), 0u);
    for (const std::string& name : assettest::strings(inventory["textures"])) {
        SCOPED_TRACE(name);
        harness.clearLog();
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(testsupport::Harness::assetDir() + "/" + name));
        EXPECT_TRUE(harness.logLines().empty());
        EXPECT_GT(image.getWidth(), 0);
        EXPECT_GT(image.getHeight(), 0);
        // Not blank: some pixel shows, and not every shown pixel has one colour, except the pixel
        // texture that is meant to be plain white.
        const auto& px = image.getData();
        bool shows = false, varies = false;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            shows = shows || px[i + 3] > 0;
            varies = varies || px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2] || px[i + 3] != px[3];
        }
        EXPECT_TRUE(shows);
        if (name != "textures/misc/white_pixel.png") {
            EXPECT_TRUE(varies) << "a single flat colour";
        }
    }
}
