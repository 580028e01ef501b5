/*
 * Drives the more-apps window through a test harness, with settings that name and link its apps,
 * on windows of several heights and in both exit and normal mode. A test builds an OverlayHarness,
 * hands it settings text where the case needs some, and only then makes a MoreAppsWindow, which
 * opens the layer on a running screen. Results are read from the node tree, the bridge calls, the
 * log and the director's ended state.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "overlays/MoreAppsButton.h"
#include "overlays/MoreAppsLayer.h"
#include "ui/IconButton.h"

namespace {

using overlaytest::OverlayHarness;

// There are five links but four names, and the window is expected to hold four buttons, so the
// fifth link must go unused.
const char* const kSettings = R"({"moreAppsLinks": ["https://a.test/1", "https://a.test/2", "https://a.test/3",
    "https://a.test/4", "https://a.test/5"], "moreAppsNames": ["Zoo", "Cars", "Piano", "Farm"]})";

struct MoreAppsWindow {
    MoreAppsWindow(OverlayHarness& h, bool exitMode) {
        scene = h.showScreen();
        layer = Game::MoreAppsLayer::create(exitMode);
        scene->addChild(layer.get());
        layer->appear();
        h.step(0.5f);
    }
    template <class T>
    std::vector<T*> children() const {
        std::vector<T*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* each = dynamic_cast<T*>(child)) found.push_back(each);
        }
        return found;
    }
    engine::Scene* scene = nullptr;
    // Holding a reference keeps the layer alive after it has closed and left the scene, so a test
    // can still ask for its parent and get null.
    engine::RefPtr<Game::MoreAppsLayer> layer;
};

// World positions of the background and the four apps, and the close button's.
struct Placement {
    std::vector<engine::Vec2> content;
    engine::Vec2 close;
};

Placement placementOn(engine::Size window) {
    OverlayHarness h(window);
    MoreAppsWindow apps(h, false);
    Placement placement;
    // Whatever is not an IconButton counts as content, so one more child in the layer would break
    // the count of five that the canvas test asserts. Positions are copied out because the harness
    // is gone once this function returns.
    for (engine::Node* child : apps.layer->getChildren()) {
        const engine::Vec2 at = apps.layer->convertToWorldSpace(child->getPosition());
        if (dynamic_cast<Game::IconButton*>(child)) {
            placement.close = at;
        } else {
            placement.content.push_back(at);
        }
    }
    return placement;
}

TEST(MoreAppsLayer, FourAppsWithTheirNamesAndLinksFromTheSettings) {
    OverlayHarness h;
    h.useSettings(kSettings);
    MoreAppsWindow apps(h, false);
    std::vector<Game::MoreAppsButton*> buttons = apps.children<Game::MoreAppsButton>();
    ASSERT_EQ(buttons.size(), 4u);
    const char* names[] = {"Zoo", "Cars", "Piano", "Farm"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->getLink(), "https://a.test/" + std::to_string(i + 1));
        EXPECT_EQ(buttons[i]->getNameLabel()->getString(), names[i]);
    }
    // Two columns, 190 either side of the middle; rows 220 below and above it.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), 400.f - 190.f);
    // With the middle at (400, 800), button 0 belongs at (210, 580) and button 3 at (590, 1020),
    // so the order starts at the lower left and ends at the upper right.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), 800.f - 220.f);
    EXPECT_FLOAT_EQ(buttons[3]->getPositionX(), 400.f + 190.f);
    EXPECT_FLOAT_EQ(buttons[3]->getPositionY(), 800.f + 220.f);
}

TEST(MoreAppsLayer, WithoutNamesInTheSettingsEachPictureHasItsOwnBuiltInName) {
    struct Case {
        const char* settings;
        std::vector<std::string> names;
    } cases[] = {
        {"{}", {"Little Train", "Puzzle Box", "Paint & Play", "Fish Pond"}},
        {R"({"moreAppsNames": ["Zoo", "", "Piano", ""]})", {"Zoo", "Puzzle Box", "Piano", "Fish Pond"}},
    };
    // Names fall back slot by slot: in the second case the blank second and fourth entries give
    // Puzzle Box and Fish Pond, while Zoo and Piano stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        OverlayHarness h;
        h.useSettings(c.settings);
        MoreAppsWindow apps(h, false);
        std::vector<Game::MoreAppsButton*> buttons = apps.children<Game::MoreAppsButton>();
        ASSERT_EQ(buttons.size(), 4u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            engine::Label* name = buttons[i]->getNameLabel();
            EXPECT_EQ(name->getString(), c.names[i]);
            EXPECT_TRUE(name->isVisible());
            EXPECT_EQ(name->getMissingGlyphCount(), 0);
            // under its picture, not on it
            const engine::Rect label = name->getBoundingBox();
            EXPECT_LT(label.getMaxY(), 0.f);
        }
    }
}

TEST(MoreAppsLayer, TapOpensTheLinkOnceAndTheWindowStays) {
    OverlayHarness h;
    h.useSettings(kSettings);
    MoreAppsWindow apps(h, false);
    h.tapNode(apps.children<Game::MoreAppsButton>()[2]);
    // The 0.3 s is longer than the 0.25 s a closing window gets in the other tests, so a tap that
    // also closed the window would show in the parent check.
    h.step(0.3f);
    EXPECT_EQ(h.bridgeCalls("sharedOpenUrl"), 1);
    EXPECT_EQ(apps.layer->getParent(), apps.scene);
}

TEST(MoreAppsButton, UnknownTypeHasNoNameAndNoLink) {
    OverlayHarness h;
    h.useSettings(kSettings);
    engine::Scene* scene = h.showScreen();
    Game::MoreAppsButton* button = Game::MoreAppsButton::create(static_cast<Game::MoreAppsButtonType>(7));
    button->setPosition(400, 800);
    scene->addChild(button);
    h.frame();
    EXPECT_EQ(button->getLink(), "");
    EXPECT_EQ(button->getNameLabel()->getString(), "");
    h.tapNode(button);
    EXPECT_EQ(h.bridgeCalls("sharedOpenUrl"), 0);
    // Zero bridge calls would also result from a tap that missed; the log line shows that the
    // button took the tap and found no address.
    EXPECT_TRUE(h.logContains("MoreAppsButton: no address configured"));
}

TEST(MoreAppsLayer, CutCanvasMovesEverythingButTheCloseButtonDown) {
    struct Case {
        engine::Size window;
        float shift;  // 50 design units when the canvas loses more than 200 at top and bottom
    } cases[] = {{engine::Size(800, 1600), 0.f}, {engine::Size(800, 1400), 0.f}, {engine::Size(800, 1100), 50.f}};
    const Placement normal = placementOn(engine::Size(800, 1600));
    ASSERT_EQ(normal.content.size(), 5u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.height);
        const Placement placed = placementOn(c.window);
        ASSERT_EQ(placed.content.size(), 5u);
        // For 800 x 1100 the middle moves by (1100 - 1600) * 0.5 = -250, and the shift of 50 puts
        // the content 300 lower than on the full canvas. At 1400 only 100 is lost at each end, so
        // the content moves by -100 with no further shift.
        const float centreMoved = (c.window.height - 1600.f) * 0.5f;
        for (std::size_t i = 0; i < normal.content.size(); ++i) {
            EXPECT_FLOAT_EQ(placed.content[i].x, normal.content[i].x);
            EXPECT_FLOAT_EQ(placed.content[i].y, normal.content[i].y + centreMoved - c.shift) << i;
        }
        // The close button keeps to the top of the window, inside it.
        EXPECT_FLOAT_EQ(placed.close.y, c.window.height - 120.f);
    }
}

TEST(MoreAppsLayer, OnACutCanvasTheBackdropCoversTheWholeWindow) {
    OverlayHarness h(engine::Size(800, 1100));
    MoreAppsWindow apps(h, false);
    const engine::Rect covered = apps.layer->getBoundingBox();
    EXPECT_LE(covered.getMinY(), 0.f);
    EXPECT_GE(covered.getMaxY(), 1100.f);
    // The close button can be reached: its whole box is on the window.
    Game::IconButton* close = apps.children<Game::IconButton>()[0];
    const engine::Rect box = close->getBoundingBox();
    EXPECT_GE(box.getMinY(), 0.f);
    EXPECT_LE(box.getMaxY(), 1100.f);
    h.tapNode(close);
    h.step(0.25f);
    EXPECT_EQ(apps.layer->getParent(), nullptr);
}

TEST(MoreAppsLayer, ExitModeEndsTheAppByCloseAndByBack) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "back key" : "close button");
        OverlayHarness h;
        MoreAppsWindow apps(h, true);
        if (byBack) {
            h.pressBack();
        } else {
            h.tapNode(apps.children<Game::IconButton>()[0]);
        }
        h.frame();
        EXPECT_TRUE(h.director().hasEnded());
    }
}

TEST(MoreAppsLayer, NormalModeBackClosesWithTheAnimation) {
    OverlayHarness h;
    MoreAppsWindow apps(h, false);
    h.pressBack();
    // Still attached right after the key press and gone after 0.25 s: the two checks together tell
    // an animated close from an instant one.
    EXPECT_EQ(apps.layer->getParent(), apps.scene);
    h.step(0.25f);
    EXPECT_EQ(apps.layer->getParent(), nullptr);
    EXPECT_FALSE(h.director().hasEnded());
}

}  // namespace
