/*
 * Checks the window metrics behind every screen's layout, the header hung from them and the way
 * the back key reaches a screen. The metrics are static and follow the current window, so each
 * case opens a harness of its own size. CountingScreen counts backAction calls, which shows which
 * screen in the stack received a key.
 */
#include <gtest/gtest.h>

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

// The scale is width / 800. The offset is half of what the scaled 1600-high canvas has beyond the
// window, but at least 0. The exit's x is the width less 30 x scale. For 1000 x 1600 that is 1.25,
// (2000 - 1600) / 2 = 200 and 1000 - 37.5 = 962.5.
struct MetricsCase {
    float width, height;
    float guiScale, originY, exitX;
};

TEST(ViewSettings, MetricsFollowTheWindow) {
    const std::vector<MetricsCase> cases = {
        {800, 1600, 1.f, 0.f, 770.f},
        {1600, 3000, 2.f, 100.f, 1540.f},
        // Taller than the scaled canvas: no negative offset.
        {800, 2000, 1.f, 0.f, 770.f},
        {1000, 1600, 1.25f, 200.f, 962.5f},
    };
    for (const MetricsCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        uitest::UiHarness h(engine::Size(c.width, c.height));
        EXPECT_FLOAT_EQ(ViewSettings::getGuiScale(), c.guiScale);
        EXPECT_FLOAT_EQ(ViewSettings::getOriginY(), c.originY);
        EXPECT_FLOAT_EQ(ViewSettings::getExitPos().x, c.exitX);
        EXPECT_EQ(ViewSettings::getDesignResolution().width, 800.f);
        EXPECT_EQ(ViewSettings::getDesignResolution().height, 1600.f);
    }
}

TEST(ViewSettings, ExitSitsBelowTheHeaderMeasuredOnce) {
    {
        uitest::UiHarness h(engine::Size(1600, 3000));
        // The fixture header is 120 points high, scaled by g = 2.
        const engine::Point exit = ViewSettings::getExitPos();
        EXPECT_FLOAT_EQ(ViewSettings::headerHeight, 240.f);
        // Window height plus offset, less the header and a margin of 15 x g: 3000 + 100 - 240 - 30
        // = 2830.
        EXPECT_FLOAT_EQ(exit.y, 3000.f + 100.f - 240.f - 30.f);
    }
    {
        // A new window keeps the first measurement (g = 1 now).
        testsupport::Harness h(engine::Size(800, 1600));
        // The margin follows the new scale while the header height stays at 240; measured again at
        // g = 1 it would be 120.
        EXPECT_FLOAT_EQ(ViewSettings::getExitPos().y, 1600.f - 240.f - 15.f);
    }
}

TEST(Header, HangsFromTheTopOfTheVisibleArea) {
    uitest::UiHarness h(engine::Size(1600, 3000));
    Game::Header* header = Game::Header::create();
    ASSERT_NE(header, nullptr);
    EXPECT_FLOAT_EQ(header->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(header->getScaleY(), 2.f);
    EXPECT_EQ(header->getAnchorPoint(), engine::Vec2(0.5f, 1.f));
    // In layer coordinates the top is 3000 + 100. The layer itself sits 100 points low, which
    // brings the header back to the window's top edge.
    EXPECT_EQ(header->getPosition(), engine::Point(800.f, 3100.f));
    EXPECT_FLOAT_EQ(header->getContentSize().height, 120.f);
}

TEST(Header, MissingImageStillCreatesTheHeader) {
    testsupport::Harness h;
    // Replaces all search paths, so the header's image cannot be found; create must still return a
    // node.
    engine::FileUtils::getInstance()->setSearchPaths({h.writableDir()});
    EXPECT_NE(Game::Header::create(), nullptr);
}

class CountingScreen : public Game::BaseLayer {
public:
    static CountingScreen* create() { return engine::createAutoreleased<CountingScreen>(); }
    void backAction() override { ++backs; }
    int backs = 0;
};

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

    // The action belongs to the release, so a press and its release together count once.
    h.key(int(engine::EventKeyboard::KeyCode::KEY_BACK), true);
    EXPECT_EQ(screen->backs, 0) << "a press alone does nothing";
    h.key(int(engine::EventKeyboard::KeyCode::KEY_BACK), false);
    EXPECT_EQ(screen->backs, 1);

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
    h.frame();

    // The key goes to the running scene alone, although the covered screen is still on the stack.
    h.pressBack();
    EXPECT_EQ(above->backs, 1);
    EXPECT_EQ(below->backs, 0);

    h.director().popScene();
    h.frame();
    h.pressBack();
    // After the pop the lower screen receives keys again. `above` is not read any more, since the
    // pop may have freed it.
    EXPECT_EQ(below->backs, 1);
}

}  // namespace
