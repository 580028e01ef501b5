/*
 * Draws small scenes with the renderer's software surface and compares single pixels with colours
 * worked out by hand. The fixture opens a frame in SetUp; a test draws into it and finish() ends
 * it and reads it back as a Frame, which is addressed in points. Tests that need more frames must
 * pair beginFrame and endFrame themselves, starting from the one already open. Others watch how
 * many texture copies the renderer keeps and when it drops them, and the last ones save a frame as
 * a PNG.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "backend/SdlRenderer.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "support/PngPixels.h"

using namespace engine;

namespace {

// Alpha is left out: the checks on read-back frames compare colour only.
struct Rgb {
    int r, g, b;
};

// Pixels of a frame addressed like the window: points, origin bottom-left.
class Frame {
public:
    // Expects w * h * 4 bytes with the top row first; scale is pixels per point.
    Frame(std::vector<uint8_t> rgba, int w, int h, float scale) : rgba_(std::move(rgba)), w_(w), h_(h), scale_(scale) {}
    // Turns a point into a pixel and flips y, because the rows run from the top. On a 100x100
    // frame at scale 2, (5, 15) gives column 10 and row 100 - 1 - 30 = 69. There is no range
    // check, so the point must lie inside the frame: y = 50 would give row -1.
    Rgb at(float x, float y) const {
        const int px = int(x * scale_);
        const int py = h_ - 1 - int(y * scale_);
        const uint8_t* p = &rgba_[(std::size_t(py) * std::size_t(w_) + std::size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }

private:
    std::vector<uint8_t> rgba_;
    int w_, h_;
    float scale_;
};

// The tolerance absorbs rounding in the blend arithmetic; `where` names the failing spot.
void expectColor(const Rgb& got, const Rgb& want, const char* where, int tolerance = 2) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

// Corners go bottom-left, top-left, top-right, bottom-right. v is 1 at the bottom and 0 at the
// top, so the first row of the texture's pixels ends up at the top of the rect although y grows
// upwards.
void quad(Renderer& r, const Texture2D* tex, BlendMode blend, Rect rect, Color4B color) {
    const Vertex q[4] = {
        {rect.getMinX(), rect.getMinY(), 0.f, 1.f, color},
        {rect.getMinX(), rect.getMaxY(), 0.f, 0.f, color},
        {rect.getMaxX(), rect.getMaxY(), 1.f, 0.f, color},
        {rect.getMaxX(), rect.getMinY(), 1.f, 1.f, color},
    };
    r.drawQuad(tex, blend, q);
}

// A 2x2 texture: red, green on the top row; blue, transparent on the bottom one.
Texture2D* fourTexels() {
    return Texture2D::createWithPixels(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0});
}

// A single texel, so any spot of a quad shows the same colour and the copy takes 4 bytes.
Texture2D* solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Texture2D::createWithPixels(1, 1, {r, g, b, a});
}

// Empties the autorelease pool when a test ends, so textures made during it do not pile up across
// tests.
struct PoolDrain {
    ~PoolDrain() { AutoreleasePool::current().clear(); }
};

const Color4B kWhite(255, 255, 255, 255);
// Three different channel values, so an untouched pixel cannot be taken for black and swapped
// channels show up.
const Color4B kClear(10, 20, 30, 255);

// Window of 50x50 points on a 100x100 surface: every coordinate goes through the scale.
class SoftwareRendererTest : public ::testing::Test {
protected:
    // Leaves a frame open: a test can draw at once, but must end this frame before it begins
    // another.
    void SetUp() override {
        renderer = SdlRenderer::createSoftware(100, 100);
        ASSERT_TRUE(renderer);
        renderer->beginFrame(Size(50, 50), kClear);
    }
    // Needs an open frame. Every call reads the frame it has just ended, so it can be used again
    // after a new beginFrame.
    Frame finish() {
        renderer->endFrame();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(renderer->readLastFrame(rgba, w, h));
        EXPECT_EQ(w, 100);
        EXPECT_EQ(h, 100);
        return Frame(std::move(rgba), w, h, 2.f);
    }
    // Declared before the renderer and therefore destroyed after it: the renderer goes first, then
    // the pool is emptied.
    PoolDrain drain;
    std::unique_ptr<SdlRenderer> renderer;
};

}  // namespace

TEST_F(SoftwareRendererTest, TexturedQuadKeepsOrientationAndBlendsTransparentTexels) {
    // Lies under the whole textured quad, so the transparent texel has a known colour to reveal.
    quad(*renderer, nullptr, BlendMode::Opaque, Rect(0, 0, 20, 20), Color4B(200, 200, 0, 255));
    quad(*renderer, fourTexels(), BlendMode::Alpha, Rect(0, 0, 20, 20), kWhite);
    const Frame f = finish();
    // Each texel covers 10x10 points, so the four samples sit in the middle of theirs, away from
    // the edges.
    expectColor(f.at(5, 15), {255, 0, 0}, "top-left texel");
    expectColor(f.at(15, 15), {0, 255, 0}, "top-right texel");
    expectColor(f.at(5, 5), {0, 0, 255}, "bottom-left texel");
    expectColor(f.at(15, 5), {200, 200, 0}, "transparent texel shows the layer below");
    expectColor(f.at(30, 30), {10, 20, 30}, "outside: clear colour");
}

TEST_F(SoftwareRendererTest, VertexColourTintsTextureAndFillsUntexturedTriangles) {
    // White times the tint is the tint itself, so the vertex colour can be read off directly.
    quad(*renderer, solid(255, 255, 255, 255), BlendMode::Alpha, Rect(0, 0, 10, 10), Color4B(255, 128, 0, 255));
    const Vertex tri[3] = {{20, 0, 0, 0, Color4B(0, 0, 255, 255)},
                           {40, 0, 0, 0, Color4B(0, 0, 255, 255)},
                           {20, 20, 0, 0, Color4B(0, 0, 255, 255)}};
    const uint16_t idx[3] = {0, 1, 2};
    renderer->drawTriangles(nullptr, BlendMode::Alpha, tri, 3, idx, 3);
    const Frame f = finish();
    expectColor(f.at(5, 5), {255, 128, 0}, "tinted texture");
    expectColor(f.at(22, 2), {0, 0, 255}, "inside the triangle");
    // The slanted edge is where (x - 20) + y = 20. This point gives 18 + 18 = 36 and lies outside,
    // while (22, 2) gives 4 and lies inside.
    expectColor(f.at(38, 18), {10, 20, 30}, "beyond the hypotenuse");
}

TEST_F(SoftwareRendererTest, BlendModes) {
    // The expected values follow from a grey of 128. Alpha 128 is about 0.5, so red gives 255 *
    // 0.5 + 128 * 0.5, about 191, and the other channels fall to 64. Additive keeps the grey and
    // adds: blue reaches about 256 and red 200 + 128 = 328, both held at 255.
    struct Case {
        const char* name;
        BlendMode mode;
        Color4B over;
        Rgb expected;
    };
    // Each case draws over a mid-grey square.
    const Case cases[] = {
        {"alpha half", BlendMode::Alpha, Color4B(255, 0, 0, 128), {191, 64, 64}},
        {"additive half", BlendMode::Additive, Color4B(0, 0, 255, 128), {128, 128, 255}},
        {"additive full", BlendMode::Additive, Color4B(200, 0, 0, 255), {255, 128, 128}},
        {"opaque ignores alpha", BlendMode::Opaque, Color4B(0, 255, 0, 64), {0, 255, 0}},
    };
    for (int i = 0; i < 4; ++i) {
        // Cells are 10 points wide at steps of 12, so neighbours do not touch and the last ends at
        // 46, inside the 50-point window.
        const Rect cell(float(i) * 12, 0, 10, 10);
        quad(*renderer, nullptr, BlendMode::Opaque, cell, Color4B(128, 128, 128, 255));
        // The texture is white, so the blended colour is the case's own vertex colour.
        quad(*renderer, solid(255, 255, 255, 255), cases[i].mode, cell, cases[i].over);
    }
    const Frame f = finish();
    for (int i = 0; i < 4; ++i) expectColor(f.at(float(i) * 12 + 5, 5), cases[i].expected, cases[i].name, 3);
}

TEST_F(SoftwareRendererTest, NestedClipsIntersectAndPopRestores) {
    const Color4B green(0, 255, 0, 255), red(255, 0, 0, 255), blue(0, 0, 255, 255);
    renderer->pushClip(Rect(0, 0, 30, 30));
    renderer->pushClip(Rect(20, 20, 30, 30));  // leaves 20..30 x 20..30
    quad(*renderer, nullptr, BlendMode::Opaque, Rect(0, 0, 50, 50), green);
    renderer->popClip();
    quad(*renderer, nullptr, BlendMode::Opaque, Rect(0, 0, 10, 50), red);  // clipped to y < 30
    // An empty clip must block everything; treating zero size as no clip would paint the window
    // blue.
    renderer->pushClip(Rect(40, 40, 0, 0));  // empty: nothing at all
    quad(*renderer, nullptr, BlendMode::Opaque, Rect(0, 0, 50, 50), blue);
    renderer->popClip();
    // The second pop removes the outer clip, so the stack is empty for the yellow quad.
    renderer->popClip();
    quad(*renderer, solid(255, 255, 0, 255), BlendMode::Opaque, Rect(40, 0, 10, 10), kWhite);  // no clip left
    const Frame f = finish();
    expectColor(f.at(25, 25), {0, 255, 0}, "inside both clips");
    expectColor(f.at(15, 25), {10, 20, 30}, "inside the outer clip only");
    expectColor(f.at(35, 35), {10, 20, 30}, "inside the inner clip only");
    expectColor(f.at(5, 25), {255, 0, 0}, "outer clip after the pop");
    expectColor(f.at(5, 35), {10, 20, 30}, "above the outer clip");
    expectColor(f.at(45, 5), {255, 255, 0}, "after every clip is popped");
}

TEST_F(SoftwareRendererTest, ChangedTextureIsUploadedAgainAndIdleCopiesAreDropped) {
    Texture2D* tex = solid(255, 0, 0, 255);
    quad(*renderer, tex, BlendMode::Opaque, Rect(0, 0, 10, 10), kWhite);
    expectColor(finish().at(5, 5), {255, 0, 0}, "first upload");

    // The same texture object gets new pixels and another size, so a copy looked up by the texture
    // alone would be out of date.
    tex->setPixels(2, 1, {0, 0, 255, 255, 0, 0, 255, 255});
    renderer->beginFrame(Size(50, 50), kClear);
    quad(*renderer, tex, BlendMode::Opaque, Rect(0, 0, 10, 10), kWhite);
    expectColor(finish().at(5, 5), {0, 0, 255}, "new pixels and size");
    // The new copy replaces the old one instead of joining it.
    EXPECT_EQ(renderer->cachedTextureCount(), 1u);

    renderer->setTextureIdleFrames(2);
    // Three frames without the texture are one more than the limit of two.
    for (int i = 0; i < 3; ++i) {
        renderer->beginFrame(Size(50, 50), kClear);
        renderer->endFrame();
    }
    EXPECT_EQ(renderer->cachedTextureCount(), 0u);
}

TEST_F(SoftwareRendererTest, CopiesStayWithinTheirBudgetLeastRecentlyDrawnFirst) {
    // Ends the frame from SetUp, because drawFrame opens its own.
    renderer->endFrame();
    // Four 2x2 textures of 16 bytes each; room for two.
    std::vector<Texture2D*> textures;
    // Plain pointers are enough: the autorelease pool keeps the textures until the fixture drains
    // it.
    for (int i = 0; i < 4; ++i) textures.push_back(fourTexels());
    renderer->setImageBudgetBytes(32);
    auto drawFrame = [&](std::vector<int> which) {
        renderer->beginFrame(Size(50, 50), kClear);
        for (int i : which) quad(*renderer, textures[std::size_t(i)], BlendMode::Alpha, Rect(0, 0, 10, 10), kWhite);
        renderer->endFrame();
    };
    for (int i = 0; i < 4; ++i) {
        drawFrame({i});
        EXPECT_LE(renderer->cachedImageBytes(), 32u) << "after texture " << i;
    }
    EXPECT_EQ(renderer->cachedTextureCount(), 2u);
    // Three in one frame are all kept; the next frame lets the oldest go again.
    drawFrame({0, 1, 2});
    // Three copies of 16 bytes make 48, above the budget of 32: what the current frame draws comes
    // before the limit.
    EXPECT_EQ(renderer->cachedImageBytes(), 48u) << "a copy the frame just used is never dropped";
    drawFrame({3});
    // Texture 3 has to stay, which leaves room for one older copy.
    EXPECT_EQ(renderer->cachedImageBytes(), 32u);
    // What the last frame drew stays: drawn again, it looks the same.
    renderer->beginFrame(Size(50, 50), kClear);
    quad(*renderer, textures[3], BlendMode::Opaque, Rect(0, 0, 20, 20), kWhite);
    expectColor(finish().at(5, 15), {255, 0, 0}, "kept copy");
}

TEST_F(SoftwareRendererTest, CopiesAgeByFramesThatAreNotDrawn) {
    quad(*renderer, solid(0, 255, 0, 255), BlendMode::Opaque, Rect(0, 0, 10, 10), kWhite);
    renderer->endFrame();
    ASSERT_EQ(renderer->cachedTextureCount(), 1u);
    renderer->setTextureIdleFrames(5);
    // A frame that is skipped ages the copies just as a drawn one does, so they cannot linger
    // while nothing is drawn.
    for (int i = 0; i < 5; ++i) renderer->passUndrawnFrame();
    EXPECT_EQ(renderer->cachedTextureCount(), 1u) << "idle for exactly the limit";
    renderer->passUndrawnFrame();
    EXPECT_EQ(renderer->cachedTextureCount(), 0u);
    EXPECT_EQ(renderer->cachedImageBytes(), 0u);
}

// A texture that has gone can never be drawn again: its copy goes with the next frame, drawn or not.
TEST_F(SoftwareRendererTest, TheCopyOfATextureThatHasGoneGoesAtTheNextFrame) {
    for (bool drawn : {true, false}) {
        // Ends the frame left open by SetUp or, in the second round, by the end of the loop body.
        renderer->endFrame();
        RefPtr<Texture2D> kept(solid(0, 0, 255, 255));
        RefPtr<Texture2D> gone(solid(0, 255, 0, 255));
        renderer->beginFrame(Size(50, 50), kClear);
        quad(*renderer, kept.get(), BlendMode::Opaque, Rect(0, 0, 10, 10), kWhite);
        quad(*renderer, gone.get(), BlendMode::Opaque, Rect(10, 0, 10, 10), kWhite);
        renderer->endFrame();
        ASSERT_EQ(renderer->cachedTextureCount(), 2u);
        // Noted now, since the texture cannot be asked for its id once it is gone.
        const uint64_t goneId = gone->id();
        gone = nullptr;
        // The pool still holds the reference from creation; clearing the RefPtr alone would leave
        // the texture alive.
        AutoreleasePool::current().clear();
        ASSERT_FALSE(Texture2D::isLive(goneId));
        EXPECT_TRUE(Texture2D::isLive(kept->id()));
        if (drawn) {
            renderer->beginFrame(Size(50, 50), kClear);
            renderer->endFrame();
        } else {
            renderer->passUndrawnFrame();
        }
        EXPECT_EQ(renderer->cachedTextureCount(), 1u) << (drawn ? "drawn" : "undrawn");
        EXPECT_EQ(renderer->cachedImageBytes(), 4u) << "the kept 1x1 texture";
        kept = nullptr;
        AutoreleasePool::current().clear();
        renderer->passUndrawnFrame();
        EXPECT_EQ(renderer->cachedTextureCount(), 0u);
        // Opens a frame again so that the endFrame at the top of the next round has one to end.
        renderer->beginFrame(Size(50, 50), kClear);
    }
}

TEST_F(SoftwareRendererTest, BrokenInputDrawsNothing) {
    const Vertex tri[3] = {{0, 0, 0, 0, kWhite}, {50, 0, 0, 0, kWhite}, {0, 50, 0, 0, kWhite}};
    // Index 7 points past the three vertices, so the triangle must be skipped rather than read out
    // of bounds.
    const uint16_t outOfRange[3] = {0, 1, 7};
    renderer->drawTriangles(nullptr, BlendMode::Opaque, tri, 3, outOfRange, 3);
    quad(*renderer, Texture2D::createEmpty(), BlendMode::Opaque, Rect(0, 0, 50, 50), kWhite);
    const Frame f = finish();
    // The point lies inside both shapes, so either one being drawn would turn it white.
    expectColor(f.at(2, 2), {10, 20, 30}, "nothing drawn");
}

TEST(SdlRendererScreenshot, PngHoldsTheFrameTopRowFirst) {
    PoolDrain drain;
    // Surface and window are both 8x4, so one point is one pixel here.
    auto renderer = SdlRenderer::createSoftware(8, 4);
    ASSERT_TRUE(renderer);
    renderer->beginFrame(Size(8, 4), Color4B(0, 0, 0, 255));
    quad(*renderer, nullptr, BlendMode::Opaque, Rect(0, 2, 8, 2), Color4B(255, 0, 0, 255));  // top half
    // Over black, alpha 100 leaves a blue of 255 * 100 / 255 = 100, which the saved file must hold
    // with full opacity.
    quad(*renderer, nullptr, BlendMode::Alpha, Rect(0, 0, 8, 2), Color4B(0, 0, 255, 100));  // translucent bottom
    renderer->endFrame();

    const std::string path = ::testing::TempDir() + "/renderer_shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(path));
    testsupport::PngPixels png;
    std::string why;
    ASSERT_TRUE(testsupport::readPng(path, png, why)) << why;
    ASSERT_EQ(png.width, 8);
    ASSERT_EQ(png.height, 4);
    EXPECT_EQ(png.at(3, 0), (std::vector<int>{255, 0, 0, 255}));
    // Row 3 is the lowest of the four, because the image counts its rows from the top.
    const std::vector<int> bottom = png.at(3, 3);
    EXPECT_EQ(bottom[0], 0);
    EXPECT_NEAR(bottom[2], 100, 2);
    EXPECT_EQ(bottom[3], 255) << "a screenshot is opaque like the window";
    std::remove(path.c_str());
}

TEST(SdlRendererScreenshot, UnwritablePathFailsWithOneLogLine) {
    auto renderer = SdlRenderer::createSoftware(4, 4);
    ASSERT_TRUE(renderer);
    // A complete frame exists before saving, so the path is the one thing that can fail.
    renderer->beginFrame(Size(4, 4), Color4B(0, 0, 0, 255));
    renderer->endFrame();
    std::vector<std::string> lines;
    const int sink = Log::addSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-dir/shot.png"));
    Log::removeSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("SdlRenderer: ", 0), 0u) << lines[0];
}
