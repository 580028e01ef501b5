// The game corner, opened from the home screen, opens the balloon and bubble game and animal fun
// from its twelve keys, and backing out of a game shows the game corner again.
#include <gtest/gtest.h>

#include <string>

#include "PlayHarness.h"
#include "phone/HomeScene.h"
#include "play/AnimalFunScene.h"
#include "play/BlastGameScene.h"
#include "play/GameSelectionScene.h"
#include "skeleton/SkeletonNode.h"

namespace {

using playtest::PlayHarness;

// One harness serves all twelve keys, so each key after the first also shows that the corner takes
// taps again after a game was left.
TEST(GamesFromHome, EveryKeyOfTheGameCornerOpensItsGame) {
    struct Key {
        const char* bone;
        int blast;           // the BlastElementType, or -1 for animal fun
        Game::AnimalType animal;
    };
    // The first two rows give a BlastElementType, and their animal is only a filler that is not
    // compared. Rows with -1 compare the animal alone.
    const Key keys[] = {
        {"key1", Game::Balloons, Game::Elephant}, {"key2", Game::Bubbles, Game::Elephant},
        {"key3", -1, Game::Elephant},             {"key4", -1, Game::Kangaroo},
        {"key5", -1, Game::Monkey},               {"key6", -1, Game::Lion},
        {"key7", -1, Game::Parrot},               {"key8", -1, Game::Rabbit},
        {"key9", -1, Game::Giraffe},              {"star_key", -1, Game::Tiger},
        {"key0", -1, Game::Octopus},              {"key_hase", -1, Game::Fish},
    };
    PlayHarness h(engine::Size(450, 900));
    // Home is the bottom of the stack here, which makes the depths 1 for home, 2 for the corner
    // and 3 for a game.
    h.director().runWithScene(Game::HomeScene::createScene(false));
    h.step(3.f);
    auto* home = dynamic_cast<Game::HomeScene*>(h.runningScreen());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(h.tapSlot(*home->getHomeSkeleton(), "game_icon"));
    h.step(1.5f);
    // This pointer is used through the whole loop, which holds because a game is pushed over the
    // corner and does not replace it.
    auto* corner = h.screen<Game::GameSelectionScene>();
    ASSERT_NE(corner, nullptr);

    for (const Key& key : keys) {
        SCOPED_TRACE(key.bone);
        ASSERT_TRUE(h.tapBone(*corner->getScreenSkeleton(), key.bone));
        h.step(0.6f);
        if (key.blast >= 0) {
            auto* game = h.screen<Game::BlastGameScene>();
            ASSERT_NE(game, nullptr) << h.runningScreenName();
            EXPECT_EQ(game->getElementType(), key.blast);
        } else {
            auto* animal = h.screen<Game::AnimalFunScene>();
            ASSERT_NE(animal, nullptr) << h.runningScreenName();
            EXPECT_EQ(animal->getAnimal(), key.animal);
        }
        EXPECT_EQ(h.sceneStack().size(), 3u);
        h.pressBack();
        h.step(0.6f);
        // The same object must return, not a newly built corner. The depth of 2 shows that the
        // game was popped.
        EXPECT_EQ(h.runningScreen(), corner);
        EXPECT_EQ(h.sceneStack().size(), 2u);
    }
    h.pressBack();
    h.step(0.6f);
    EXPECT_EQ(h.runningScreen(), home);
}

}  // namespace
