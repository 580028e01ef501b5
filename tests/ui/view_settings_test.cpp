/*
 * Checks how the 800 by 1600 canvas is fitted into windows of other shapes, where the header and
 * the exit position end up, and which screen the back key reaches. The metrics follow the current
 * window, so each case opens its harness before asking for them. The header height is the
 * exception: it is static and can outlive the window it was measured in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Scene.h"
#include "shell/BaseLayer.h"
#include "shell/ViewSettings.h"
#include "ui/Header.h"
#include "UiTestSupport.h"

using Game::ViewSettings;

namespace {

// guiScale is the smaller of width / 800 and height / 1600, so the whole canvas fits. The origins
// are half of the space left over, positive for x and negative for y.
struct MetricsCase {
    float width, height;
    float guiScale, originY, originX, exitX;
};

TEST(ViewSettings, MetricsFollowTheWindow) {
    // For 768x1024 the scale is min(0.96, 0.64) = 0.64, the canvas is 512 wide and the spare 256
    // gives an originX of 128. For 800x2000 the spare 400 gives an originY of -200. exitX is 770
    // times the scale, counted from the screen layer's edge, so originX is not part of it.
    const std::vector<MetricsCase> cases = {
        {800, 1600, 1.f, 0.f, 0.f, 770.f},
        {450, 900, 0.5625f, 0.f, 0.f, 433.125f},
        // Shorter than 1:2 (16:9, a 3:4 tablet, sideways): scaled to the height, room at the sides.
        {450, 800, 0.5f, 0.f, 25.f, 385.f},
        {768, 1024, 0.64f, 0.f, 128.f, 492.8f},
        {1600, 3000, 1.875f, 0.f, 50.f, 1443.75f},
        {1024, 768, 0.48f, 0.f, 320.f, 369.6f},
        // Taller (9:20): the canvas's middle is the window's, so the screens move up.
        {800, 2000, 1.f, -200.f, 0.f, 770.f},
        {450, 1000, 0.5625f, -50.f, 0.f, 433.125f},
    };
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        uitest::UiHarness h(engine::Size(c.width, c.height));
        EXPECT_FLOAT_EQ(ViewSettings::getGuiScale(), c.guiScale);
        EXPECT_NEAR(ViewSettings::getOriginY(), c.originY, 1e-3f);
        EXPECT_NEAR(ViewSettings::getOriginX(), c.originX, 1e-3f);
        EXPECT_NEAR(ViewSettings::getExitPos().x, c.exitX, 1e-3f);
        EXPECT_EQ(ViewSettings::getDesignResolution().width, 800.f);
        EXPECT_EQ(ViewSettings::getDesignResolution().height, 1600.f);
        // The whole canvas lies inside the window, centred.
        const engine::Point low = ViewSettings::canvasToWindow(engine::Point(0.f, 0.f));
        const engine::Point high = ViewSettings::canvasToWindow(engine::Point(800.f, 1600.f));
        EXPECT_GE(low.x, -1e-3f);
        EXPECT_GE(low.y, -1e-3f);
        EXPECT_LE(high.x, c.width + 1e-3f);
        EXPECT_LE(high.y, c.height + 1e-3f);
        // The two corners add up to the window's size only if the margins are equal: for 450x800,
        // 25 + 425 = 450.
        EXPECT_NEAR(low.x + high.x, c.width, 1e-3f);
        EXPECT_NEAR(low.y + high.y, c.height, 1e-3f);
        // A touch at a canvas point lands on that point of a screen layer.
        const engine::Point touch = ViewSettings::canvasToWindow(engine::Point(200.f, 300.f));
        // Only the margin is taken off, the scale stays: for 450x800 the touch is at x = 125 in
        // the window and 100 in the layer.
        const engine::Point inLayer = ViewSettings::toScreenLayer(touch);
        EXPECT_NEAR(inLayer.x, 200.f * c.guiScale, 1e-3f);
        EXPECT_NEAR(inLayer.y, 300.f * c.guiScale, 1e-3f);
        // The bleed rectangle is the window, seen from a screen layer.
        const engine::Rect bleed = ViewSettings::getBleedRect();
        // The layer starts originX in from the window's left edge, so that edge is at -originX.
        // originY already carries its minus sign and is compared as it is.
        EXPECT_NEAR(bleed.origin.x, -c.originX, 1e-3f);
        EXPECT_NEAR(bleed.origin.y, c.originY, 1e-3f);
        EXPECT_EQ(bleed.size, engine::Size(c.width, c.height));
    }
}

TEST(ViewSettings, ExitSitsBelowTheHeaderMeasuredOnce) {
    {
        uitest::UiHarness h(engine::Size(1600, 3200));
        // The fixture header is 120 points high, scaled by g = 2.
        const engine::Point exit = ViewSettings::getExitPos();
        EXPECT_FLOAT_EQ(ViewSettings::headerHeight, 240.f);
        EXPECT_FLOAT_EQ(exit.y, 3200.f - 240.f - 30.f);
    }
    {
        // A new window keeps the first measurement (g = 1 now).
        testsupport::Harness h(engine::Size(800, 1600));
        // The 15 follows the new scale but the 240 does not, giving 1345. Measuring again would
        // give a header of 120 and an exit at 1465.
        EXPECT_FLOAT_EQ(ViewSettings::getExitPos().y, 1600.f - 240.f - 15.f);
    }
}

TEST(Header, HangsFromTheTopOfTheWindowAcrossItsWidth) {
    struct Case {
        float width, height, scale;
        engine::Point at;  // in a screen layer
    };
    // The position is the middle of the header's top edge. For 1024x768 the layer is 384 wide, so
    // x is 192, which is the window's middle too: 320 + 192 = 512.
    const Case cases[] = {
        {1600, 3200, 2.f, {800.f, 3200.f}},
        // Sideways: stretched across the window, from its top; the layer starts 320 in.
        {1024, 768, 0.48f, {192.f, 768.f}},
        // Tall: the screens move up by 50, the header stays at the window's top.
        {450, 1000, 0.5625f, {225.f, 950.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        uitest::UiHarness h(engine::Size(c.width, c.height));
        Game::Header* header = Game::Header::create();
        ASSERT_NE(header, nullptr);
        EXPECT_FLOAT_EQ(header->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(header->getScaleX(), c.scale) << "never stretched: its dots keep their shape";
        // With its ends it spans the whole window (in a screen layer: the bleed rectangle).
        float low = header->getBoundingBox().getMinX(), high = header->getBoundingBox().getMaxX();
        for (engine::Node* end : header->getChildren()) {
            const engine::Rect box = end->getBoundingBox();
            // The children's boxes are in the header's unscaled space, counted from its left edge.
            // Taking off half the width moves the zero to the anchor; then scale and position lead
            // to the layer. With a width of 800, scale 0.48 and position 192, an edge at -100
            // lands at 192 - 500 * 0.48 = -48.
            low = std::min(low, header->getPositionX() + (box.getMinX() - header->getContentSize().width * 0.5f) * c.scale);
            high = std::max(high, header->getPositionX() + (box.getMaxX() - header->getContentSize().width * 0.5f) * c.scale);
        }
        const engine::Rect window = ViewSettings::getBleedRect();
        // Reaching past the window's edges is allowed; a gap of more than half a point is not.
        EXPECT_LE(low, window.getMinX() + 0.5f);
        EXPECT_GE(high, window.getMaxX() - 0.5f);
        EXPECT_EQ(header->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
        EXPECT_NEAR(header->getPosition().x, c.at.x, 1e-3f);
        EXPECT_NEAR(header->getPosition().y, c.at.y, 1e-3f);
        // The content size stays unscaled, so it is the same for every window.
        EXPECT_FLOAT_EQ(header->getContentSize().height, 120.f);
    }
}

TEST(Header, MissingImageStillCreatesTheHeader) {
    testsupport::Harness h;
    // Only the writable directory is searched, and the test puts no image there, so create() has
    // to cope with a failed load.
    engine::FileUtils::getInstance()->setSearchPaths({h.writableDir()});
    EXPECT_NE(Game::Header::create(), nullptr);
}

// Counts the calls to backAction() and does nothing else, so a test can tell how many back keys
// got through.
class CountingScreen : public Game::BaseLayer {
public:
    static CountingScreen* create() { return engine::createAutoreleased<CountingScreen>(); }
    void backAction() override { ++backs; }
    int backs = 0;
};

// The screen arrives autoreleased, so the scene has to keep it alive while the tests go on using
// their raw pointer.
engine::Scene* sceneWith(CountingScreen* screen) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(screen);
    return scene;
}

TEST(BaseLayer, OnlyTheReleasedBackKeyCallsBackAction) {
    testsupport::Harness h;
    CountingScreen* screen = CountingScreen::create();
    h.director().runWithScene(sceneWith(screen));
    h.frame();

    h.key(int(engine::EventKeyboard::KeyCode::KEY_BACK), true);
    EXPECT_EQ(screen->backs, 0) << "a press alone does nothing";
    h.key(int(engine::EventKeyboard::KeyCode::KEY_BACK), false);
    EXPECT_EQ(screen->backs, 1);

    // Each code gets a full press and release, because a press alone would not show a wrong match.
    // The count must stay at the 1 from before.
    for (int code : {0, 5, 7, 8, 59, 140}) {
        h.key(code, true);
        h.key(code, false);
    }
    EXPECT_EQ(screen->backs, 1) << "other keys are ignored";
}

TEST(BaseLayer, CoveredScreenGetsNoBackKey) {
    testsupport::Harness h;
    CountingScreen* below = CountingScreen::create();
    h.director().runWithScene(sceneWith(below));
    h.frame();
    CountingScreen* above = CountingScreen::create();
    h.director().pushScene(sceneWith(above));
    // A frame follows each scene change, so that the switch is done before the key is sent.
    h.frame();

    h.pressBack();
    EXPECT_EQ(above->backs, 1);
    EXPECT_EQ(below->backs, 0);

    h.director().popScene();
    h.frame();
    h.pressBack();
    // This 1 comes from the second press alone. above is not read here, since its scene may be
    // gone once popped.
    EXPECT_EQ(below->backs, 1);
}

}  // namespace
