/*
 * Runs a preloader that gathers texture names from atlases and a plain list, decodes them on a
 * worker thread and hands them to the shared texture cache while frames run. A test creates the
 * preloader, calls waitFor() to let frames pass, then looks the textures up by full path. The
 * cache outlives a single test, so the fixture empties it before and after each one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "shell/TexturePreloader.h"
#include "support/GameHarness.h"

namespace {

using Game::TexturePreloader;
using testsupport::GameHarness;

struct TexturePreloaderTest : ::testing::Test {
    GameHarness h;
    // The harness is a member, so it exists before this body runs and is still there when the
    // destructor empties the cache.
    TexturePreloaderTest() { engine::TextureCache::getInstance()->removeAllTextures(); }
    ~TexturePreloaderTest() override { engine::TextureCache::getInstance()->removeAllTextures(); }

    void writeFile(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test reads it.
        std::ofstream(h.writableDir() + name) << text;
    }
    // Frames until the preloader is done (its worker runs on its own), at most two seconds.
    void waitFor(TexturePreloader* preloader) {
        // 200 rounds of 10 ms make the two seconds. Running out of time is not reported here, so a
        // test that needs the end must check isDone() itself.
        for (int i = 0; i < 200 && !preloader->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            h.frame();
        }
    }
    // Cache lookups in these tests use the resolved path as the key, so a relative asset name has
    // to go through here first.
    static std::string full(const std::string& asset) {
        return engine::FileUtils::getInstance()->fullPathForFilename(asset);
    }
};

TEST_F(TexturePreloaderTest, AtlasPagesAreTheLinesThatStartABlock) {
    // The text mixes a leading blank line, LF and CRLF endings. The line "\r\n" must count as
    // blank for two.png to start a block, and region_a must not pass for a page because it follows
    // no blank line.
    writeFile("two.atlas",
              "\none.png\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\nregion_a\n"
              "  rotate: false\n  xy: 0, 0\n\r\ntwo.png\r\nsize: 4,4\r\nregion_b\r\n  xy: 1, 1\r\n");
    EXPECT_EQ(TexturePreloader::atlasPages(h.writableDir() + "two.atlas"),
              (std::vector<std::string>{h.writableDir() + "one.png", h.writableDir() + "two.png"}));
    // Pages take the folder of their atlas as it was given, so a relative atlas path yields a
    // relative page path.
    EXPECT_EQ(TexturePreloader::atlasPages("animations/bird.atlas"),
              (std::vector<std::string>{"animations/bird.png"}));
    EXPECT_TRUE(TexturePreloader::atlasPages("animations/no_such.atlas").empty());
}

TEST_F(TexturePreloaderTest, DecodedTexturesReachTheCacheOnTheMainThreadAndStayWhileKept) {
    // One listed file does not exist. It must not keep isDone() from turning true.
    engine::RefPtr<TexturePreloader> preloader =
        TexturePreloader::create({"animations/bird.atlas"}, {"textures/icons/close_normal.png", "no/such.png"});
    // Nothing lands in the cache off the main thread.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(full("animations/bird.png")), nullptr);
    waitFor(preloader.get());
    ASSERT_TRUE(preloader->isDone());
    engine::Texture2D* page = engine::TextureCache::getInstance()->getTextureForKey(full("animations/bird.png"));
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->getPixelsWide(), 0);
    // What a screen asks for later is the preloaded texture, not a second decode.
    EXPECT_EQ(engine::TextureCache::getInstance()->addImage("animations/bird.png"), page);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(full("textures/icons/close_normal.png")), nullptr);

    // Kept through a clean-up of unused textures until the preloader goes.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(full("animations/bird.png")), page);
    // The clean-up below can drop the page only if no other reference is left, including any from
    // the autorelease pool. From then on the page pointer may dangle and must not be followed.
    preloader.reset();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(full("animations/bird.png")), nullptr);
}

TEST_F(TexturePreloaderTest, ATextureDecodedMeanwhileIsNotReplaced) {
    engine::RefPtr<TexturePreloader> preloader = TexturePreloader::create({"animations/bird.atlas"}, {});
    // Loads the same page on the main thread while the worker may still be decoding it. Holding a
    // reference keeps the address from being reused, so the comparison below proves identity.
    engine::RefPtr<engine::Texture2D> own(engine::TextureCache::getInstance()->addImage("animations/bird.png"));
    waitFor(preloader.get());
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(full("animations/bird.png")), own.get());
}

TEST_F(TexturePreloaderTest, GoingBeforeItsWorkerEndsIsSafe) {
    // How far the worker has got when its preloader goes is a matter of timing, so several rounds
    // give different timings a chance.
    for (int i = 0; i < 5; ++i) {
        TexturePreloader::create({"animations/bg.atlas", "animations/home_screen.atlas"}, {});
        engine::AutoreleasePool::current().clear();  // gone now, its worker maybe still decoding
    }
    // Gives late results a chance to arrive. With the preloader gone, they must not reach the
    // cache.
    h.frames(3);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(full("animations/bg.png")), nullptr);
}

}  // namespace
