/*
 * Drives a ScrollView through a test harness that feeds touches and runs frames, and checks where
 * the inner container ends up. The fixture builds one scene whose view shows 300 of 1000 points of
 * content, so the container's y runs from -700 (top showing) to 0 (bottom showing), and most
 * expectations are offsets within that range. Touches change the position directly, while gliding
 * and springing back need frames to run after the release. Buttons and a screen listener write to
 * a shared log, which shows who received a touch. The last tests check the linear layout that a
 * vertical list inside the view relies on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/Layout.h"
#include "engine/ScrollView.h"
#include "engine/TextureCache.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

using Log = std::vector<std::string>;

struct ScrollViewTest : ::testing::Test {
    // Builds the tree from the scene down to the view and runs one frame before the test body
    // starts. The members are plain pointers, so they are usable only while the tree holds the
    // nodes.
    ScrollViewTest() {
        scene = Scene::create();
        h.director().runWithScene(scene);
        screen = Layer::create();
        scene->addChild(screen);
        // A view of 200 x 300 at (50, 100) onto a container 1000 high.
        view = ScrollView::create();
        view->setContentSize(Size(200, 300));
        view->setPosition(50, 100);
        view->setInnerContainerSize(Size(200, 1000));
        screen->addChild(view);
        h.frame();
    }
    // A destructor body runs before the members are destroyed, so the shared texture cache is
    // emptied while the harness still exists, and no texture carries over into the next test.
    ~ScrollViewTest() override { TextureCache::getInstance()->removeAllTextures(); }

    // The container's origin is its bottom-left corner, measured from the view's bottom-left. A
    // larger y therefore means that the content has moved up and a lower part of it shows.
    float innerY() const { return view->getInnerContainer()->getPositionY(); }
    // Drags from (x, y0) to (x, y1) in `steps` moves without running frames.
    void drag(float x, float y0, float y1, int steps = 4) {
        // The touch stays down at the end, so a caller can move on or must call touchUp itself.
        // The last move lands on y1: 200 to 320 in 4 steps gives 230, 260, 290 and 320.
        h.touchDown(x, y0);
        for (int i = 1; i <= steps; ++i) h.touchMove(x, y0 + (y1 - y0) * float(i) / float(steps));
    }
    void listenOnScreen(bool claim) {
        // The listener takes its priority from the screen layer, the view's parent, so it shows
        // whether a touch handled by the view is passed on. The claim value is what began returns;
        // the caller passes true and then expects the moves and the end too.
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, claim](Touch*, Event*) {
            log.push_back("screen:began");
            return claim;
        };
        l->onTouchMoved = [this](Touch*, Event*) { log.push_back("screen:moved"); };
        l->onTouchEnded = [this](Touch*, Event*) { log.push_back("screen:ended"); };
        h.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, screen);
    }

    // Declared first, so it is constructed before the other members and destroyed after them; the
    // constructor body needs it to run the scene.
    Harness h{Size(400, 800)};
    Scene* scene = nullptr;
    Layer* screen = nullptr;
    ScrollView* view = nullptr;
    Log log;
};

TEST_F(ScrollViewTest, ContainerStartsShowingItsTopAndJumpsToEitherEnd) {
    EXPECT_FLOAT_EQ(innerY(), 300 - 1000);
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);
    view->jumpToPercentVertical(50);
    // The percentage counts from the top across the scrollable 700 points: -700 + 0.5 * 700 =
    // -350.
    EXPECT_FLOAT_EQ(innerY(), -350);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(innerY(), -700);

    // Growing the content keeps its top edge in place; it never shrinks below the view.
    view->setInnerContainerSize(Size(200, 1200));
    // The top edge was at -700 + 1000 = 300, the view's upper edge, and is still there at -900 +
    // 1200.
    EXPECT_FLOAT_EQ(innerY(), -900);
    view->setInnerContainerSize(Size(100, 50));
    // Each axis is raised to the view's size by itself: width 100 becomes 200 and height 50
    // becomes 300. With nothing left to scroll, top and bottom positions coincide at 0.
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    EXPECT_FLOAT_EQ(innerY(), 0);

    Node* child = Node::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getInnerContainer()) << "children go to the inner container";
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAndStillReachesTheLayerListener) {
    // Swallowing must be off here, or the view would keep the touch from the listener on its
    // parent.
    view->setSwallowTouches(false);
    view->setInertiaScrollEnabled(false);
    listenOnScreen(true);
    drag(150, 200, 320);
    // The touch starts on bare content, so all 120 points count, with no starting distance taken
    // off.
    EXPECT_FLOAT_EQ(innerY(), -700 + 120);
    h.touchUp(150, 320);
    EXPECT_EQ(log, (Log{"screen:began", "screen:moved", "screen:moved", "screen:moved", "screen:moved",
                        "screen:ended"}));
    h.step(0.5f);
    EXPECT_FLOAT_EQ(innerY(), -580) << "without inertia the container stays where it was let go";

    // Only the scroll direction counts, and a touch outside the view moves nothing.
    h.touchDown(150, 200);
    // A sideways move of 40 points has no vertical part, so a view that scrolls vertically stays
    // put.
    h.touchMove(190, 200);
    h.touchUp(190, 200);
    EXPECT_FLOAT_EQ(innerY(), -580);
    // x = 10 lies left of the view, which spans window x 50..250.
    drag(10, 200, 320);
    h.touchUp(10, 320);
    EXPECT_FLOAT_EQ(innerY(), -580);
}

TEST_F(ScrollViewTest, EachDirectionMovesOnlyItsAxes) {
    struct Case {
        ScrollView::Direction direction;
        Vec2 moved;  // of the container, for a drag of (-30, +40) from the middle
    };
    const Case cases[] = {
        {ScrollView::Direction::VERTICAL, Vec2(0, 40)},
        {ScrollView::Direction::HORIZONTAL, Vec2(-30, 0)},
        {ScrollView::Direction::BOTH, Vec2(-30, 40)},
        {ScrollView::Direction::NONE, Vec2(0, 0)},
    };
    view->setInertiaScrollEnabled(false);
    // A width of 600 leaves 400 points to scroll sideways. The start (-200, -350) is the middle of
    // both ranges, so no edge cuts the small drag short in any case.
    view->setInnerContainerSize(Size(600, 1000));
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        view->setInnerContainerPosition(Vec2(-200, -350));
        h.touchDown(150, 250);
        h.touchMove(120, 290);
        h.touchUp(120, 290);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-200, -350) + c.moved) << int(c.direction);
    }
    // The loop leaves the direction at NONE, so these jumps show that the direction limits drags
    // but not jumps.
    view->jumpToRight();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 200 - 600);
    view->jumpToPercentHorizontal(25);
    // A quarter of the 400 points of sideways range, counted from the left.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -100);
    view->jumpToLeft();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
}

TEST_F(ScrollViewTest, EdgesStopTheContainerOrLetItBounceBack) {
    view->setInertiaScrollEnabled(false);
    view->jumpToBottom();
    drag(150, 200, 300);  // 100 up, past the bottom edge
    EXPECT_FLOAT_EQ(innerY(), 0) << "without bounce the edge holds";
    h.touchUp(150, 300);

    view->setBounceEnabled(true);
    drag(150, 200, 300);
    // Four moves of 25 points each count for 12.5 once the container is past the edge, which makes
    // 50.
    EXPECT_FLOAT_EQ(innerY(), 50) << "past the edge the container follows at half speed";
    h.touchUp(150, 300);
    // One frame must bring it part of the way only: the return is animated, not a jump.
    h.frame();
    EXPECT_GT(innerY(), 0);
    EXPECT_LT(innerY(), 50);
    h.step(1.f);
    EXPECT_FLOAT_EQ(innerY(), 0) << "sprung back to the edge";
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndStaysInBounds) {
    struct Case {
        bool inertia;
        bool bounce;
        float fling;  // points in one frame, upwards
    };
    // The two flings lie on either side of what is needed to cross the content: 10 points die out
    // on the way and 200 reach the bottom. The last case turns inertia off as the control.
    for (const Case c : {Case{true, false, 10}, Case{true, true, 10}, Case{true, false, 200}, Case{true, true, 200},
                         Case{false, false, 10}}) {
        view->jumpToTop();
        view->setInertiaScrollEnabled(c.inertia);
        view->setBounceEnabled(c.bounce);
        h.touchDown(150, 200);
        // The frame between press and move lets time pass, so the move counts as c.fling points in
        // one frame. The release follows at once, with no frame at rest in between that could take
        // the speed away.
        h.frame();
        h.touchMove(150, 200 + c.fling);
        h.touchUp(150, 200 + c.fling);
        const float released = innerY();
        EXPECT_FLOAT_EQ(released, -700 + c.fling);
        h.frame();
        const float first = innerY() - released;
        h.frame();
        // Distance covered in the second frame alone: the total since the release less the first
        // frame's share.
        const float second = innerY() - released - first;
        if (!c.inertia) {
            EXPECT_EQ(first, 0.f);
            continue;
        }
        EXPECT_GT(first, 0.f) << c.fling;
        EXPECT_GT(second, 0.f) << c.fling;
        EXPECT_LT(second, first) << "slowing down";
        // Long enough for the glide, and any spring back after it, to finish. The bounds below are
        // therefore checked on the resting position, as a bouncing container may pass the edge for
        // a while.
        h.step(3.f);
        EXPECT_FALSE(view->isAutoScrolling()) << c.fling;
        EXPECT_GE(innerY(), -700.f);
        EXPECT_LE(innerY(), 0.f);
        if (c.fling == 200) {
            EXPECT_FLOAT_EQ(innerY(), 0.f) << "a hard fling ends at the bottom edge";
        } else {
            EXPECT_LT(innerY(), -300.f) << "a soft one stops on the way";
        }
    }
}

TEST_F(ScrollViewTest, AButtonInsideIsTappedButADragOnItScrollsAndCancelsIt) {
    view->setInertiaScrollEnabled(false);
    Button* b = Button::create(Harness::fixtureDir() + "/engine/white_16x8.png");
    b->setScale9Enabled(true);
    b->setContentSize(Size(200, 100));
    b->setAnchorPoint(Vec2::ZERO);
    // The window position is the view's y plus the container's y plus the button's y: 100 - 700 +
    // 900 = 300 for the lower edge.
    b->setPosition(0, 900);  // the top 100 of the content: window y 300..400
    view->addChild(b);
    b->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
        // Only ENDED and CANCELED get a label of their own. The other events share one, so a tap
        // must log exactly one such event and then "ended".
        log.push_back(t == Widget::TouchEventType::ENDED ? "ended" : t == Widget::TouchEventType::CANCELED ? "cancelled" : "");
    });
    h.frame();

    h.tap(150, 350);
    EXPECT_EQ(log, (Log{"", "ended"}));
    EXPECT_FLOAT_EQ(innerY(), -700);

    log.clear();
    // Two moves of 4 points, to 354 and 358, stay under the distance at which the view takes a
    // touch over from a child.
    drag(150, 350, 358, 2);
    EXPECT_FLOAT_EQ(innerY(), -700) << "a small wobble does not scroll";
    h.touchMove(150, 390);
    EXPECT_FALSE(b->isHighlighted());
    // Scrolling counts from the previous move, 390 - 358 = 32. The 8 points of wobble are not
    // caught up, so the content does not jump when the drag starts.
    EXPECT_FLOAT_EQ(innerY(), -700 + 32);
    h.touchUp(150, 390);
    EXPECT_EQ(log.back(), "cancelled") << "the drag took the touch from the button";

    // Scrolled up by 60 the button spans window y 360..460 and the view ends at 400.
    view->setInnerContainerPosition(Vec2(0, -640));
    log.clear();
    h.tap(150, 430);
    EXPECT_EQ(log, (Log{})) << "on the button's content but outside the view";
    h.tap(150, 380);
    EXPECT_EQ(log, (Log{"", "ended"}));
}

TEST_F(ScrollViewTest, AButtonInsideAWidgetEntryOfAVerticalListIsTappedOrDragged) {
    view->setInertiaScrollEnabled(false);
    view->setLayoutType(LayoutType::VERTICAL);
    std::vector<Button*> buttons;
    for (int i = 0; i < 10; ++i) {
        Widget* entry = Widget::create();
        entry->setContentSize(Size(200, 100));
        auto* p = LinearLayoutParameter::create();
        p->setGravity(LinearLayoutParameter::LinearGravity::LEFT);
        // The parameter goes on the entry because the layout places the container's direct
        // children; the button keeps its place inside the entry.
        entry->setLayoutParameter(p);
        Button* b = Button::create(Harness::fixtureDir() + "/engine/white_16x8.png");
        b->setScale9Enabled(true);
        b->setContentSize(Size(200, 100));
        b->setAnchorPoint(Vec2::ZERO);
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives.
        b->addClickEventListener([this, i](Ref*) { log.push_back("entry " + std::to_string(i)); });
        entry->addChild(b);
        view->addChild(entry);
        buttons.push_back(b);
    }
    h.frame();  // lays the list out: entry 0 on top, window y 300..400
    // Ten entries of 100 fill the container exactly, so entry i spans window y from 300 - 100 * i
    // to 400 - 100 * i, and 250 falls in entry 1.
    h.tap(150, 250);
    EXPECT_EQ(log, (Log{"entry 1"}));

    log.clear();
    // The moves go to 360, 370 and 380. The first uses up the starting distance, and the other two
    // scroll 10 points each.
    drag(150, 350, 380, 3);
    EXPECT_FLOAT_EQ(innerY(), -700 + 20) << "moves after the first 10 points scroll";
    EXPECT_FALSE(buttons[0]->isHighlighted());
    h.touchUp(150, 380);
    EXPECT_EQ(log, (Log{})) << "a drag is no tap";
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    Button* b = Button::create(Harness::fixtureDir() + "/engine/white_16x8.png");
    view->addChild(b);
    h.frame();
    const auto& commands = h.renderer().commands();
    // Opening clip, at least one command between, closing clip. The assertion also guards front()
    // and back(), which need a non-empty list.
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands.front().kind, RecordingRenderer::Command::Kind::PushClip);
    // The clip is in window coordinates: the view's own position and size, whatever the
    // container's offset.
    EXPECT_EQ(commands.front().clip, Rect(50, 100, 200, 300));
    EXPECT_EQ(commands.back().kind, RecordingRenderer::Command::Kind::PopClip);
}

// --- linear layout ------------------------------------------------------------------------

Widget* sizedWidget(float w, float h, const Vec2& anchor, LinearLayoutParameter::LinearGravity g, const Margin& m) {
    Widget* widget = Widget::create();
    widget->setContentSize(Size(w, h));
    widget->setAnchorPoint(anchor);
    auto* p = LinearLayoutParameter::create();
    p->setGravity(g);
    p->setMargin(m);
    widget->setLayoutParameter(p);
    return widget;
}

TEST(LinearLayout, VerticalStacksFromTheTopWithMarginsAndGravity) {
    Harness h{Size(400, 800)};
    using G = LinearLayoutParameter::LinearGravity;
    struct Case {
        G gravity;
        Margin margin;
        Vec2 anchor;
        Vec2 expected;  // position of the first child in a 300 x 500 box
    };
    // Margins are given as left, top, right, bottom. The expected point is where the anchor lands,
    // not the corner: in the last case the box starts at x 5, and its anchor on the right edge
    // gives 5 + 100 = 105.
    const Case cases[] = {
        {G::LEFT, Margin(0, 6, 0, 6), Vec2::ZERO, Vec2(0, 500 - 6 - 40)},
        {G::NONE, Margin(10, 0, 0, 0), Vec2::ZERO, Vec2(10, 460)},
        {G::RIGHT, Margin(0, 0, 20, 0), Vec2::ZERO, Vec2(300 - 20 - 100, 460)},
        {G::CENTER_HORIZONTAL, Margin(), Vec2(0.5f, 0.5f), Vec2(150, 480)},
        {G::LEFT, Margin(5, 5, 0, 0), Vec2(1, 1), Vec2(105, 495)},
    };
    for (const Case& c : cases) {
        Node* box = Node::create();
        box->setContentSize(Size(300, 500));
        Widget* first = sizedWidget(100, 40, c.anchor, c.gravity, c.margin);
        Widget* second = sizedWidget(100, 40, Vec2::ZERO, G::LEFT, Margin(0, 3, 0, 0));
        box->addChild(first);
        box->addChild(second);
        layOutChildren(*box, LayoutType::VERTICAL);
        EXPECT_EQ(first->getPosition(), c.expected) << int(c.gravity);
        // Going from the anchor point back to the lower edge: with anchor 0.5, 480 - 20 = 460. The
        // second child then sits at 460 - 0 - 3 - 40 = 417. Neighbouring margins add up; the
        // larger does not replace the smaller.
        const float firstBottom = c.expected.y - 40 * c.anchor.y;
        EXPECT_FLOAT_EQ(second->getPositionY(), firstBottom - c.margin.bottom - 3 - 40);
    }
}

TEST(LinearLayout, ListOfEntriesWithSixAboveAndBelowEndsAtTheBottom) {
    Harness h{Size(400, 800)};
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(300, 200));
    view->setLayoutType(LayoutType::VERTICAL);
    float sum = 0;
    std::vector<Widget*> entries;
    for (int i = 0; i < 14; ++i) {
        Widget* e = sizedWidget(300, 50, Vec2::ZERO, LinearLayoutParameter::LinearGravity::LEFT, Margin(0, 6, 0, 6));
        view->addChild(e);
        entries.push_back(e);
        sum += 50 + 12;
    }
    // The sum is 14 * 62 = 868, so the container is 862 high. The first entry sits at 862 - 6 - 50
    // = 806, and the last is 13 * 62 = 806 lower, at exactly 0; its lower margin falls outside the
    // container.
    view->setInnerContainerSize(Size(300, sum - 6));
    // This test runs no frame, so the layout has to be asked for before positions are read.
    view->forceDoLayout();
    EXPECT_FLOAT_EQ(entries.front()->getPositionY(), sum - 6 - 6 - 50);
    EXPECT_FLOAT_EQ(entries.back()->getPositionY(), 0);
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_FLOAT_EQ(entries[i - 1]->getPositionY() - entries[i]->getPositionY(), 62);

    // Children without a layout parameter, and the absolute layout, are left as they are.
    Node* plain = Node::create();
    plain->setPosition(7, 7);
    Node box;
    box.setContentSize(Size(10, 10));
    box.addChild(plain);
    layOutChildren(box, LayoutType::ABSOLUTE);
    EXPECT_EQ(plain->getPosition(), Vec2(7, 7));
    // Unlike the absolute layout, this one does place the child: without a parameter it goes to
    // the box's top-left corner, (0, 10).
    layOutChildren(box, LayoutType::HORIZONTAL);
    EXPECT_EQ(plain->getPosition(), Vec2(0, 10)) << "top-left start, no margins";
    // The scroll view has no parent, so its creation reference is what keeps it alive; neither it
    // nor its entries may be used after this.
    AutoreleasePool::current().clear();
}

}  // namespace
