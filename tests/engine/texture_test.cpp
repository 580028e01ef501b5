/*
 * Follows an image from encoded bytes to a shared texture. Image turns PNG, JPEG and WebP input
 * into RGBA bytes or fails with one log line, TextureCache hands out one texture per full path,
 * and Texture2D chooses three or four bytes a pixel from the alpha it is given. A LogCapture has
 * to exist before the call it watches, so each one is built just ahead of that call. Where the
 * outcome depends on who still holds a reference, the autorelease pool is cleared by hand.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "EngineFixtureTest.h"
#include "ResourceTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ImageHeader.h"
#include "engine/TextureCache.h"

using namespace engine;
using restest::fixture;
using restest::LogCapture;

namespace {

using TextureCacheTest = restest::EngineFixtureTest;

// Does no bounds check, so the caller must first make sure that the data holds width * height * 4
// bytes and that x and y lie inside the image.
std::vector<uint8_t> pixel(const Image& image, int x, int y) {
    const auto& d = image.getData();
    // Rows are packed without padding. In a 4-wide image, pixel (0, 1) starts at (1 * 4 + 0) * 4 =
    // byte 16.
    const size_t at = (size_t(y) * size_t(image.getWidth()) + size_t(x)) * 4;
    return {d[at], d[at + 1], d[at + 2], d[at + 3]};
}

}  // namespace

TEST(Image, DecodesPngJpegWebpToStraightRgba) {
    struct Case {
        const char* file;
        int w, h;
        int x, y;
        std::vector<uint8_t> rgba;
        // Largest allowed difference per channel. JPEG is lossy, so its colour may drift by up to
        // 4; the PNG and WebP cases must match exactly.
        int tolerance;
    } cases[] = {
        {"rgba_4x2.png", 4, 2, 0, 0, {255, 0, 0, 255}, 0},
        {"rgba_4x2.png", 4, 2, 2, 0, {0, 0, 255, 255}, 0},
        {"rgba_4x2.png", 4, 2, 3, 0, {255, 255, 255, 0}, 0},  // transparent white stays white
        {"rgba_4x2.png", 4, 2, 0, 1, {10, 20, 30, 128}, 0},   // not premultiplied
        {"rgba_4x2.png", 4, 2, 3, 1, {0, 0, 0, 255}, 0},
        {"orange_8x8.jpg", 8, 8, 5, 6, {200, 100, 50, 255}, 4},
        {"blue_6x3.webp", 6, 3, 5, 2, {0, 128, 255, 255}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        Image image;
        ASSERT_TRUE(image.initWithImageFile(fixture(c.file)));
        EXPECT_EQ(image.getWidth(), c.w);
        EXPECT_EQ(image.getHeight(), c.h);
        // Fatal on purpose: pixel() below would read past the end of a short buffer. A 4 x 2 image
        // needs 32 bytes.
        ASSERT_EQ(image.getData().size(), size_t(c.w * c.h * 4));
        const auto got = pixel(image, c.x, c.y);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.rgba[i], c.tolerance) << "channel " << i;
    }
}

TEST(Image, BadInputFailsWithOneLogLine) {
    struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"text named .png", fixture("not_an_image.png")},
        {"missing file", fixture("no_such_image.png")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the lines of the previous one out of the count.
        LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(c.path));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(log.lines.size(), 1u);
    }
    LogCapture log;
    Image image;
    // The PNG signature is whole but the data stops inside the name of the first chunk, so the
    // input looks like a PNG yet carries no size.
    const uint8_t truncatedPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H'};
    EXPECT_FALSE(image.initWithImageData(truncatedPng, sizeof truncatedPng, "truncated"));
    ASSERT_EQ(log.lines.size(), 1u);
    // rfind with position 0 can match only at the start, which makes this a "starts with" test.
    // The name passed as third argument ends up in the message.
    EXPECT_EQ(log.lines[0].rfind("Image: cannot decode truncated", 0), 0u) << log.lines[0];
}

TEST(Image, HeaderSizesAreReadWithoutDecoding) {
    for (const auto& [file, w, h] : {std::tuple{"rgba_4x2.png", 4u, 2u}, std::tuple{"orange_8x8.jpg", 8u, 8u},
                                     std::tuple{"blue_6x3.webp", 6u, 3u}}) {
        SCOPED_TRACE(file);
        const std::string bytes = restest::readFile(fixture(file));
        // Reset for each file, so a size left from the previous one cannot pass for a fresh
        // result.
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(readImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), width, height));
        EXPECT_EQ(width, w);
        EXPECT_EQ(height, h);
    }
    const uint8_t text[] = {'h', 'e', 'l', 'l', 'o'};
    std::uint32_t width = 0, height = 0;
    EXPECT_FALSE(readImageSize(text, sizeof text, width, height));
}

// Decoding 60000 x 60000 pixels to RGBA would take 14.4 billion bytes, so the size has to be
// judged from the header alone. These inputs hold no complete picture and would fail in the
// decoder too; the "claims" message is what shows that the header check stopped them.
TEST(Image, AHeaderClaimingMoreThanCanBeDrawnIsRefusedBeforeDecoding) {
    // 60000 x 60000 in PNG, JPEG (a baseline frame) and WebP (an extended canvas) headers.
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                      0, 0, 0xea, 0x60, 0, 0, 0xea, 0x60, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4, 'J', 'F', 0xff, 0xc0, 0, 17, 8,
                                       0xea, 0x60, 0xea, 0x60, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    // WebP stores each canvas side less one, low byte first, so 60000 is written as 59999
    // (0xea5f), unlike the 0xea60 of the other two.
    std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 30, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', 'X',
                                 10, 0, 0, 0, 0, 0, 0, 0, 0x5f, 0xea, 0, 0x5f, 0xea, 0};
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {{"png", png}, {"jpeg", jpeg}, {"webp", webp}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size(), what));
        EXPECT_TRUE(image.isEmpty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("claims 60000x60000 pixels"), std::string::npos) << log.lines[0];
    }
    // At the limit the header is no reason to refuse: the decoder has its say.
    const std::vector<uint8_t> atLimit = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                          0, 0, 0x20, 0, 0, 0, 0, 1, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    LogCapture log;
    Image image;
    // Still a failure, since no pixel data follows the header, but the message must now come from
    // a step other than the size check.
    EXPECT_FALSE(image.initWithImageData(atLimit.data(), atLimit.size(), "limit"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].find("claims"), std::string::npos) << log.lines[0];
}

TEST_F(TextureCacheTest, SharesOneTexturePerFullPath) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* byName = cache->addImage("rgba_4x2.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getPixelsWide(), 4);
    EXPECT_EQ(byName->getPixelsHigh(), 2);
    EXPECT_FALSE(byName->isOpaque());
    // The short name and the full path resolve to the same entry, so neither this call nor the
    // next adds a texture and the count stays at 1.
    EXPECT_EQ(cache->addImage(fixture("rgba_4x2.png")), byName);
    EXPECT_EQ(cache->addImage("rgba_4x2.png"), byName);
    EXPECT_EQ(cache->getTextureForKey("rgba_4x2.png"), byName);
    EXPECT_EQ(cache->getTextureForKey(fixture("rgba_4x2.png")), byName);
    EXPECT_EQ(cache->getTextureCount(), 1u);

    Texture2D* white = cache->addImage("white_16x8.png");
    ASSERT_NE(white, nullptr);
    EXPECT_TRUE(white->isOpaque());
    EXPECT_NE(white->id(), byName->id());
    EXPECT_EQ(cache->getTextureForKey("orange_8x8.jpg"), nullptr) << "lookups do not load";
}

TEST_F(TextureCacheTest, FailuresGiveNullAndAreLoggedOnce) {
    TextureCache* cache = TextureCache::getInstance();
    struct Case {
        const char* name;
        const char* logStart;
    } cases[] = {
        {"textures/icons/home_normal.png", "TextureCache: image textures/icons/home_normal.png not found"},
        {"not_an_image.png", "Image: cannot decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(cache->addImage(c.name), nullptr);
        // The second attempt fails silently: one line for two calls means that the cache reports a
        // failing name just once.
        EXPECT_EQ(cache->addImage(c.name), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind(c.logStart, 0), 0u) << log.lines[0];
    }
    // A failed load leaves no entry behind, not even an empty one.
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DropUnusedKeepsTexturesInUse) {
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Texture2D> held = cache->addImage("rgba_4x2.png");
    // A raw pointer holds no reference. Once the cache drops this texture the pointer must not be
    // used, so later checks go by key.
    Texture2D* unheld = cache->addImage("white_16x8.png");
    ASSERT_NE(unheld, nullptr);
    AutoreleasePool::current().clear();  // the creation reference goes; the cache and `held` remain
    // Has to come after the pool is cleared, or the pending creation reference would still count
    // as a use of the white texture.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("rgba_4x2.png"), held.get());
    EXPECT_EQ(cache->getTextureForKey("white_16x8.png"), nullptr);

    held.reset();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);

    // A removed texture is decoded afresh, as a new texture.
    Texture2D* again = cache->addImage("rgba_4x2.png");
    ASSERT_NE(again, nullptr);
    cache->removeTextureForKey("rgba_4x2.png");
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// Without transparency a texture keeps three bytes a pixel; its pixels read back the same and its
// alpha is 255 everywhere. One transparent pixel keeps the alpha channel; new pixels decide anew.
TEST(Texture, OpaquePixelsAreKeptWithoutAlpha) {
    // Starts from an empty pool. The clear at the end drops this test's creation reference, while
    // `t` keeps the texture alive until the scope closes.
    engine::AutoreleasePool::current().clear();
    const std::vector<uint8_t> opaque = {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255};
    engine::RefPtr<engine::Texture2D> t(engine::Texture2D::createWithPixels(2, 2, opaque));
    EXPECT_TRUE(t->isOpaque());
    EXPECT_EQ(t->getChannels(), 3);
    // 2 * 2 pixels * 3 bytes = 12; with alpha it would be 16.
    EXPECT_EQ(t->getByteSize(), 12u);
    EXPECT_EQ(t->pixels(), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3}));
    EXPECT_EQ(t->rgbaPixels(), opaque);
    EXPECT_EQ(t->alphaAt(1, 1), 255);
    // Valid x values are 0 and 1. Outside the texture alpha is 0 even when the texture is opaque.
    EXPECT_EQ(t->alphaAt(2, 0), 0) << "outside";

    std::vector<uint8_t> seeThrough = opaque;
    // Byte 7 is the alpha of pixel (1, 0): that pixel starts at byte 4 and alpha is its fourth
    // byte.
    seeThrough[7] = 128;
    t->setPixels(2, 2, seeThrough);
    EXPECT_FALSE(t->isOpaque());
    EXPECT_EQ(t->getChannels(), 4);
    EXPECT_EQ(t->pixels(), seeThrough);
    EXPECT_EQ(t->rgbaPixels(), seeThrough);
    EXPECT_EQ(t->alphaAt(1, 0), 128);
    engine::AutoreleasePool::current().clear();
}
