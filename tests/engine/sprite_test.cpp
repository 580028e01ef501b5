#include <gtest/gtest.h>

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
    expectVertex(q[0], 0, 0, 0.75f, 0.75f);
    expectVertex(q[2], 8, 4, 0.25f, 0.25f);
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
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.opacity);
        Sprite* s = Sprite::create(c.file);
        s->setColor(Color3B(10, 20, 30));
        if (c.additive) s->setBlendMode(BlendMode::Additive);
        parent->addChild(s);
        const auto& r = drawn(parent);
        ASSERT_EQ(r.commands().size(), 1u);
        EXPECT_EQ(r.commands()[0].blend, c.expected);
        EXPECT_EQ(r.vertices()[0].color, Color4B(10, 20, 30, c.opacity));
    }
}

TEST_F(SpriteTest, MissingImageGivesAnEmptySpriteThatDrawsNothing) {
    LogCapture log;
    Sprite* s = Sprite::create("textures/misc/nothing_here.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isEmpty());
    EXPECT_TRUE(drawn(s).commands().empty());
    EXPECT_EQ(log.lines.size(), 1u);

    // Swapping in a real texture later shows it at its size.
    s->setTexture("rgba_4x2.png");
    EXPECT_EQ(s->getContentSize(), Size(4, 2));
    EXPECT_EQ(drawn(s).commands().size(), 1u);
    EXPECT_EQ(Sprite::create()->getContentSize(), Size(0, 0));
}
