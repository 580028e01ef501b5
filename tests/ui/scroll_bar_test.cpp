/*
 * Checks that the scroll bar's roller mirrors a scroll view's position and content size, and that
 * the bar leaves touches alone. ListScreen places both over a touch counter. The tests move or
 * resize the view's inner container, run a frame and then read the roller, because the bar catches
 * up once per frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TouchCounter.h"
#include "UiTestSupport.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "ui/VerticalScrollBar.h"

namespace {

using Game::VerticalScrollBar;

// A 400 x 500 scroll view and a 20 x 300 bar beside it, as the contact list has them.
struct ListScreen {
    // The view gets its size and content height before the bar is made from it, and the finished
    // tree is shown last.
    ListScreen(uitest::UiHarness& h, float contentHeight) {
        behind = uitest::TouchCounter::create();
        view = engine::ScrollView::create();
        view->setContentSize(engine::Size(400, 500));
        view->setBounceEnabled(true);
        view->setInnerContainerSize(engine::Size(400, contentHeight));
        view->setPosition(100, 100);
        behind->addChild(view);
        bar = VerticalScrollBar::create(view, engine::Size(20, 300), "textures/contact_list/scroll.png",
                                        "textures/contact_list/scroll_bar.png");
        bar->setPosition(520, 200);
        behind->addChild(bar);
        h.show(behind);
    }
    float rollerY() const { return bar->getRoller()->getPositionY(); }
    float rollerHeight() const { return bar->getRoller()->getContentSize().height; }

    uitest::TouchCounter* behind = nullptr;
    engine::ScrollView* view = nullptr;
    VerticalScrollBar* bar = nullptr;
};

TEST(VerticalScrollBar, RollerFollowsTheViewEveryFrame) {
    uitest::UiHarness h;
    ListScreen screen(h, 1000);
    // Roller height is track x view / content: 300 x 500 / 1000 = 150.
    EXPECT_FLOAT_EQ(screen.rollerHeight(), 150.f);
    EXPECT_FLOAT_EQ(screen.bar->getRoller()->getContentSize().width, 20.f);
    EXPECT_EQ(screen.bar->getTrack()->getContentSize(), engine::Size(20, 300));

    // The container's y runs from -500 (top) to 0 (bottom) while the roller has 300 - 150 = 150
    // points of travel. A quarter down is -375, and 150 x 375 / 500 = 112.5. Positions beyond
    // either end are clamped, so the roller stays on the track while the view bounces.
    struct Case { const char* what; float containerY; float rollerY; };
    const std::vector<Case> cases = {
        {"top of the content", -500, 150},
        {"bottom of the content", 0, 0},
        {"a quarter down", -375, 112.5f},
        {"pulled past the top", -800, 150},
        {"pulled past the bottom", 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen.view->setInnerContainerPosition(engine::Vec2(0, c.containerY));
        h.frame();
        EXPECT_FLOAT_EQ(screen.rollerY(), c.rollerY);
        EXPECT_TRUE(screen.bar->isVisible());
    }
    screen.view->jumpToTop();
    h.frame();
    EXPECT_FLOAT_EQ(screen.rollerY(), 150.f);

    // Content that grows shortens the roller.
    screen.view->setInnerContainerSize(engine::Size(400, 3000));
    // With 3000 points of content the height becomes 300 x 500 / 3000 = 50.
    screen.view->jumpToBottom();
    h.frame();
    EXPECT_FLOAT_EQ(screen.rollerHeight(), 50.f);
    EXPECT_FLOAT_EQ(screen.rollerY(), 0.f);
}

// Here the scrollable distance is 500 - 500 = 0, so no position can be derived from it; the roller
// must still rest at 0.
TEST(VerticalScrollBar, ContentAsTallAsTheViewFillsTheTrack) {
    uitest::UiHarness h;
    ListScreen screen(h, 500);
    EXPECT_FLOAT_EQ(screen.rollerHeight(), 300.f);
    EXPECT_FLOAT_EQ(screen.rollerY(), 0.f);
    EXPECT_TRUE(screen.bar->isVisible());
}

TEST(VerticalScrollBar, TakesNoTouchesAndNeedsAView) {
    uitest::UiHarness h;
    ListScreen screen(h, 1000);
    // The middle of a 20 x 300 box whose bottom-left corner is at (520, 200). The touch must reach
    // the node behind.
    h.tap(530, 350);
    EXPECT_EQ(screen.behind->began, 1);

    // Without a view, create returns null and logs the reason.
    EXPECT_EQ(VerticalScrollBar::create(nullptr, engine::Size(20, 300), "a.png", "b.png"), nullptr);
    EXPECT_TRUE(h.logContains("VerticalScrollBar: no scroll view to follow"));
}

}  // namespace
