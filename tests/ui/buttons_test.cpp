/*
 * Tests three kinds of button through real touches sent by the harness. For IconButton,
 * showIconButton puts one on screen with a callback that writes into a Press, and hold presses it
 * for a chosen time by moving the engine clock, so no test waits for real seconds.
 * ScrollableButton is compared with a plain button under the same press. ButtonWithTransparency is
 * probed pixel by pixel, both by asking hitTest directly and by watching whether a touch reaches
 * the counter behind it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TouchCounter.h"
#include "UiTestSupport.h"
#include "engine/Clock.h"
#include "engine/TextureCache.h"
#include "ui/ButtonWithTransparency.h"
#include "ui/IconButton.h"
#include "ui/ScrollableButton.h"

namespace {

using Game::IconButton;
using Game::IconButtonType;

// Starts out as "never called", so a test can tell a missing callback from one that reported a
// short press.
struct Press {
    int calls = 0;
    bool held = false;
    IconButton* sender = nullptr;
};

// An icon button at (400, 800) in a running scene, recording its callback.
IconButton* showIconButton(uitest::UiHarness& h, IconButtonType type, bool longPress, Press& press) {
    // The callback keeps a reference to `press`, so the caller's Press must stay alive for as long
    // as the button can be touched.
    IconButton* button = IconButton::create(
        type,
        [&press](IconButton* sender, bool held) {
            ++press.calls;
            press.held = held;
            press.sender = sender;
        },
        longPress);
    button->setPosition(400, 800);
    h.show(button);
    return button;
}

// Presses the spot where showIconButton places its button. The clock moves only between down and
// up, so the press lasts exactly `ms`.
void hold(uitest::UiHarness& h, int64_t ms) {
    h.touchDown(400, 800);
    engine::Clock::advance(double(ms) / 1000.0);
    h.touchUp(400, 800);
}

TEST(IconButton, LongPressIsHeldAtLeast3000Ms) {
    struct Case { IconButtonType type; bool forced; int64_t ms; bool held; };
    // LanguageMenu asks for the long press even when it is not forced; Close and Home do so only
    // when forced. A short press still calls back once, with held false, so the receiver has to
    // look at the flag. Where no long press is needed, held is true even after 0 ms.
    const std::vector<Case> cases = {
        {IconButtonType::Close, true, 3000, true},        {IconButtonType::Close, true, 2999, false},
        {IconButtonType::Home, true, 4500, true},         {IconButtonType::LanguageMenu, false, 3000, true},
        {IconButtonType::LanguageMenu, false, 2999, false}, {IconButtonType::LanguageMenu, false, 0, false},
        // Without the long press every release counts.
        {IconButtonType::Close, false, 0, true},          {IconButtonType::Home, false, 2999, true},
        {IconButtonType::Home, false, 60000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << (c.forced ? " forced" : "") << ", " << c.ms
                                        << " ms");
        uitest::UiHarness h;
        Press press;
        IconButton* button = showIconButton(h, c.type, c.forced, press);
        EXPECT_EQ(button->needsLongPress(), c.forced || c.type == IconButtonType::LanguageMenu);
        hold(h, c.ms);
        EXPECT_EQ(press.calls, 1);
        EXPECT_EQ(press.held, c.held);
        EXPECT_EQ(press.sender, button);
    }
}

TEST(IconButton, EachPressIsTimedFromItsOwnTouchDown) {
    uitest::UiHarness h;
    Press press;
    showIconButton(h, IconButtonType::Close, true, press);
    hold(h, 3500);
    EXPECT_TRUE(press.held);
    // Timed from the first touch down, the second press would seem to last 3.5 + 10 + 1 = 14.5 s
    // and count as held. Timed from its own, it lasts 1 s.
    engine::Clock::advance(10.0);
    hold(h, 1000);
    EXPECT_EQ(press.calls, 2);
    EXPECT_FALSE(press.held);
}

TEST(IconButton, ReleaseOffTheButtonGivesNoCallback) {
    uitest::UiHarness h;
    Press press;
    IconButton* button = showIconButton(h, IconButtonType::Home, false, press);
    h.touchDown(400, 800);
    EXPECT_EQ(button->getShownState(), engine::Button::State::PRESSED);
    // (600, 1200) is far outside the 96 x 96 button at (400, 800), so the release there must not
    // count although the press began on it.
    h.touchMove(600, 1200);
    h.touchUp(600, 1200);
    EXPECT_EQ(press.calls, 0);

    // Sliding away and back again still counts.
    h.touchDown(400, 800);
    h.touchMove(600, 1200);
    h.touchMove(410, 805);
    h.touchUp(410, 805);
    EXPECT_EQ(press.calls, 1);
}

TEST(IconButton, TexturesComeFromTheRegistry) {
    struct Case { IconButtonType type; std::string normal, pressed; };
    const std::vector<Case> cases = {
        {IconButtonType::Close, "textures/icons/close_normal.png", "textures/icons/close_pressed.png"},
        {IconButtonType::Home, "textures/icons/home_normal.png", "textures/icons/home_pressed.png"},
        {IconButtonType::LanguageMenu, "textures/languages_screen/language_normal.png",
         "textures/languages_screen/language_pressed.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal);
        uitest::UiHarness h;
        Press press;
        IconButton* button = showIconButton(h, c.type, false, press);
        engine::TextureCache* cache = engine::TextureCache::getInstance();
        // The cache must hand back the very texture the button shows, so comparing pointers is
        // enough to tell which file it came from.
        EXPECT_EQ(button->getShownTexture(), cache->addImage(uitest::fixtureAssets() + c.normal));
        EXPECT_EQ(button->getContentSize(), engine::Size(96, 96));
        h.touchDown(400, 800);
        EXPECT_EQ(button->getShownTexture(), cache->addImage(uitest::fixtureAssets() + c.pressed));
        h.touchUp(400, 800);
    }
    EXPECT_FLOAT_EQ(IconButton::scaleMultiplier(), 0.9f);
}

TEST(ScrollableButton, KeepsItsNormalLookWhilePressed) {
    uitest::UiHarness h;
    const std::string normal = "textures/icons/home_normal.png", pressed = "textures/icons/home_pressed.png";
    Game::ScrollableButton* scrollable = Game::ScrollableButton::create(normal, pressed, "");
    // The plain button is the control: it gets the same two images and must change its look when
    // pressed. Without it, the scrollable button's unchanged texture could just mean that both
    // images end up as one texture.
    engine::Button* plain = engine::Button::create(normal, pressed, "");
    scrollable->setPosition(200, 800);
    plain->setPosition(600, 800);
    engine::Node* root = engine::Node::create();
    root->addChild(scrollable);
    root->addChild(plain);
    h.show(root);
    engine::Texture2D* normalTexture = scrollable->getShownTexture();
    ASSERT_NE(normalTexture, nullptr);

    int ended = 0;
    scrollable->addTouchEventListener([&ended](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED) ++ended;
    });
    h.touchDown(200, 800);
    // The press does register, as the highlight shows; only the picture stays the same.
    EXPECT_TRUE(scrollable->isHighlighted());
    EXPECT_EQ(scrollable->getShownTexture(), normalTexture);
    h.touchUp(200, 800);
    EXPECT_EQ(ended, 1) << "it still works as a button";

    h.touchDown(600, 800);
    EXPECT_NE(plain->getShownTexture(), normalTexture) << "a plain button shows its pressed image";
    h.touchUp(600, 800);
}

TEST(ButtonWithTransparency, CountsOnlyPixelsThatAreNotFullyTransparent) {
    uitest::UiHarness h;
    // 4 x 2 pixels. Top row alphas 0, 1, 255, 0; bottom row 255, 255, 0, 0. Drawn 50 times as
    // large from (100, 100), so node point (x, y) is window point (100 + 50x, 100 + 50y).
    Game::ButtonWithTransparency* button = Game::ButtonWithTransparency::create("textures/holes_4x2.png");
    ASSERT_NE(button, nullptr);
    // With the anchor in the bottom-left corner the scaling grows from (100, 100), which the
    // conversion to window points below relies on.
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setPosition(100, 100);
    button->setScale(50.f);
    uitest::TouchCounter* behind = uitest::TouchCounter::create();
    behind->addChild(button);
    h.show(behind);
    ASSERT_EQ(button->getContentSize(), engine::Size(4, 2));

    struct Case { float x, y; bool hit; const char* why; };
    // Columns count from the left and rows from the top, while y grows upwards. Point (2.5, 0.5)
    // is column 2, row floor(2 - 0.5) = 1, alpha 0: a miss. At y = 0 the row would be 2, one past
    // the last, and wraps to row 0; at x = 4 the column wraps to 0 in the same way. Alpha 1 is
    // already a hit, so only alpha 0 lets a touch through.
    const std::vector<Case> cases = {
        {0.5f, 1.5f, false, "top row, alpha 0"},
        {1.5f, 1.5f, true, "top row, alpha 1"},
        {2.5f, 1.9f, true, "top row, opaque"},
        {0.5f, 0.5f, true, "bottom row, opaque"},
        {2.5f, 0.5f, false, "bottom row, alpha 0"},
        {2.5f, 0.f, true, "bottom edge samples the top row"},
        {0.5f, 0.f, false, "bottom edge samples the top row"},
        {4.f, 0.5f, true, "right edge wraps to column 0"},
        {4.5f, 0.5f, false, "outside the box"},
        {1.5f, -0.2f, false, "below the box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ": " << c.why);
        const engine::Vec2 world(100.f + 50.f * c.x, 100.f + 50.f * c.y);
        EXPECT_EQ(button->hitTest(world), c.hit);
        // A real touch: a miss goes on to the layer behind.
        const int before = behind->began;
        // The highlight is read while the finger is still down, and the release ends the press
        // before the next point is tried.
        h.touchDown(world.x, world.y);
        EXPECT_EQ(button->isHighlighted(), c.hit);
        EXPECT_EQ(behind->began - before, c.hit ? 0 : 1);
        h.touchUp(world.x, world.y);
    }
}

TEST(ButtonWithTransparency, MissingImageTakesNoTouch) {
    uitest::UiHarness h;
    Game::ButtonWithTransparency* button = Game::ButtonWithTransparency::create("textures/none.png");
    ASSERT_NE(button, nullptr);
    h.show(button);
    // create still returns a node when the image cannot be found, so callers get no null. With no
    // pixels to look up, even the button's own position is not a hit.
    EXPECT_FALSE(button->hitTest(engine::Vec2(0, 0)));
    EXPECT_TRUE(h.logContains("ButtonWithTransparency: no image textures/none.png"));
}

}  // namespace
