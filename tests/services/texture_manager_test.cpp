/*
 * Checks how the texture registry turns names into files and sizes, and what it gives when a file
 * or a name is missing. The fixture has only a few of the registered images, so most lookups end
 * at the 64x64 error image. Missing files are logged when an entry is registered, while images are
 * measured later, on first use. The registry and the texture cache are shared by the whole
 * process, so each test starts and ends by emptying both. Tests that count log lines depend on
 * whether the capture starts before or after the registry is built.
 */
#include <functional>
#include <string>

#include "ServiceTest.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "services/TextureManager.h"

using Game::TextureManager;

namespace {

// SetUp clears the cache and the registry so that counts start from zero. TearDown drops the
// registry first, then the images, and the base fixture last.
class TextureManagerTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        engine::TextureCache::getInstance()->removeAllTextures();
        TextureManager::releaseShared();
    }
    void TearDown() override {
        TextureManager::releaseShared();
        engine::TextureCache::getInstance()->removeAllTextures();
        ServiceTest::TearDown();
    }
};

TEST_F(TextureManagerTest, MissingFileIsReplacedByTheErrorImageAndLogged) {
    // The capture has to exist before shared() builds the registry, because that is when the
    // missing files are reported.
    LogCapture log;
    auto textures = TextureManager::shared();
    EXPECT_EQ(textures->getTextureFileName(Game::IconHomeNormal), "textures/misc/error.png");
    EXPECT_EQ(textures->getRect(Game::IconHomeNormal), engine::Rect(0, 0, 64, 64));
    const auto lines = log.startingWith("TextureManager: ");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "TextureManager: file textures/icons/home_normal.png not found. Replacing with error.png"),
              lines.end());
    // The fixture holds 3 of the 58 files; each missing one is reported once, at construction.
    EXPECT_EQ(lines.size(), 55u);
    // A further lookup of a missing entry must not log again, so the count stays at 55.
    textures->getTextureInfo(Game::IconHomeNormal);
    EXPECT_EQ(log.startingWith("TextureManager: ").size(), 55u);
}

TEST_F(TextureManagerTest, RegisteredImageIsMeasuredOnFirstUse) {
    auto textures = TextureManager::shared();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u);  // nothing loaded at construction
    // The first round measures the image, the second reads the entry again; both must give the
    // same size.
    for (int i = 0; i < 2; ++i) {
        const Game::TextureInfo info = textures->getTextureInfo(Game::IconCloseNormal);
        EXPECT_EQ(info.fileName, "textures/icons/close_normal.png");
        EXPECT_EQ(info.rect, engine::Rect(0, 0, 256, 128));
    }
    // The cache is keyed by the full path, while the registry hands out the relative name.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(fixtureAssets() + "textures/icons/close_normal.png"),
              nullptr);
    engine::Sprite* sprite = textures->createSprite(Game::IconCloseNormal);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 256, 128));
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 256);
}

TEST_F(TextureManagerTest, UnregisteredNamesGiveTheErrorEntry) {
    auto textures = TextureManager::shared();
    // The error entry is looked up first here, so it is already measured when the unknown ids fall
    // back to it. The next test covers the opposite order.
    const Game::TextureInfo errorEntry = textures->getTextureInfo(Game::ErrorTexture);
    EXPECT_EQ(errorEntry.fileName, "textures/misc/error.png");
    EXPECT_EQ(errorEntry.rect, engine::Rect(0, 0, 64, 64));
    // Numbers without a registered entry, both between the known names and beyond them. They are
    // cast because the enum has no names for them.
    for (int id : {4, 5, 11, 42, 100}) {
        const Game::TextureInfo info = textures->getTextureInfo(static_cast<Game::TextureNames>(id));
        EXPECT_EQ(info.fileName, errorEntry.fileName) << id;
        EXPECT_EQ(info.rect, errorEntry.rect) << id;
    }
    // The per-language table is empty: every lookup falls back the same way.
    EXPECT_EQ(textures->getLocTextureFileName(static_cast<Game::LocTextureNames>(0)), "textures/misc/error.png");
    EXPECT_EQ(textures->getLocTextureFileName(static_cast<Game::LocTextureNames>(3), Game::German),
              "textures/misc/error.png");
}

TEST_F(TextureManagerTest, AnUnregisteredNameShowsTheErrorImageAtItsSizeFromTheFirstLookUp) {
    // Each lookup runs on a fresh registry, so that nothing has measured the error entry before.
    const std::function<engine::Sprite*(TextureManager&)> makers[] = {
        [](TextureManager& t) { return t.createSprite(static_cast<Game::TextureNames>(42)); },
        [](TextureManager& t) { return t.createLocSprite(static_cast<Game::LocTextureNames>(3), Game::German); },
    };
    for (const auto& make : makers) {
        // Without this the first maker would measure the error entry and the second would no
        // longer test a first lookup.
        TextureManager::releaseShared();
        engine::Sprite* sprite = make(*TextureManager::shared());
        ASSERT_NE(sprite, nullptr);
        ASSERT_NE(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 64);
        // The size must come from the image itself; an unmeasured entry would give the sprite an
        // empty area although its texture is loaded.
        EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 64, 64));
        EXPECT_EQ(sprite->getContentSize(), engine::Size(64, 64));
    }
}

TEST_F(TextureManagerTest, PerLanguageEntriesFollowThePathRule) {
    auto textures = TextureManager::shared();
    const auto title = static_cast<Game::LocTextureNames>(0);
    const auto banner = static_cast<Game::LocTextureNames>(1);
    // Started after shared(), so the 55 lines of the construction are not counted.
    LogCapture log;
    // The last argument says where the locale goes: true puts it after the middle part, false
    // before it. The third call thus gives textures/loc/title + _ + de + .png, which is the one
    // title that exists.
    textures->addLocTextureInfo(title, "textures/", "_", ".png", true);          // textures/ + _ + de + .png
    textures->addLocTextureInfo(banner, "textures/loc/", "", ".png", false);      // locale before the middle
    textures->addLocTextureInfo(title, "textures/loc/title", "_", ".png", true);  // replaces the first rule
    // Every missing file is reported: 14 + 14 + 13 (only German's title exists).
    EXPECT_EQ(log.startingWith("TextureManager: ").size(), 41u);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "TextureManager: file textures/loc/zh-TW.png not found. Replacing with error.png"),
              log.lines.end());

    EXPECT_EQ(textures->getLocTextureFileName(title, Game::German), "textures/loc/title_de.png");
    EXPECT_EQ(textures->getLocRect(title, Game::German), engine::Rect(0, 0, 4, 2));
    EXPECT_EQ(textures->getLocTextureFileName(title, Game::Hindi), "textures/misc/error.png");
    EXPECT_EQ(textures->getLocRect(banner, Game::Hindi), engine::Rect(0, 0, 64, 64));

    // Without a language: the current one of the settings.
    EXPECT_EQ(textures->getLocTextureFileName(title), "textures/misc/error.png");
    // Only the setting changes, not the registry. The same call without a language now finds the
    // German title, so the language is read at each lookup.
    Game::SettingsManager::shared()->setLanguage(Game::German);
    EXPECT_EQ(textures->getLocTextureFileName(title), "textures/loc/title_de.png");
    engine::Sprite* sprite = textures->createLocSprite(title);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 4, 2));
}

TEST_F(TextureManagerTest, PreloadFillsTheCacheAndFontsAreFixed) {
    auto textures = TextureManager::shared();
    textures->preloadTextures();
    // close_normal, white_pixel and error.png (the substitute of every missing file).
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 3u);
    // A registered image smaller than the error image shows that the size is really measured and
    // is not the fallback.
    EXPECT_EQ(textures->getRect(Game::WhitePixel), engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(textures->getSystemFontName(Game::MainFont), "arial.ttf");
    EXPECT_EQ(textures->getSystemFontName(Game::SecondFont), "arial.ttf");
    // Fonts have no fallback entry: 2 is past the two known fonts and throws, unlike an unknown
    // texture name.
    EXPECT_THROW(textures->getSystemFontName(static_cast<Game::SystemFontNames>(2)), std::out_of_range);
}

TEST_F(TextureManagerTest, ReleaseBuildsAFreshRegistry) {
    auto first = TextureManager::shared();
    // Points a name whose file is missing at an image that exists, so the old and the new registry
    // can be told apart.
    first->addTextureInfo(Game::IconHomeNormal, "textures/icons/close_normal.png");
    TextureManager::releaseShared();
    EXPECT_EQ(first->getTextureFileName(Game::IconHomeNormal), "textures/icons/close_normal.png");  // still held
    auto second = TextureManager::shared();
    // The old registry is still held by first, so the new one can't reuse its address and the
    // comparison means something.
    EXPECT_NE(second, first);
    // A change made with addTextureInfo belongs to that registry only; the fresh one is back at
    // the error image.
    EXPECT_EQ(second->getTextureFileName(Game::IconHomeNormal), "textures/misc/error.png");
}

}  // namespace
