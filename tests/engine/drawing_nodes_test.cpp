/*
 * Checks the geometry that nine-slice sprites, clipping nodes and bar progress timers hand to the
 * renderer. A test builds a node, passes it to drawn() and gets back a recording renderer, whose
 * commands point into shared vertex and index arrays. The expected positions and texture
 * coordinates are worked out by hand from the 16 x 8 image. A later drawn() call replaces the
 * recorded commands, so results are read before the next one.
 */
#include <gtest/gtest.h>

#include "EngineFixtureTest.h"
#include "ResourceTestSupport.h"
#include "engine/ClippingNode.h"
#include "engine/FileUtils.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using namespace engine;
using Kind = RecordingRenderer::Command::Kind;

namespace {

class DrawingNodesTest : public restest::EngineFixtureTest {
protected:
    // Points into the renderer's own vertex array. Despite the name it serves 16-vertex nine-slice
    // commands too.
    const Vertex* quadOf(const RecordingRenderer::Command& c) { return &renderer.vertices()[c.firstVertex]; }
};

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3f);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3f);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3f);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3f);
}

}  // namespace

TEST_F(DrawingNodesTest, NineSliceKeepsCornersAndStretchesTheRest) {
    // 16 x 8 image, centre (4, 2, 8, 4): caps of 4 left/right and 2 top/bottom.
    Scale9Sprite* s = Scale9Sprite::create("white_16x8.png", Rect::ZERO, Rect(4, 2, 8, 4));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(16, 8));
    s->setContentSize(Size(100, 50));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(10, 20);
    const auto& r = drawn(s);
    ASSERT_EQ(r.commands().size(), 1u);
    ASSERT_EQ(r.commands()[0].vertexCount, 16u);
    // Nine patches of two triangles need 9 * 2 * 3 = 54 indices, while neighbouring patches share
    // corners, so a 4 x 4 grid of 16 vertices is enough.
    EXPECT_EQ(r.commands()[0].indexCount, 54u);
    EXPECT_EQ(r.commands()[0].blend, BlendMode::Opaque);
    const Vertex* v = quadOf(r.commands()[0]);
    // Caps keep their image size: 10 + 4 = 14 and 110 - 4 = 106 across, 20 + 2 = 22 and 70 - 2 =
    // 68 up. Only the middle stretches, from 8 to 92 wide and from 4 to 46 tall.
    const float xs[4] = {10, 14, 106, 110}, ys[4] = {20, 22, 68, 70};
    // The cuts fall at 4 / 16 and 12 / 16 of the width. v starts at 1 because rows go from the
    // bottom up while v grows down the image.
    const float us[4] = {0, 0.25f, 0.75f, 1}, vs[4] = {1, 0.75f, 0.25f, 0};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE(row * 4 + col);
            EXPECT_FLOAT_EQ(v[row * 4 + col].x, xs[col]);
            EXPECT_FLOAT_EQ(v[row * 4 + col].y, ys[row]);
            EXPECT_FLOAT_EQ(v[row * 4 + col].u, us[col]);
            EXPECT_FLOAT_EQ(v[row * 4 + col].v, vs[row]);
        }
    }
    // Every index stays inside the 16 vertices and every triangle has area.
    for (size_t i = 0; i < 54; i += 3) {
        const uint16_t* t = &r.indices()[r.commands()[0].firstIndex + i];
        ASSERT_LT(std::max({t[0], t[1], t[2]}), 16);
        const Vertex &a = v[t[0]], &b = v[t[1]], &c = v[t[2]];
        // The cross product is twice the signed area; abs() lets either winding pass.
        EXPECT_GT(std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)), 0.f);
    }
}

TEST_F(DrawingNodesTest, NineSliceSmallerThanItsCapsShrinksThem) {
    Scale9Sprite* s = Scale9Sprite::create(Rect(4, 2, 8, 4), "white_16x8.png");
    s->setPreferredSize(Size(4, 2));  // half of the 8 + 4 caps
    s->setAnchorPoint(Vec2(0, 0));
    const Vertex* v = quadOf(drawn(s).commands().at(0));
    // Both axes shrink by half, so the left cap ends at 4 * 0.5 = 2, just where the right cap
    // begins, and the middle column has no width. Vertex 4 opens the second row, at 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(v[1].x, 2);
    EXPECT_FLOAT_EQ(v[2].x, 2);
    EXPECT_FLOAT_EQ(v[3].x, 4);
    EXPECT_FLOAT_EQ(v[4].y, 1);
    // Zero insets take the middle third; a missing image draws nothing.
    Scale9Sprite* thirds = Scale9Sprite::create("white_16x8.png");
    thirds->setContentSize(Size(30, 30));
    thirds->setAnchorPoint(Vec2(0, 0));
    EXPECT_NEAR(quadOf(drawn(thirds).commands().at(0))[1].u, 1.f / 3.f, 1e-5f);
    restest::LogCapture log;
    Scale9Sprite* missing = Scale9Sprite::create("textures/misc/none.png");
    // A failed image load still gives a node, and creating and drawing it log one line between
    // them.
    ASSERT_NE(missing, nullptr);
    missing->setContentSize(Size(30, 30));
    EXPECT_TRUE(drawn(missing).commands().empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DrawingNodesTest, ClippingNodeClipsChildrenToTheStencilBox) {
    Node* root = Node::create();
    root->setPosition(100, 100);
    root->setScale(2);
    Sprite* stencil = Sprite::create("white_16x8.png");
    stencil->setAnchorPoint(Vec2(0, 0));
    stencil->setPosition(5, 0);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(10, 20);
    Sprite* inside = Sprite::create("rgba_4x2.png");
    Sprite* before = Sprite::create("white_16x8.png");
    Sprite* after = Sprite::create("white_16x8.png");
    root->addChild(before, -1);
    root->addChild(clip);
    root->addChild(after, 1);
    clip->addChild(inside);

    const auto& r = drawn(root);
    ASSERT_EQ(r.commands().size(), 5u);
    const Kind kinds[5] = {Kind::Triangles, Kind::PushClip, Kind::Triangles, Kind::PopClip, Kind::Triangles};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.commands()[size_t(i)].kind, kinds[i]) << i;
    EXPECT_EQ(r.commands()[2].texture, inside->getTexture());
    // stencil (5..21, 0..8) in the clip's space, moved by (10, 20), then scaled 2 about the root at (100, 100)
    expectRect(r.commands()[1].clip, Rect(130, 140, 32, 16));

    // Without a stencil nothing is clipped; the stencil is never drawn itself.
    clip->setStencil(nullptr);
    EXPECT_EQ(drawn(root).commands().size(), 3u);
}

TEST_F(DrawingNodesTest, ClippingNodeRunsItsStencil) {
    // The stencil is given to create() and not to addChild(), so its running state has to be
    // passed on by the clip node's own onEnter() and onExit().
    Sprite* stencil = Sprite::create("white_16x8.png");
    ClippingNode* clip = ClippingNode::create(stencil);
    EXPECT_FALSE(stencil->isRunning());
    clip->onEnter();
    EXPECT_TRUE(stencil->isRunning());
    clip->onExit();
    EXPECT_FALSE(stencil->isRunning());
}

TEST_F(DrawingNodesTest, BarProgressRevealsTheSpriteFromTheMidpoint) {
    // On an axis with rate 1 the visible size is the percentage, and the midpoint decides how the
    // hidden rest is split: origin = midpoint * (1 - size). For midpoint 1 and 25% that is 1 *
    // 0.75 = 0.75. An axis with rate 0 stays fully visible.
    struct Case {
        Vec2 midpoint, rate;
        float percentage;
        Rect fraction;
    } cases[] = {
        {{0, 0}, {1, 0}, 50, Rect(0, 0, 0.5f, 1)},      // fills from the left edge
        {{0, 0}, {1, 0}, 100, Rect(0, 0, 1, 1)},
        {{0, 0}, {1, 0}, 12.5f, Rect(0, 0, 0.125f, 1)},
        {{1, 0}, {1, 0}, 25, Rect(0.75f, 0, 0.25f, 1)},  // from the right edge
        {{0.5f, 0.5f}, {1, 1}, 50, Rect(0.25f, 0.25f, 0.5f, 0.5f)},
        {{0, 0}, {0, 1}, 40, Rect(0, 0, 1, 0.4f)},       // from the bottom up
        {{0, 0}, {1, 0}, 150, Rect(0, 0, 1, 1)},         // clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percentage);
        ProgressTimer* p = ProgressTimer::create(Sprite::create("white_16x8.png"));
        p->setType(ProgressTimer::Type::BAR);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percentage);
        expectRect(p->visibleFraction(), c.fraction);
    }

    ProgressTimer* bar = ProgressTimer::create(Sprite::create("white_16x8.png"));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setAnchorPoint(Vec2(0, 0));
    EXPECT_EQ(bar->getContentSize(), Size(16, 8));
    EXPECT_TRUE(drawn(bar).commands().empty()) << "0% shows nothing";
    bar->setPercentage(50);
    const auto& r = drawn(bar);
    ASSERT_EQ(r.commands().size(), 1u);
    // q[0] is the bottom left corner and q[2] the top right one, so half of a 16 wide sprite ends
    // at x = 8 and u = 0.5: the texture is cut, not squeezed.
    const Vertex* q = quadOf(r.commands()[0]);
    EXPECT_FLOAT_EQ(q[0].x, 0);
    EXPECT_FLOAT_EQ(q[2].x, 8);
    EXPECT_FLOAT_EQ(q[2].y, 8);
    EXPECT_FLOAT_EQ(q[2].u, 0.5f);
    EXPECT_FLOAT_EQ(q[0].v, 1);
}

TEST_F(DrawingNodesTest, BarProgressUsesTheSpriteRectangle) {
    // The right half of the image, filling from the bottom.
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("white_16x8.png", Rect(8, 0, 8, 8)));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(25);
    bar->setAnchorPoint(Vec2(0, 0));
    const Vertex* q = quadOf(drawn(bar).commands().at(0));
    // The rectangle starts at pixel 8 of 16, hence u = 0.5 and not 0. A quarter of its height of 8
    // is 2, which takes v from 1 to 0.75.
    EXPECT_FLOAT_EQ(q[0].u, 0.5f);
    EXPECT_FLOAT_EQ(q[0].v, 1);      // bottom row of the image
    EXPECT_FLOAT_EQ(q[1].v, 0.75f);  // a quarter up
    EXPECT_FLOAT_EQ(q[1].y, 2);
}
