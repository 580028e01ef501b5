/*
 * Checks the modal warning box: it blocks touches to what lies behind, closes by its button or by
 * its owner, and lays out its panel, text and sound. WarningScreen shows a touch counter, puts the
 * box over it and waits out the opening animation. Taps then either reach the counter or are
 * swallowed, and the box's parent tells whether it is still on screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "TouchCounter.h"
#include "UiTestSupport.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "ui/IconButton.h"
#include "ui/WarningMessageBox.h"

namespace {

using Game::WarningMessageBox;

struct WarningScreen {
    WarningScreen(uitest::UiHarness& h, WarningMessageBox* shown) : box(shown) {
        behind = uitest::TouchCounter::create();
        h.show(behind);
        // The box goes over the counter with z-order 10, so it is asked about touches first.
        h.runningScene()->addChild(box.get(), 10);
        h.step(0.25f);  // the opening animation
    }
    // The close button's centre in window points.
    engine::Vec2 closeButtonAt() const {
        Game::IconButton* button = box->getCloseButton();
        const engine::Size size = button->getContentSize();
        return button->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    // Holds the box after it has left the scene, so that its parent can still be read as null.
    engine::RefPtr<WarningMessageBox> box;
    uitest::TouchCounter* behind = nullptr;
};

TEST(WarningMessageBox, SwallowsTouchesBehindWhileItsCloseButtonWorks) {
    uitest::UiHarness h(engine::Size(1600, 3200));
    WarningScreen screen(h, WarningMessageBox::createWithString("Hold on", false));
    engine::Scene* scene = h.runningScene();

    // The centre lies on the panel, the other two points near opposite window corners: the whole
    // window is covered.
    for (auto [x, y] : {std::pair{800.f, 1600.f}, {10.f, 10.f}, {1590.f, 3190.f}}) h.tap(x, y);
    EXPECT_EQ(screen.behind->began, 0);
    EXPECT_EQ(screen.box->getParent(), scene);

    const engine::Vec2 close = screen.closeButtonAt();
    // The button sits on the panel's top-right corner: centre + 1.1 g x (280, 100).
    EXPECT_NEAR(close.x, 800.f + 2.2f * 280.f, 0.5f);
    EXPECT_NEAR(close.y, 1600.f + 2.2f * 100.f, 0.5f);
    h.tap(close.x, close.y);
    EXPECT_EQ(screen.behind->began, 0) << "the button's tap is not passed on";
    h.step(0.1f);
    EXPECT_EQ(screen.box->getParent(), scene) << "it closes with an animation";
    // Still there after 0.1 s, gone by 0.3 s; only then does a tap reach the counter.
    h.step(0.2f);
    EXPECT_EQ(screen.box->getParent(), nullptr);

    h.tap(800, 1600);
    EXPECT_EQ(screen.behind->began, 1);
}

// A hidden button must not react although the tap hits its place, and the box keeps swallowing
// touches. Once the owner removes it, the same tap gets through.
TEST(WarningMessageBox, WithHiddenCloseItStaysUntilItsOwnerRemovesIt) {
    uitest::UiHarness h;
    WarningScreen screen(h, WarningMessageBox::createWithString("Hold on", true));
    EXPECT_FALSE(screen.box->getCloseButton()->isVisible());
    const engine::Vec2 close = screen.closeButtonAt();
    h.tap(close.x, close.y);
    h.step(5.f);
    EXPECT_EQ(screen.box->getParent(), h.runningScene());
    EXPECT_EQ(screen.behind->began, 0);

    screen.box->removeFromParent();
    h.tap(close.x, close.y);
    EXPECT_EQ(screen.behind->began, 1);
}

TEST(WarningMessageBox, LayoutDimmingAndSound) {
    uitest::UiHarness h(engine::Size(1600, 3200));
    WarningMessageBox* box = WarningMessageBox::create("Long press and hold for 3 seconds to open", false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), 1);
    engine::Scale9Sprite* panel = box->getPanel();
    EXPECT_EQ(panel->getContentSize(), engine::Size(560, 200));
    EXPECT_EQ(panel->getPosition(), engine::Point(800, 1600));
    // Before it is shown, the panel stands at 0.5 x 2 = 1 and the dimming at 0. After the opening
    // it reaches 1.1 x 2 = 2.2 and 200.
    EXPECT_FLOAT_EQ(panel->getScale(), 1.f) << "it grows from 0.5 g";
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_EQ(box->getMessageLabel()->getString(), "Long press and hold for 3 seconds to open");
    EXPECT_EQ(box->getMessageLabel()->getPosition(), engine::Point(280, 100));
    EXPECT_FLOAT_EQ(box->getCloseButton()->getScale(), 0.9f);

    const std::vector<std::string> played = h.effectsPlayed();
    // The sound belongs to creation: it has played once, without looping, before the box is shown.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].find("sound/warning_message.mp3"), std::string::npos) << played[0];
    EXPECT_FALSE(h.audio.callsOf("playEffect")[0].loop);

    h.show(box);
    h.step(0.25f);
    EXPECT_FLOAT_EQ(panel->getScale(), 2.2f);
    EXPECT_EQ(box->getOpacity(), 200);
}

TEST(WarningMessageBox, LongMessageWrapsInsideThePanel) {
    uitest::UiHarness h;
    WarningMessageBox* shortBox = WarningMessageBox::createWithString("Wait", false);
    WarningMessageBox* longBox = WarningMessageBox::createWithString(
        "This message is far too long to fit on one line of the small warning panel", false);
    engine::Label* oneLine = shortBox->getMessageLabel();
    engine::Label* wrapped = longBox->getMessageLabel();
    // The text may take 448 of the panel's 560 points, or 80 percent. Wrapping is checked by line
    // count and also by height, against a one-line message in the same style.
    EXPECT_FLOAT_EQ(wrapped->getDimensions().width, 448.f);
    EXPECT_EQ(wrapped->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_LE(wrapped->getContentSize().width, 448.f);
    EXPECT_GT(wrapped->getStringNumLines(), 1);
    EXPECT_GT(wrapped->getContentSize().height, 1.5f * oneLine->getContentSize().height);
    EXPECT_EQ(oneLine->getStringNumLines(), 1);
}

}  // namespace
