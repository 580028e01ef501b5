/*
 * Draws sprites through the fixture and inspects the recorded commands and vertices, with no
 * screen involved. A sprite is expected to give one command with four vertices, starting at the
 * bottom left and going through top left and top right to bottom right. The tests follow what
 * decides those vertices: size and anchor, the texture rectangle and flips, the chain of parents,
 * and colour with opacity. The blend mode is checked along with them, as is a sprite whose image
 * is not found.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixtureTest.h"
#include "ResourceTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using namespace engine;
using restest::LogCapture;

namespace {

using SpriteTest = restest::EngineFixtureTest;

void expectVertex(const Vertex& v, float x, float y, float u, float vv) {
    // Positions pass through float transforms and get a looser tolerance than texture coordinates,
    // which lie between 0 and 1.
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.u, u, 1e-5f);
    EXPECT_NEAR(v.v, vv, 1e-5f);
}

}  // namespace

TEST_F(SpriteTest, DrawsItsTextureCentredOnItsPosition) {
    Sprite* s = Sprite::create("white_16x8.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    s->setPosition(100, 50);

    const auto& r = drawn(s);
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(r.commands().size(), 1u);
    const auto& cmd = r.commands()[0];
    EXPECT_EQ(cmd.texture, s->getTexture());
    EXPECT_EQ(cmd.blend, BlendMode::Opaque);
    ASSERT_EQ(cmd.vertexCount, 4u);
    const Vertex* q = &r.vertices()[cmd.firstVertex];
    // bottom-left, top-left, top-right, bottom-right; v runs down from the image's top row
    expectVertex(q[0], 92, 46, 0, 1);
    expectVertex(q[1], 92, 54, 0, 0);
    expectVertex(q[2], 108, 54, 1, 0);
    expectVertex(q[3], 108, 46, 1, 1);
    // Two triangles of three indices share the four corners.
    EXPECT_EQ(cmd.indexCount, 6u);
}

TEST_F(SpriteTest, TextureRectPicksPartOfTheImage) {
    Sprite* s = Sprite::create("white_16x8.png", Rect(4, 2, 8, 4));
    EXPECT_EQ(s->getContentSize(), Size(8, 4));
    s->setAnchorPoint(Vec2(0, 0));
    s->setFlippedX(true);
    const auto& r = drawn(s);
    ASSERT_EQ(r.commands().size(), 1u);
    const Vertex* q = &r.vertices()[r.commands()[0].firstVertex];
    // The part spans u 4/16..12/16 and v 2/8..6/8. The flip swaps only the u values, so the left
    // corner gets 0.75, while the corners stay at 0 and 8.
    expectVertex(q[0], 0, 0, 0.75f, 0.75f);
    expectVertex(q[2], 8, 4, 0.25f, 0.25f);
}

// Texture coordinates are kept between frames: each change that moves them must show in the next frame.
TEST_F(SpriteTest, TextureCoordinatesFollowEveryChangeBetweenFrames) {
    Texture2D* wide = Texture2D::createWithPixels(16, 8, std::vector<uint8_t>(16 * 8 * 4, 255));
    Texture2D* square = Texture2D::createWithPixels(32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
    Sprite* s = Sprite::createWithTexture(wide);
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint(Vec2(0, 0));
    // The steps run in order on one sprite, and each starts from the state the previous one left.
    // Moving or removing one changes what the later ones should give.
    const struct {
        const char* change;
        std::function<void()> apply;
        float u0, v0, u2, v2;  // bottom-left and top-right corners
    } steps[] = {
        {"whole texture", [] {}, 0, 1, 1, 0},
        {"a part of it", [&] { s->setTextureRect(Rect(4, 2, 8, 4)); }, 0.25f, 0.75f, 0.75f, 0.25f},
        {"the same part again", [] {}, 0.25f, 0.75f, 0.75f, 0.25f},
        {"flipped", [&] { s->setFlippedY(true); }, 0.25f, 0.25f, 0.75f, 0.75f},
        {"another part", [&] {
             s->setFlippedY(false);
             s->setTextureRect(Rect(0, 0, 4, 4));
         }, 0, 0.5f, 0.25f, 0},
        {"a texture of another size, same part", [&] { s->initWithTexture(square, Rect(0, 0, 4, 4)); },
         0, 0.125f, 0.125f, 0},
        {"whole of the new texture", [&] { s->setTexture(square); }, 0, 1, 1, 0},
        {"the same texture given bigger pixels", [&] {
             square->setPixels(64, 128, std::vector<uint8_t>(64 * 128 * 4, 255));
         }, 0, 0.25f, 0.5f, 0},
        {"flipped across", [&] { s->setFlippedX(true); }, 0.5f, 0.25f, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        const auto& r = drawn(s);
        ASSERT_EQ(r.commands().size(), 1u);
        const Vertex* q = &r.vertices()[r.commands()[0].firstVertex];
        EXPECT_NEAR(q[0].u, step.u0, 1e-6f);
        EXPECT_NEAR(q[0].v, step.v0, 1e-6f);
        EXPECT_NEAR(q[2].u, step.u2, 1e-6f);
        EXPECT_NEAR(q[2].v, step.v2, 1e-6f);
        // With the anchor at (0, 0) the top-right corner equals the content size, so a stale size
        // shows up here too.
        EXPECT_NEAR(q[2].x, s->getContentSize().width, 1e-4f);
        EXPECT_NEAR(q[2].y, s->getContentSize().height, 1e-4f);
    }
}

// The frame walk builds world transforms its own way (parents that only move take a shorter path): the
// corners drawn must land where the node's own transform chain puts them.
TEST_F(SpriteTest, CornersLandWhereTheTransformChainPutsThem) {
    Texture2D* texture = Texture2D::createWithPixels(16, 8, std::vector<uint8_t>(16 * 8 * 4, 255));
    const struct {
        const char* parent;
        float x, y, degrees, scaleX, scaleY;
    } cases[] = {
        {"still", 0, 0, 0, 1, 1},
        {"moved", 30, -12.5f, 0, 1, 1},
        {"turned a quarter", 30, 40, 90, 1, 1},
        {"turned back a bit", 5, 7, -33.3f, 1, 1},
        {"turned many times over", 0, 0, 7200 + 45, 1, 1},
        {"scaled", 10, 0, 0, 2, 0.5f},
        {"mirrored", 0, 0, 0, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        Node* root = Node::create();
        Node* parent = Node::create();
        parent->setPosition(c.x, c.y);
        parent->setRotation(c.degrees);
        parent->setScale(c.scaleX, c.scaleY);
        root->addChild(parent);
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(100, 50);
        // The sprite's own turn makes each drawn edge depend on both axes of the parent, so a
        // wrong order of turning and scaling cannot go unnoticed.
        s->setRotation(20);
        parent->addChild(s);
        const auto& r = drawn(root);
        ASSERT_EQ(r.commands().size(), 1u);
        const Vertex* q = &r.vertices()[r.commands()[0].firstVertex];
        // Corners in the sprite's own space, counted from its bottom left whatever the anchor, in
        // the same order as the drawn vertices.
        const Vec2 corners[4] = {{0, 0}, {0, 8}, {16, 8}, {16, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vec2 expected = s->convertToWorldSpace(corners[i]);
            EXPECT_NEAR(q[i].x, expected.x, 1e-3f) << i;
            EXPECT_NEAR(q[i].y, expected.y, 1e-3f) << i;
        }
    }
}

TEST_F(SpriteTest, ColourOpacityAndBlendFollowTheTexture) {
    struct Case {
        const char* file;
        uint8_t opacity;
        bool additive;
        BlendMode expected;
    } cases[] = {
        {"white_16x8.png", 255, false, BlendMode::Opaque},
        {"white_16x8.png", 128, false, BlendMode::Alpha},  // fading needs blending
        {"rgba_4x2.png", 255, false, BlendMode::Alpha},   // transparent pixels need blending
        {"white_16x8.png", 255, true, BlendMode::Additive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.opacity));
        Node* parent = Node::create();
        // The opacity is set on the parent, and without cascading it would not reach the sprite.
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.opacity);
        Sprite* s = Sprite::create(c.file);
        s->setColor(Color3B(10, 20, 30));
        if (c.additive) s->setBlendMode(BlendMode::Additive);
        parent->addChild(s);
        const auto& r = drawn(parent);
        ASSERT_EQ(r.commands().size(), 1u);
        EXPECT_EQ(r.commands()[0].blend, c.expected);
        // Only the alpha changes with opacity. The colour stays at 10, 20, 30 even at 128, so it
        // is not premultiplied.
        EXPECT_EQ(r.vertices()[0].color, Color4B(10, 20, 30, c.opacity));
    }
}

TEST_F(SpriteTest, MissingImageGivesAnEmptySpriteThatDrawsNothing) {
    LogCapture log;
    Sprite* s = Sprite::create("textures/misc/nothing_here.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    // The sprite holds an empty texture instead of null, so code that asks for its texture gets an
    // object either way.
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isEmpty());
    EXPECT_TRUE(drawn(s).commands().empty());
    // Counted after drawing, so the one line covers both creation and the draw: an empty sprite
    // does not log again when drawn.
    EXPECT_EQ(log.lines.size(), 1u);

    // Swapping in a real texture later shows it at its size.
    s->setTexture("rgba_4x2.png");
    EXPECT_EQ(s->getContentSize(), Size(4, 2));
    EXPECT_EQ(drawn(s).commands().size(), 1u);
    EXPECT_EQ(Sprite::create()->getContentSize(), Size(0, 0));
}
