// The headless rasterizer: every pixel of a blended mesh is covered exactly once (no seams along
// shared edges, no gaps), colours blend smoothly across a triangle, textures map in place, and
// bands drawn on several threads give the frame drawn on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "backend/RasterQueue.h"
#include "backend/SoftwareRaster.h"

using namespace engine;

namespace {

constexpr int kW = 64, kH = 48;

struct Canvas {
    Canvas() {
        raster.setTarget(pixels.data(), kW, kH, kW);
        raster.clear(0xFF000000u);
    }
    uint32_t at(int x, int y) const { return pixels[std::size_t(y) * kW + std::size_t(x)]; }
    int red(int x, int y) const { return int((at(x, y) >> 16) & 0xFF); }
    int blue(int x, int y) const { return int(at(x, y) & 0xFF); }
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kW * kH);
    SoftwareRaster raster;
};

RasterPoint pt(float x, float y, Color4B c = Color4B(255, 255, 255, 255), float u = 0, float v = 0) {
    return RasterPoint{x, y, u, v, c};
}

}  // namespace

TEST(SoftwareRaster, BlendedFanCoversEveryPixelOnce) {
    // A fan of six triangles around a centre, corners at fractional positions: any pixel drawn
    // twice comes out brighter, any pixel missed stays black.
    const Color4B half(255, 0, 0, 128);
    const RasterPoint centre = pt(31.3f, 22.7f, half);
    const RasterPoint ring[] = {pt(4.5f, 3.25f, half),  pt(30.1f, 1.6f, half), pt(60.2f, 5.5f, half),
                                pt(61.7f, 44.2f, half), pt(33.3f, 46.9f, half), pt(2.2f, 40.4f, half)};
    Canvas c;
    for (int i = 0; i < 6; ++i) c.raster.fillTriangle(nullptr, BlendMode::Alpha, centre, ring[i], ring[(i + 1) % 6]);
    // Pixels well inside the hexagon-like fan.
    int inside = 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 10; x < 55; ++x, ++inside) ASSERT_EQ(c.red(x, y), 128) << x << "," << y;
    EXPECT_GT(inside, 0);
    EXPECT_EQ(c.red(0, 0), 0) << "outside the fan";
}

TEST(SoftwareRaster, AdjacentQuadsAtFractionalEdgesNeitherOverlapNorGap) {
    Canvas c;
    const Color4B add(0, 0, 100, 255);
    // Two additive quads meeting at x = 20.5 and a third below them meeting at y = 30.5.
    auto quad = [&](float x0, float y0, float x1, float y1) {
        c.raster.fillTriangle(nullptr, BlendMode::Additive, pt(x0, y0, add), pt(x1, y0, add), pt(x1, y1, add));
        c.raster.fillTriangle(nullptr, BlendMode::Additive, pt(x0, y0, add), pt(x1, y1, add), pt(x0, y1, add));
    };
    quad(5.f, 5.f, 20.5f, 30.5f);
    quad(20.5f, 5.f, 40.f, 30.5f);
    quad(5.f, 30.5f, 40.f, 44.f);
    for (int y = 5; y < 44; ++y)
        for (int x = 5; x < 40; ++x) ASSERT_EQ(c.blue(x, y), 100) << x << "," << y;
    EXPECT_EQ(c.blue(40, 20), 0);
    EXPECT_EQ(c.blue(4, 20), 0);
}

TEST(SoftwareRaster, ColoursAndTexelsFollowTheVertices) {
    Canvas c;
    // Red at the left edge, blue at the right, over a 60-pixel wide triangle pair.
    const Color4B r(255, 0, 0, 255), b(0, 0, 255, 255);
    c.raster.fillTriangle(nullptr, BlendMode::Opaque, pt(0, 0, r), pt(60, 0, b), pt(60, 20, b));
    c.raster.fillTriangle(nullptr, BlendMode::Opaque, pt(0, 0, r), pt(60, 20, b), pt(0, 20, r));
    EXPECT_NEAR(c.red(1, 10), 251, 3);
    EXPECT_NEAR(c.red(30, 10), 125, 3);
    EXPECT_NEAR(c.blue(30, 10), 130, 3);
    EXPECT_NEAR(c.blue(58, 10), 251, 3);

    // A 4x2 image stretched over 40x20 pixels, turned a quarter (u runs down the screen): each
    // texel lands on its own 10x10 block.
    const uint32_t texels[8] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,
                                0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008};
    const RasterImage image{texels, 4, 2};
    const Color4B w(255, 255, 255, 255);
    // Screen corners (x, y) -> (u, v): top-left (0, 1), top-right (0, 0), bottom-right (1, 0).
    const RasterPoint tl = pt(0, 22, w, 0, 1), tr = pt(20, 22, w, 0, 0), br = pt(20, 62, w, 1, 0),
                      bl = pt(0, 62, w, 1, 1);
    c.raster.setClip(0, 22, kW, kH);  // the clip cuts off the last texel rows
    c.raster.fillTriangle(&image, BlendMode::Alpha, tl, tr, br);
    c.raster.fillTriangle(&image, BlendMode::Alpha, tl, br, bl);
    EXPECT_EQ(c.blue(15, 25), 1) << "u 0, v 0";
    EXPECT_EQ(c.blue(5, 25), 5) << "u 0, v 1";
    EXPECT_EQ(c.blue(15, 35), 2) << "u 1/4, v 0";
    EXPECT_EQ(c.blue(5, 45), 7) << "u 2/4, v 1";
    EXPECT_EQ(c.blue(5, 21), 0) << "above the clip";
}

TEST(RasterQueue, BandsOnSeveralThreadsGiveTheSameFrameAsOne) {
    // Overlapping blended triangles of every mode, some clipped, over 300 rows (several bands).
    constexpr int w = 120, h = 300;
    std::vector<uint32_t> texels(16 * 16);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = uint32_t(i * 2654435761u) | 0x40000000u;
    const auto shared = std::make_shared<const std::vector<uint32_t>>(texels);
    const RasterImage image{shared->data(), 16, 16};

    auto draw = [&](int helpers) {
        std::vector<uint32_t> px(w * h);
        SoftwareRaster raster;
        raster.setTarget(px.data(), w, h, w);
        RasterQueue queue(raster, helpers);
        queue.begin(0xFF102030u);
        const BlendMode modes[] = {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Additive};
        for (int i = 0; i < 60; ++i) {
            const float x = float((i * 37) % w), y = float((i * 53) % h);
            const Color4B col(uint8_t(i * 40), uint8_t(255 - i * 3), uint8_t(i * 7), uint8_t(60 + i * 3));
            if (i % 7 == 0) raster.setClip(10, 10 + i, 100, 250);
            if (i % 7 == 3) raster.resetClip();
            queue.add(i % 2 ? shared : nullptr, i % 2 ? &image : nullptr, modes[i % 3], pt(x, y, col, 0, 0),
                      pt(x + 70, y + 20, col, 1, 0), pt(x + 10, y + 90, col, 0, 1));
        }
        queue.flush();
        return px;
    };
    const std::vector<uint32_t> alone = draw(0);
    EXPECT_NE(std::count(alone.begin(), alone.end(), 0xFF102030u), long(alone.size())) << "something was drawn";
    for (int run = 0; run < 3; ++run) EXPECT_EQ(draw(3), alone) << run;
}
