// A screen that has gone gives back what only it used: once it is popped, the parsed skeletons no
// node shows leave the skeleton cache (beyond its byte budget) and their atlas pages, with every
// other texture no node holds, leave the texture cache. The screens still shown keep theirs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestScreens.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "phone/DialerScene.h"
#include "phone/HomeScene.h"
#include "phone/MessageScene.h"
#include "play/BlastGameScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"
#include "shell/MemoryBudgets.h"
#include "shell/SkeletonCache.h"
#include "support/GameHarness.h"

namespace {

using testsupport::GameHarness;

struct ScreenCase {
    const char* name;
    std::function<engine::Scene*()> create;
    const char* page;  // an atlas page that only this screen shows
};

const ScreenCase kScreens[] = {
    {"dialer", [] { return Game::DialerScene::createScene(0, ""); }, "animations/dialer_screen.png"},
    {"contacts", phonetest::contactsScene, "animations/contactlist.png"},
    {"messages", [] { return Game::MessageScene::createScene(); }, "animations/message_keypad.png"},
    {"music", [] { return Game::MusicScene::createScene(0); }, "animations/music_screen.png"},
    {"game corner", [] { return Game::GameSelectionScene::createScene(); }, "animations/game_selection.png"},
};

class ScreenMemory : public ::testing::Test {
protected:
    void SetUp() override {
        cache->clear();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        cache->setByteBudget(Game::SkeletonCache::kDefaultByteBudget);
        cache->clear();
    }
    // Home, with what building it warmed up let go by a first screen come and gone.
    // (The harness resets the director, hook and all: it is set once the harness stands.)
    void openHome(GameHarness& h) {
        Game::releasePicturesOnLeavingScreens();
        h.director().runWithScene(Game::HomeScene::createScene(false));
        h.step(0.5f);
        h.director().pushScene(Game::MessageScene::createScene());
        h.step(1.f);
        h.director().popScene();
        h.step(1.f);
    }
    static std::string full(const char* asset) { return engine::FileUtils::getInstance()->fullPathForFilename(asset); }
    static bool cached(const char* asset) {
        return engine::TextureCache::getInstance()->getTextureForKey(full(asset)) != nullptr;
    }

    Game::SkeletonCache* cache = Game::SkeletonCache::shared();
};

TEST_F(ScreenMemory, AScreenLeftGivesBackItsTexturesAndParsedSkeletons) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        cache->clear();
        cache->setByteBudget(0);
        openHome(h);
        ASSERT_EQ(h.runningScreenName(), "Game::HomeScene");
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        const std::size_t homeTextures = textures->getTextureCount(), homeSkeletons = cache->size();
        ASSERT_FALSE(full(c.page).empty());
        EXPECT_FALSE(cached(c.page));

        h.director().pushScene(c.create());
        h.step(1.5f);
        EXPECT_TRUE(cached(c.page)) << "the screen shows its page";
        EXPECT_GT(textures->getTextureCount(), homeTextures);
        EXPECT_GT(cache->size(), homeSkeletons);

        h.director().popScene();
        h.step(1.f);
        ASSERT_EQ(h.runningScreenName(), "Game::HomeScene");
        EXPECT_FALSE(cached(c.page)) << "its page has gone";
        EXPECT_EQ(textures->getTextureCount(), homeTextures);
        EXPECT_EQ(cache->size(), homeSkeletons);
        EXPECT_EQ(cache->unusedBytes(), 0u);
    }
}

// With room in the budget the skeletons of a screen left stay parsed (a screen that comes again
// is quick), up to the budget and no further; the home screen's own stay whatever the budget.
TEST_F(ScreenMemory, TheSkeletonBudgetKeepsWhatFitsOfScreensLeft) {
    GameHarness h;
    cache->setByteBudget(0);
    openHome(h);
    const std::size_t homeSkeletons = cache->size();
    cache->setByteBudget(std::size_t(6) << 20);
    for (const ScreenCase& c : kScreens) {
        h.director().pushScene(c.create());
        h.step(1.5f);
        h.director().popScene();
        h.step(1.f);
        EXPECT_LE(cache->unusedBytes(), std::size_t(6) << 20) << c.name;
    }
    EXPECT_GT(cache->size(), homeSkeletons) << "something of the screens left stays parsed";
    EXPECT_GT(cache->unusedBytes(), 0u);
    cache->setByteBudget(0);
    EXPECT_EQ(cache->unusedBytes(), 0u);
    EXPECT_EQ(cache->size(), homeSkeletons);
}

// A screen covered by another keeps everything: nothing is freed on a push.
TEST_F(ScreenMemory, ACoveredScreenKeepsItsPictures) {
    GameHarness h;
    cache->setByteBudget(0);
    Game::releasePicturesOnLeavingScreens();
    h.director().runWithScene(Game::GameSelectionScene::createScene());
    h.step(1.f);
    h.director().pushScene(Game::BlastGameScene::createScene(Game::Balloons));
    h.step(3.f);
    bool balloons = false;
    for (const char* colour : {"blue", "green", "orange", "pink", "purple", "yellow", "red"})
        balloons = balloons || cached(("animations/balloon_" + std::string(colour) + ".png").c_str());
    ASSERT_TRUE(balloons) << "balloons rise";
    h.director().popScene();
    h.step(1.f);
    EXPECT_TRUE(cached("animations/game_selection.png"));
    for (const char* colour : {"blue", "green", "orange", "pink", "purple", "yellow", "red"})
        EXPECT_FALSE(cached(("animations/balloon_" + std::string(colour) + ".png").c_str())) << colour;
}

}  // namespace
