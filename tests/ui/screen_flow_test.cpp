/*
 * Drives screens through the push and pop helpers by taps and the back key, and checks the layout,
 * the slides and the scene stack. In FlowScreen the home button and backAction both end in
 * close(), which counts the call and pops the screen. screenOf finds the FlowScreen in a scene, so
 * that the tests can tell by its id which one is showing or sliding in.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/Transition.h"
#include "shell/BaseLayer.h"
#include "shell/ScreenFlow.h"
#include "ui/ScreenHeader.h"
#include "ui/Header.h"
#include "ui/IconButton.h"

namespace {

using Game::SlideFrom;

// A screen built the way every screen is.
class FlowScreen : public Game::BaseLayer {
public:
    static FlowScreen* create(int id) { return Game::createScreen<FlowScreen>(id); }
    static engine::Scene* createScene(int id) { return Game::createScreenScene<FlowScreen>(id); }

    using Game::BaseLayer::init;
    // The base must be initialised before the helpers add to the layer; if it fails, the failure
    // is passed on and nothing is built.
    bool init(int screenId) {
        if (!BaseLayer::init()) return false;
        id = screenId;
        Game::placeScreenLayer(this);
        header = Game::addScreenHeader(this);
        home = Game::addHomeButton(this, [this] { close(); });
        return true;
    }
    void close() {
        ++closes;
        Game::popScreen(SlideFrom::Right);
    }
    void backAction() override { close(); }

    int id = 0;
    int closes = 0;
    Game::Header* header = nullptr;
    Game::IconButton* home = nullptr;
};

// Null unless the scene holds exactly two children with a FlowScreen as the second, after the
// camera. During a slide it looks into the incoming scene.
FlowScreen* screenOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    if (engine::TransitionScene* t = scene->asTransition()) scene = t->getInScene();
    return scene->getChildren().size() == 2 ? dynamic_cast<FlowScreen*>(scene->getChildren()[1]) : nullptr;
}

TEST(ScreenFlow, ScreensAreLaidOutAlike) {
    uitest::UiHarness h(engine::Size(1600, 3000));
    engine::Scene* scene = FlowScreen::createScene(7);
    ASSERT_EQ(scene->getChildren().size(), 2u) << "the camera and the screen";
    h.director().runWithScene(scene);
    h.frame();
    // Held: closing the only screen ends the director, which lets go of it.
    engine::RefPtr<FlowScreen> screen(screenOf(h.runningScene()));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->id, 7);
    EXPECT_FLOAT_EQ(screen->getPositionY(), -100.f);
    EXPECT_EQ(screen->header->getLocalZOrder(), 1);

    Game::IconButton* home = screen->home;
    EXPECT_EQ(home->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(home->getScale(), 2.4f);
    EXPECT_EQ(home->getAnchorPoint(), engine::Vec2(1, 1));
    const engine::Point exit = Game::ViewSettings::getExitPos();
    EXPECT_EQ(home->getPosition(), exit);
    EXPECT_FALSE(home->needsLongPress());

    // Its bottom-left quarter, in window points: the layer sits 100 points low.
    const float side = 96.f * 2.4f;
    // The button hangs left and down from its top-right anchor, 230.4 points a side, so 172.8
    // points is the middle of that quarter. An unscaled button of 96 points would not reach it.
    h.tap(exit.x - side * 0.75f, exit.y - side * 0.75f - 100.f);
    EXPECT_EQ(screen->closes, 1);
}

TEST(ScreenFlow, ClosingTheTopOfThreeShowsTheMiddleOne) {
    uitest::UiHarness h;
    h.director().runWithScene(FlowScreen::createScene(1));
    h.frame();
    for (int id : {2, 3}) {
        Game::pushScreen(FlowScreen::createScene(id), SlideFrom::Left);
        // Stops halfway through the slide; the 0.35 s below brings the total to 0.6 s, past its
        // end.
        h.step(0.25f);
        ASSERT_NE(h.runningScene()->asTransition(), nullptr) << "a 0.5 s slide";
        h.step(0.35f);
        ASSERT_EQ(h.runningScene()->asTransition(), nullptr);
        ASSERT_EQ(screenOf(h.runningScene())->id, id);
    }
    ASSERT_EQ(h.sceneStack().size(), 3u);

    h.pressBack();
    h.step(0.25f);
    ASSERT_NE(h.runningScene()->asTransition(), nullptr);
    EXPECT_EQ(screenOf(h.runningScene())->id, 2) << "the middle screen slides in";
    h.step(0.35f);
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_EQ(screenOf(h.runningScene())->id, 2);
    EXPECT_FALSE(h.director().hasEnded());
}

TEST(ScreenFlow, ClosingTheLastScreenEndsTheDirector) {
    uitest::UiHarness h;
    h.director().runWithScene(FlowScreen::createScene(1));
    h.frame();
    h.pressBack();
    // No screen is left to slide in, so one frame is enough.
    h.frame();
    EXPECT_TRUE(h.director().hasEnded());
}

}  // namespace
