// Building the home screen forgets the parsed skeletons no screen shows any more, so their atlas
// pages leave the texture cache, while the skeletons still shown stay shared.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/TextureCache.h"
#include "phone/HomeScene.h"
#include "shell/SkeletonCache.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonNode.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

TEST(HomeSkeletonCache, ASkeletonNoScreenShowsGoesWithItsPageWhenHomeIsBuilt) {
    GameHarness h;
    Game::SkeletonCache* cache = Game::SkeletonCache::shared();
    cache->clear();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    const std::string page = engine::FileUtils::getInstance()->fullPathForFilename("animations/music_screen.png");
    ASSERT_FALSE(page.empty());

    engine::Node* screen = engine::Node::create();
    skeleton::SkeletonNode* music =
        Game::createScrambledSkeleton("animations/music_screen.json", "animations/music_screen.atlas", 1.f);
    ASSERT_TRUE(music->isLoaded());
    screen->addChild(music);
    h.show(screen);

    // Built while the other screen still shows the skeleton: nothing of it may go.
    h.director().replaceScene(Game::HomeScene::createScene(false));
    EXPECT_NE(textures->getTextureForKey(page), nullptr);
    h.step(1.f);
    auto* home = dynamic_cast<Game::HomeScene*>(h.runningScene()->getChildren().at(1));
    ASSERT_NE(home, nullptr);
    const std::weak_ptr<const skeleton::SkeletonData> homeData = home->getHomeSkeleton()->getSkeletonData();

    // Back home again: the music skeleton is shown nowhere now.
    h.director().replaceScene(Game::HomeScene::createScene(false));
    EXPECT_EQ(textures->getTextureForKey(page), nullptr);
    h.step(1.f);
    auto* again = dynamic_cast<Game::HomeScene*>(h.runningScene()->getChildren().at(1));
    ASSERT_NE(again, nullptr);
    // The home skeleton was still shown when the new home was built: shared, not read again.
    ASSERT_FALSE(homeData.expired());
    EXPECT_EQ(again->getHomeSkeleton()->getSkeletonData(), homeData.lock());
}

}  // namespace
