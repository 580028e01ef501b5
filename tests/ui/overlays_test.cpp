/*
 * Tests the layers shown over a screen: which of them block touches, how they are sized and when
 * they leave the scene. Backdrop puts a TouchCounter in the running scene, and each overlay added
 * to that scene later lies above it, so the counter shows whether a touch was swallowed or let
 * through. Time passes by stepping the harness, with checks set a little before and after the
 * moment something should happen.
 */
#include <gtest/gtest.h>

#include "Controls.h"
#include "TouchCounter.h"
#include "UiTestSupport.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"

namespace {

using uitest::TouchCounter;

struct Backdrop {
    explicit Backdrop(uitest::UiHarness& h) {
        behind = TouchCounter::create();
        h.show(behind);
        scene = h.runningScene();
    }
    TouchCounter* behind = nullptr;
    engine::Scene* scene = nullptr;
};

TEST(ModalLayer, SwallowsEveryTouchBehindIt) {
    uitest::UiHarness h;
    Backdrop screen(h);
    // Proves that the counter does react, so that an unchanged count under the modal layer means
    // the touch was swallowed.
    h.tap(400, 800);
    ASSERT_EQ(screen.behind->began, 1) << "the screen takes touches on its own";

    Game::ModalLayer* modal = Game::ModalLayer::create(engine::Color4B(0, 0, 0, 120));
    ASSERT_NE(modal, nullptr);
    screen.scene->addChild(modal);
    h.frame();
    for (auto [x, y] : {std::pair{400.f, 800.f}, {1.f, 1.f}, {799.f, 1599.f}}) h.tap(x, y);
    EXPECT_EQ(screen.behind->began, 1);
    EXPECT_EQ(modal->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(modal->getOpacity(), 120);

    modal->removeFromParent();
    h.tap(400, 800);
    EXPECT_EQ(screen.behind->began, 2);
}

TEST(BaseWindow, OpensFromSmallAndClosesWithinTwoTenths) {
    uitest::UiHarness h;
    Backdrop screen(h);
    // Closing takes the window out of the scene, so the test keeps its own reference to be able to
    // ask for its parent afterwards.
    engine::RefPtr<Game::BaseWindow> window(Game::BaseWindow::create(engine::Color4B(0, 0, 0, 0)));
    screen.scene->addChild(window.get());
    window->appear();
    EXPECT_FLOAT_EQ(window->getScale(), 0.7f);
    h.step(0.45f);
    EXPECT_FLOAT_EQ(window->getScale(), 1.f);
    h.tap(400, 800);
    EXPECT_EQ(screen.behind->began, 0);

    // Touch blocking ends at once, while the window itself stays in the scene until its closing
    // time has passed.
    window->dissapear();
    // Touches go through from the first moment.
    h.tap(400, 800);
    EXPECT_EQ(screen.behind->began, 1);
    EXPECT_EQ(window->getParent(), screen.scene);
    h.step(0.25f);
    EXPECT_EQ(window->getParent(), nullptr);
}

TEST(BaseWindow, DissapearTwiceRemovesOnceAfterTheSecondCall) {
    uitest::UiHarness h;
    Backdrop screen(h);
    // Held to look at it after its removal.
    engine::RefPtr<Game::BaseWindow> window(Game::BaseWindow::create(engine::Color4B(0, 0, 0, 0)));
    screen.scene->addChild(window.get());
    // Counted with the window already in the scene, hence children - 1 once it is gone.
    const size_t children = screen.scene->getChildren().size();

    // Without the animations only the keyed timer removes the window: a second call
    // restarts its 0.2 s.
    window->dissapear();
    window->stopAllActions();
    h.step(0.15f);
    window->dissapear();
    window->stopAllActions();
    h.step(0.15f);  // 0.3 s after the first call
    // Only 0.15 s have passed since the second call. Had the first timer gone on running, the
    // window would have left at 0.2 s.
    EXPECT_EQ(window->getParent(), screen.scene);
    h.step(0.1f);
    EXPECT_EQ(window->getParent(), nullptr);
    EXPECT_EQ(screen.scene->getChildren().size(), children - 1);

    // With the animations, two calls still remove it once, by 0.2 s after the second.
    screen.scene->addChild(window.get());
    window->dissapear();
    h.step(0.1f);
    window->dissapear();
    h.step(0.22f);
    EXPECT_EQ(window->getParent(), nullptr);
    // Extra time for a leftover timer to fire. The count must stay the same, so nothing else is
    // taken out of the scene.
    h.step(0.5f);
    EXPECT_EQ(screen.scene->getChildren().size(), children - 1);
}

TEST(Toast, LetsTouchesThroughAndGoesAfterEightTenths) {
    uitest::UiHarness h;
    Backdrop screen(h);
    Game::Toast* toast = Game::Toast::createWithString("Saved");
    ASSERT_NE(toast, nullptr);
    screen.scene->addChild(toast);
    engine::Scale9Sprite* panel = toast->getPanel();
    EXPECT_EQ(panel->getContentSize(), engine::Size(700, 200));
    EXPECT_FLOAT_EQ(panel->getScale(), 1.1f);
    EXPECT_EQ(panel->getPosition(), engine::Point(400, 800));

    h.tap(400, 800);
    EXPECT_EQ(screen.behind->began, 1);
    EXPECT_EQ(screen.behind->ended, 1);

    h.step(0.05f);
    EXPECT_EQ(panel->getOpacity(), 255) << "the fade waits 0.1 s";
    // Now at 0.45 s. A fade from 0.1 to 0.8 s is halfway here, near 127, and the bounds leave room
    // for frame steps.
    h.step(0.4f);
    EXPECT_GT(panel->getOpacity(), 80);
    EXPECT_LT(panel->getOpacity(), 180);
    EXPECT_EQ(toast->getParent(), screen.scene);
    h.step(0.4f);
    // The toast may be freed by now, so its pointer is not used. It was added after the counter,
    // so the counter being last again means it is gone.
    EXPECT_EQ(screen.scene->getChildren().back(), screen.behind) << "the toast removed itself";
}

TEST(Toast, ShowsTheKeysTextWrappedInItsPanel) {
    uitest::UiHarness h;
    Game::Toast* toast = Game::Toast::create("New game");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getMessageLabel()->getString(), "New game");
    EXPECT_EQ(toast->getMessageLabel()->getParent(), toast->getPanel());
    // The centre of the 700 x 200 panel, in the panel's own coordinates; the text may take up 560
    // of its 700 units.
    EXPECT_EQ(toast->getMessageLabel()->getPosition(), engine::Point(350, 100));
    EXPECT_FLOAT_EQ(toast->getMessageLabel()->getDimensions().width, 560.f);
    EXPECT_EQ(Game::Toast::create("No such key")->getMessageLabel()->getString(), "unknown key");
}

TEST(Spinwheel, DimsBlocksAndTurnsOncePerSecond) {
    uitest::UiHarness h(engine::Size(1600, 3200));
    Backdrop screen(h);
    Game::Spinwheel* spinner = Game::Spinwheel::create();
    ASSERT_NE(spinner, nullptr);
    screen.scene->addChild(spinner);
    EXPECT_EQ(spinner->getOpacity(), 200);
    EXPECT_EQ(spinner->getColor(), engine::Color3B(0, 0, 0));

    engine::Sprite* wheel = spinner->getWheel();
    engine::Node* background = wheel->getParent();
    // Sizes grow with the window's width relative to 800: 1600 / 800 = 2, and 0.7 * 2 = 1.4.
    EXPECT_FLOAT_EQ(background->getScale(), 1.4f);
    EXPECT_EQ(background->getPosition(), engine::Point(800, 1600));
    EXPECT_EQ(wheel->getPosition(), engine::Point(100, 100)) << "centre of the 200 x 200 background";

    h.step(0.25f);
    // A quarter of a second is a quarter turn. The 3 degrees of slack equal about 8 ms of turning.
    EXPECT_NEAR(wheel->getRotation(), 90.f, 3.f);
    h.step(1.f);
    // After 1.25 s the angle may read 450 or 90, so full turns are taken off before comparing.
    EXPECT_NEAR(std::fmod(wheel->getRotation(), 360.f), 90.f, 3.f);

    h.tap(800, 1600);
    EXPECT_EQ(screen.behind->began, 0);
    spinner->removeFromParent();
    h.tap(800, 1600);
    EXPECT_EQ(screen.behind->began, 1);
}

}  // namespace
