// Headless frames drawn by the software renderer hold what a window would show: colour layers,
// sprites (tinted, half transparent), clipped children, a half-full progress bar, a rotated
// skeleton region with an additive slot, and a slide-in transition caught in motion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FigureFixture.h"
#include "backend/SdlRenderer.h"
#include "engine/ClippingNode.h"
#include "engine/Layer.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Transition.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonNode.h"
#include "support/Harness.h"
#include "support/PngPixels.h"

using namespace engine;

namespace {

constexpr int kSide = 200;

struct Rgb {
    int r, g, b;
};

// Each pixel takes four bytes in red, green, blue, alpha order, so a 40 by 20 texture gets 3200
// bytes.
Texture2D* solid(int w, int h, Color4B c) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture2D::createWithPixels(w, h, std::move(px));
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running without a renderer.
        ASSERT_TRUE(software);
        harness.director().setRenderer(software.get());
    }
    // Members are destroyed in reverse order, software before harness, so the director has to let
    // go of the renderer here; otherwise it would hold a pointer to a destroyed object while the
    // harness is torn down.
    void TearDown() override { harness.director().setRenderer(nullptr); }

    // Takes scene coordinates with y counted up from the bottom, while the frame's rows run from
    // the top: at(10, 10) reads row 200 - 1 - 10 = 189, byte (189 * 200 + 10) * 4 = 151240. A
    // frame that cannot be read or has another size gives -1 in each channel, which fails expectAt
    // because each colour expected here has a channel of 200 or more. Both coordinates must lie
    // within 0..199, as they are not checked.
    Rgb at(float x, float y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!software->readLastFrame(rgba, w, h) || w != kSide || h != kSide) return {-1, -1, -1};
        const uint8_t* p = &rgba[(std::size_t(h - 1 - int(y)) * std::size_t(w) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    void expectAt(float x, float y, Rgb want, const char* what, int tolerance = 3) {
        const Rgb got = at(x, y);
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

    // The directory is joined to the file names without a separator, so harness.writableDir() has
    // to end in one.
    skeleton::SkeletonNode* figure() {
        const std::string dir = harness.writableDir();
        hosttest::writeFigure(dir);
        return Game::createScrambledSkeleton(dir + "figure.json", dir + "figure.atlas", 1.f);
    }

    testsupport::Harness harness{Size(kSide, kSide)};
    std::unique_ptr<SdlRenderer> software = SdlRenderer::createSoftware(kSide, kSide);
};

const Rgb kBlue{0, 0, 255}, kRed{255, 0, 0};

}  // namespace

TEST_F(ScreenshotTest, FixtureSceneShowsEveryKindOfNode) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));

    LayerColor* corner = LayerColor::create(Color4B(0, 200, 0, 255), 60, 40);
    scene->addChild(corner);

    Sprite* red = Sprite::createWithTexture(solid(4, 4, Color4B(255, 0, 0, 255)));
    // Scaled by 8, the 4 by 4 texture covers 32 by 32 around (40, 160), so x runs 24..56 and the
    // probe at x 60 falls just outside.
    red->setScale(8.f);
    red->setPosition(40, 160);
    scene->addChild(red);

    Sprite* faint = Sprite::createWithTexture(solid(40, 20, Color4B::WHITE));
    faint->setPosition(120, 170);
    // With 128 of 255 as the weight, red and green rise from 0 to 128, while blue stays 255
    // because both the sprite and the layer below have it in full.
    faint->setOpacity(128);
    scene->addChild(faint);

    Sprite* tinted = Sprite::createWithTexture(solid(20, 20, Color4B::WHITE));
    tinted->setPosition(175, 170);
    tinted->setColor(Color3B(255, 255, 0));
    scene->addChild(tinted);

    // A red band x 80..180, y 100..140, clipped to x 100..140.
    Node* stencil = Node::create();
    stencil->setContentSize(Size(40, 40));
    stencil->setPosition(100, 100);
    ClippingNode* clip = ClippingNode::create(stencil);
    LayerColor* band = LayerColor::create(Color4B(255, 0, 0, 255), 100, 40);
    band->setPosition(80, 100);
    clip->addChild(band);
    scene->addChild(clip);

    // x 140..180, y 50..60, filled from the left to half.
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(solid(40, 10, Color4B::WHITE)));
    bar->setType(ProgressTimer::Type::BAR);
    // A midpoint at x 0 pins the left edge and a change rate of (1, 0) lets the percentage act on
    // the width alone, so 50 percent fills x 140..160.
    bar->setMidpoint(Vec2(0.f, 0.5f));
    bar->setBarChangeRate(Vec2(1.f, 0.f));
    bar->setAnchorPoint(Vec2::ZERO);
    bar->setPosition(140, 50);
    bar->setPercentage(50.f);
    scene->addChild(bar);

    skeleton::SkeletonNode* fig = figure();
    ASSERT_TRUE(fig->isLoaded());
    fig->setPosition(60, 80);
    scene->addChild(fig);

    harness.director().runWithScene(scene);
    harness.frame();

    expectAt(10, 10, {0, 200, 0}, "colour layer");
    expectAt(80, 10, kBlue, "beside the colour layer");
    expectAt(40, 160, kRed, "sprite");
    expectAt(60, 160, kBlue, "beside the sprite");
    expectAt(120, 170, {128, 128, 255}, "half-transparent white sprite over blue", 4);
    expectAt(175, 170, {255, 255, 0}, "yellow tint");
    // These three probes all lie inside the band's own x 80..180, so the blue at 160 and 90 can
    // come only from clipping.
    expectAt(120, 120, kRed, "inside the clip");
    expectAt(160, 120, kBlue, "clipped away to the right");
    expectAt(90, 120, kBlue, "clipped away to the left");
    expectAt(145, 55, {255, 255, 255}, "filled half of the bar");
    expectAt(175, 55, kBlue, "empty half of the bar");
    expectAt(60, 80, kRed, "centre of the turned square");
    // An upright square tall enough to reach 24 above the centre would also cover the next probe,
    // 16 across and 16 up. Red here and blue there therefore prove the rotation.
    expectAt(60, 104, kRed, "top corner of the diamond");
    expectAt(76, 96, kBlue, "a corner of the square before turning");
    // Adding (0, 255, 0) to the blue below gives cyan; ordinary blending of opaque green would
    // have removed the blue.
    expectAt(100, 80, {0, 255, 255}, "additive green over blue");
}

TEST_F(ScreenshotTest, SlideInTransitionIsCaughtHalfWay) {
    Scene* from = Scene::create();
    from->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    harness.director().runWithScene(from);
    harness.frame();
    expectAt(20, 100, kBlue, "before");

    Scene* to = Scene::create();
    to->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));

    harness.director().replaceScene(SlideInTransition::create(1.f, to, SlideInTransition::From::Left));
    // Half of the one-second slide has passed. The probes sit 20 from either side, well away from
    // the middle, so they do not depend on the exact place of the moving edge.
    harness.step(0.5f);
    expectAt(20, 100, kRed, "the incoming scene has covered the left side");
    expectAt(180, 100, kBlue, "the outgoing scene still shows on the right");

    // The total is now 1.1 s, past the transition's one second, so the incoming scene must fill
    // the right side too.
    harness.step(0.6f);
    expectAt(180, 100, kRed, "after");
}

TEST(HarnessScreenshot, SavesTheSceneAsItStands) {
    testsupport::Harness harness(Size(40, 30));
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 40, 10));  // the bottom third
    harness.director().runWithScene(scene);
    harness.frame();

    const std::string path = harness.writableDir() + "shot.png";
    ASSERT_TRUE(harness.saveScreenshot(path));
    testsupport::PngPixels png;
    std::string why;
    ASSERT_TRUE(testsupport::readPng(path, png, why)) << why;
    EXPECT_EQ(png.width, 40);
    EXPECT_EQ(png.height, 30);
    // PNG rows count down from the top: the red layer at y 0..10 of 30 lands in rows 20..29, so
    // row 5 is blue and row 25 is red.
    EXPECT_EQ(png.rgbAt(20, 5), (std::vector<int>{0, 0, 255})) << "top row first";
    EXPECT_EQ(png.rgbAt(20, 25), (std::vector<int>{255, 0, 0}));
    // The directory does not exist, and the failed write must come back as false.
    EXPECT_FALSE(harness.saveScreenshot(harness.writableDir() + "no/such/shot.png"));
}

// Frames that nobody looks at are not drawn; a screenshot still shows the scene as the last frame
// left it, moved actions and all.
TEST(HarnessScreenshot, FramesNotDrawnStillGiveTheCurrentPicture) {
    testsupport::Harness harness(Size(40, 30));
    harness.setDrawFrames(false);
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    LayerColor* bar = LayerColor::create(Color4B(255, 0, 0, 255), 40, 10);
    scene->addChild(bar);
    harness.director().runWithScene(scene);
    harness.step(0.2f);
    bar->setPosition(Vec2(0, 20));  // from the bottom third to the top third
    bar->setColor(Color3B(0, 255, 0));
    harness.frame();
    // Checked before the screenshot, which has to produce its picture although no frame was drawn
    // until now.
    EXPECT_EQ(harness.renderer().framesDrawn(), 0);

    const std::string path = harness.writableDir() + "shot.png";
    ASSERT_TRUE(harness.saveScreenshot(path));
    testsupport::PngPixels png;
    std::string why;
    ASSERT_TRUE(testsupport::readPng(path, png, why)) << why;
    // The bar now spans y 20..30, which is rows 0..9 of the image. Green here shows that both the
    // move and the new colour, set after the scene started, reached the picture.
    EXPECT_EQ(png.rgbAt(20, 5), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(png.rgbAt(20, 25), (std::vector<int>{0, 0, 255}));
}
