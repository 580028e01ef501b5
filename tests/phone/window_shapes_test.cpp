// The grown-up windows opened from the home screen on windows of other shapes than 1:2: each whole
// in the window, with its close button and every other button inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/MoreAppsLayer.h"
#include "overlays/RequestReviewLayer.h"
#include "phone/HomeScene.h"
#include "shell/ScreenFlow.h"
#include "support/GameHarness.h"
#include "ui/IconButton.h"

namespace {

using Game::HomeScene;
using testsupport::GameHarness;
using testsupport::findNodes;

// The node's own rectangle in window points.
engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0.f, 0.f));
    const engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float slack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - slack && inner.getMinY() >= outer.getMinY() - slack &&
           inner.getMaxX() <= outer.getMaxX() + slack && inner.getMaxY() <= outer.getMaxY() + slack;
}

bool inList(engine::Node* node) {
    for (engine::Node* up = node; up; up = up->getParent())
        if (dynamic_cast<Game::FlagRadioBtn*>(up)) return true;
    return false;
}

struct Shape {
    const char* name;
    engine::Size window;
};
// A window that cuts the canvas at 1:2's width rule, a tall phone, a tablet turned sideways.
// 1:2 first: the language window's close button is compared with its place there.
const Shape kShapes[] = {{"1:2 450x900", {450.f, 900.f}}, {"cut 800x1100", {800.f, 1100.f}},
                         {"tall 450x1000", {450.f, 1000.f}}, {"sideways 1024x768", {1024.f, 768.f}}};

struct WindowKind {
    const char* name;
    // Opens the window over the home screen and returns it.
    std::function<engine::Node*(GameHarness&, HomeScene*)> open;
};

engine::Node* openExitWindow(HomeScene* home, engine::Node* window) {
    // As the exit flow adds it.
    Game::addOnWindow(home, window, 3);
    return window;
}

const WindowKind kKinds[] = {
    {"review", [](GameHarness&, HomeScene* home) { return openExitWindow(home, Game::RequestReviewLayer::create(true)); }},
    {"more apps", [](GameHarness&, HomeScene* home) { return openExitWindow(home, Game::MoreAppsLayer::create(true)); }},
    {"languages",
     [](GameHarness& h, HomeScene* home) -> engine::Node* {
         engine::Node* button = home->getLanguageButton();
         const engine::Rect box = worldBox(button);
         h.touchDown(box.getMidX(), box.getMidY());
         h.step(3.2f);
         h.touchUp(box.getMidX(), box.getMidY());
         h.frame();
         std::vector<Game::LanguagesLayer*> found = findNodes<Game::LanguagesLayer>(h.runningScene());
         return found.size() == 1 ? found[0] : nullptr;
     }},
};

TEST(WindowShapes, EveryGrownUpWindowIsWholeWithItsButtonsInside) {
    engine::Vec2 closeOnPictureAtHalf;
    bool haveHalf = false;
    for (const Shape& shape : kShapes) {
        for (const WindowKind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + " on " + shape.name);
            GameHarness h(shape.window);
            engine::Scene* scene = HomeScene::createScene(true);
            h.director().runWithScene(scene);
            h.frame();
            h.step(1.f);
            auto* home = dynamic_cast<HomeScene*>(scene->getChildren()[1]);
            ASSERT_NE(home, nullptr);
            engine::Node* window = kind.open(h, home);
            ASSERT_NE(window, nullptr);
            h.step(0.5f);  // opened from small

            const engine::Rect screen(0.f, 0.f, shape.window.width, shape.window.height);
            // The overlay lies on the window itself, whatever the home screen's offset.
            const engine::Vec2 origin = window->convertToWorldSpace(engine::Vec2::ZERO);
            EXPECT_NEAR(origin.x, 0.f, 0.5f);
            EXPECT_NEAR(origin.y, 0.f, 0.5f);

            std::vector<engine::Button*> buttons = findNodes<engine::Button>(window);
            int closes = 0;
            for (engine::Button* button : buttons) {
                if (!button->isVisible() || inList(button)) continue;  // the list's entries scroll
                const engine::Rect box = worldBox(button);
                EXPECT_TRUE(inside(box, screen)) << "a button at " << box.origin.x << ", " << box.origin.y << " size "
                                                 << box.size.width << "x" << box.size.height;
                if (dynamic_cast<Game::IconButton*>(button)) ++closes;  // a window's one icon: its close
            }
            EXPECT_EQ(closes, 1);
            EXPECT_GE(buttons.size(), 2u);
            if (auto* languages = dynamic_cast<Game::LanguagesLayer*>(window)) {
                // The picture itself is whole, and its close button sits on its corner as at 1:2
                // (in the picture's own points), not floating above it.
                const engine::Rect picture = worldBox(languages->getWindow());
                EXPECT_TRUE(inside(picture, screen));
                std::vector<Game::IconButton*> icons = findNodes<Game::IconButton>(window);
                ASSERT_EQ(icons.size(), 1u);
                ASSERT_EQ(icons[0]->getParent(), languages->getWindow());
                const engine::Vec2 at = icons[0]->getPosition();
                if (!haveHalf) {
                    closeOnPictureAtHalf = at;
                    haveHalf = true;
                }
                EXPECT_NEAR(at.x, closeOnPictureAtHalf.x, 1.f) << "the close button floats off the window";
                EXPECT_NEAR(at.y, closeOnPictureAtHalf.y, 1.f) << "the close button floats off the window";
            }
        }
    }
}

}  // namespace
