// The home screen's music and game icons open the play screens, and backing
// out of them shows the home screen again.
#include <gtest/gtest.h>

#include <string>

#include "SceneProbe.h"
#include "PlayHarness.h"
#include "phone/HomeScene.h"
#include "play/GameSelectionScene.h"
#include "play/MusicScene.h"

namespace {

using playtest::PlayHarness;

// Each case builds its own harness and home scene, so the second icon starts from a stack that
// holds only the home screen.
TEST(PlayFromHome, TheIconsOpenTheirScreensAndBackLeadsHome) {
    struct Case {
        const char* icon;
        const char* screen;
        Game::SlideFrom opensFrom;
    } cases[] = {
        {"musical_icon", "Game::MusicScene", Game::SlideFrom::Right},
        {"game_icon", "Game::GameSelectionScene", Game::SlideFrom::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        PlayHarness h(engine::Size(450, 900));
        engine::Scene* scene = Game::HomeScene::createScene(false);
        h.director().runWithScene(scene);
        h.step(3.f);  // the boy's entry is over
        // The pointer is kept to compare against after the back press.
        auto* home = dynamic_cast<Game::HomeScene*>(h.runningScreen());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(h.tapSlot(*home->getHomeSkeleton(), c.icon));
        // The slide is fetched before any further step, while it is still the running scene; a
        // second later the opened screen has taken its place.
        engine::TransitionScene* slide = h.runningScene()->asTransition();
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(static_cast<engine::SlideInTransition*>(slide)->getFrom(), c.opensFrom);
        h.step(1.f);
        EXPECT_EQ(h.runningScreenName(), c.screen);
        // Home stays on the stack under the opened screen, which is what back returns to.
        EXPECT_EQ(h.sceneStack().size(), 2u);
        if (auto* music = h.screen<Game::MusicScene>()) {
            EXPECT_EQ(music->getInstrumentIndex(), 0) << "the first instrument";
        }

        h.pressBack();
        h.step(1.f);
        // Comparing pointers shows that the same home object came back, not a newly built one.
        EXPECT_EQ(h.runningScreen(), home);
        EXPECT_EQ(h.sceneStack().size(), 1u);
    }
}

}  // namespace
