/*
 * Drives the animal screen with simulated touches, back presses and covering screens, then judges
 * it by the animation on track 0, the busy flag, the index of the next reaction and the recorded
 * sounds. The screen tests open it through openAnimal, and those that touch the animal take the
 * point from its current box, because the idle pose keeps moving it. waitIdle carries a test over
 * a running reaction to the next idle pose. The idle loop starts with the screen, so the recorder
 * is cleared before an action whose sounds are counted. The swipe rule is checked without a
 * screen, as a plain function of two points and a scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "engine/Button.h"
#include "play/AnimalFunScene.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"
#include "ui/Header.h"
#include "ui/IconButton.h"

namespace {

using Game::AnimalFunScene;
using playtest::PlayHarness;

// The name is also the key to the assets: "lion" gives animations/lion.json, the skin boy_lion_bg
// and the sounds under game/lion/. It must match those names exactly.
struct AnimalCase {
    Game::AnimalType animal;
    const char* name;
};
// The tests that loop over the animals know only this table, so an animal left out of it is not
// covered by them.
const AnimalCase kAnimals[] = {
    {Game::Elephant, "elephant"}, {Game::Kangaroo, "kangaroo"}, {Game::Monkey, "monkey"}, {Game::Lion, "lion"},
    {Game::Parrot, "parrot"},     {Game::Rabbit, "rabbit"},     {Game::Giraffe, "giraffe"}, {Game::Tiger, "tiger"},
    {Game::Fish, "fish"},         {Game::Octopus, "octopus"},
};

// Waits 0.6 s because the slide takes 0.5 s; after that the running screen is the animal's. The
// result is null if another kind of screen is running.
AnimalFunScene* openAnimal(PlayHarness& h, Game::AnimalType animal) {
    h.pushOverPlain(AnimalFunScene::createScene(animal), 0.6f, Game::SlideFrom::Right);
    return h.screen<AnimalFunScene>();
}

// Reads the name straight from track 0, so it changes as soon as a reaction is set, without a
// frame in between. An empty track gives "".
std::string playing(AnimalFunScene* scene) {
    skeleton::TrackEntry* entry = scene->getAnimalSkeleton()->getCurrent(0);
    return entry ? entry->getAnimation()->getName() : std::string();
}

// The animal's box in window points.
engine::Rect animalBox(AnimalFunScene* scene) {
    // Only the lower left corner is converted to window points. The width and height are taken
    // over as they are, which holds as long as the layer itself is not scaled.
    const engine::Rect box = scene->getAnimalSkeleton()->getBoundingBox();
    const engine::Vec2 low = scene->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY()));
    return engine::Rect(low.x, low.y, box.size.width, box.size.height);
}

// On the animal, well below the play button in the middle of the screen.
engine::Vec2 onAnimal(AnimalFunScene* scene) {
    const engine::Rect box = animalBox(scene);
    // 12% of the height up from the bottom edge: a box 500 high standing at y 300 is touched at y
    // 360.
    return engine::Vec2(box.getMidX(), box.getMinY() + box.size.height * 0.12f);
}

// Until the reaction is over and the idle pose is on again.
void waitIdle(PlayHarness& h, AnimalFunScene* scene) {
    // The cap of 600 frames, ten seconds at 60 frames a second, lets a caller go on to its checks
    // when a reaction never ends, where an open loop would hang the run.
    for (int i = 0; i < 600 && scene->isBusy(); ++i) h.frame();
    h.frames(2);
}

// The finger reaches its goal in a single move, with a frame after each event. A swipe long enough
// therefore starts at the move, while a short drag is decided at the lift.
void drag(PlayHarness& h, engine::Vec2 from, engine::Vec2 to) {
    h.touchDown(from.x, from.y);
    h.frame();
    h.touchMove(to.x, to.y);
    h.frame();
    h.touchUp(to.x, to.y);
    h.frame();
}

// One animation and its sound differ in name: bottom_swipe plays down_swipe. For the lion that is
// sound/game/lion/down_swipe.mp3; other reactions use their own name.
std::string reactionSound(const std::string& animal, const std::string& reaction) {
    return PlayHarness::soundFile("game/" + animal + "/" + (reaction == "bottom_swipe" ? "down_swipe" : reaction));
}

TEST(AnimalFun, EveryAnimalIsBuiltIdlingWithItsOwnBackgroundAndSound) {
    for (const AnimalCase& c : kAnimals) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        AnimalFunScene* scene = openAnimal(h, c.animal);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(h.runningScreenName(), "Game::AnimalFunScene");
        // The background has to be the first child; a node added or sorted before it would fail
        // the cast or the skin check.
        auto* background = dynamic_cast<skeleton::SkeletonNode*>(scene->getChildren().at(0));
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->getSkeleton()->getSkin(), nullptr);
        EXPECT_EQ(background->getSkeleton()->getSkin()->getName(), std::string("boy_") + c.name + "_bg");
        EXPECT_EQ(scene->getAnimalSkeleton()->getJsonPath(), std::string("animations/") + c.name + ".json");
        EXPECT_EQ(playing(scene), "default");
        EXPECT_TRUE(scene->getAnimalSkeleton()->getCurrent(0)->getLoop());
        EXPECT_TRUE(scene->getPlayButton()->isVisible());
        EXPECT_EQ(scene->getPlayButton()->getPosition(), engine::Vec2(400, 240)) << "under the feet, off the face";
        EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{PlayHarness::soundFile(std::string("game/") + c.name + "/default")});
        int homes = 0;
        // Adds one only for an icon button at z-order 2, so icon buttons on other levels do not
        // disturb the count.
        for (engine::Node* child : scene->getChildren())
            if (dynamic_cast<Game::IconButton*>(child)) homes += child->getLocalZOrder() == 2;
        EXPECT_EQ(homes, 1);
    }
}

// Two runs through the list: every reaction once a run, with its own sound, in a new order.
TEST(AnimalFun, TapsPlayEveryReactionOnceARunForEveryAnimal) {
    srand48(21);
    for (const AnimalCase& c : kAnimals) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        AnimalFunScene* scene = openAnimal(h, c.animal);
        std::vector<std::string> expected = AnimalFunScene::reactionsOf(c.animal);
        // Both lists are sorted before they are compared, so the order of play does not matter but
        // a reaction missing or played twice in a run does.
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(scene->getTaps().size(), expected.size());
        for (int run = 0; run < 2; ++run) {
            std::vector<std::string> played;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                h.audio.clear();
                // Taken anew for each tap, since the box follows the pose of the moment.
                const engine::Vec2 at = onAnimal(scene);
                h.tap(at.x, at.y);
                ASSERT_TRUE(scene->isBusy());
                // Must be noted before waitIdle, after which track 0 shows "default" again.
                played.push_back(playing(scene));
                EXPECT_NE(std::find(h.effectsPlayed().begin(), h.effectsPlayed().end(),
                                    reactionSound(c.name, played.back())),
                          h.effectsPlayed().end())
                    << played.back();
                waitIdle(h, scene);
                EXPECT_EQ(playing(scene), "default");
            }
            std::sort(played.begin(), played.end());
            EXPECT_EQ(played, expected) << "run " << run;
        }
        // Two full runs bring the index back to the start: with three reactions, six taps take it
        // through 1, 2, 0, 1, 2, 0.
        EXPECT_EQ(scene->getNextReaction(), 0);
    }
}

TEST(AnimalFun, FourSwipesAndAShortDragOnEveryAnimal) {
    struct Swipe {
        // Distances for a window 800 wide, scaled below to the window in use; positive dy is up.
        float dx, dy;
        const char* reaction;  // null: the next reaction of the list
    };
    const Swipe swipes[] = {{-200, 0, "left_swipe"},
                            {200, 0, "right_swipe"},
                            {0, 200, "top_swipe"},
                            {0, -200, "bottom_swipe"},
                            {60, 10, nullptr}};
    for (const AnimalCase& c : kAnimals) {
        for (const Swipe& s : swipes) {
            SCOPED_TRACE(std::string(c.name) + " " + (s.reaction ? s.reaction : "short drag"));
            PlayHarness h(engine::Size(450, 900));
            AnimalFunScene* scene = openAnimal(h, c.animal);
            // The scale is 0.5625 here, so the swipe threshold of 80 becomes 45. A drag of 200
            // covers 112.5 and is a swipe; the short one covers 33.75 across and 5.625 up, and
            // counts as a tap.
            const float g = 450.f / 800.f;
            // Read before the drag, because a drag that counts as a tap moves the index on.
            const std::string next = scene->getTaps().at(std::size_t(scene->getNextReaction())).name;
            const std::string reaction = s.reaction ? s.reaction : next;
            h.audio.clear();
            const engine::Vec2 from = onAnimal(scene);
            drag(h, from, from + engine::Vec2(s.dx * g, s.dy * g));
            EXPECT_EQ(playing(scene), reaction);
            EXPECT_TRUE(scene->isBusy());
            EXPECT_FALSE(scene->getPlayButton()->isVisible());
            const auto effects = h.effectsPlayed();
            // Exactly one sound may start: a short drag must not be answered at the move and again
            // at the lift.
            ASSERT_EQ(effects.size(), 1u);
            EXPECT_EQ(effects[0], reactionSound(c.name, reaction));
            EXPECT_EQ(h.audio.callsOf("stopEffect").size(), 1u) << "the idle sound stops";
            EXPECT_TRUE(h.loopsPlaying().empty());
            waitIdle(h, scene);
            EXPECT_EQ(playing(scene), "default");
            EXPECT_TRUE(scene->getPlayButton()->isVisible());
            EXPECT_EQ(h.loopsPlaying(),
                      std::vector<std::string>{PlayHarness::soundFile(std::string("game/") + c.name + "/default")});
        }
    }
}

// The cases fit two conditions, both strict. The longer side must exceed 80 times g: at g 2, 160
// is no swipe and 161 is. It must also be more than three times the shorter side: 150 by 50 is no
// swipe, 151 by 50 is, and so is 150 by 49.
TEST(AnimalFun, SwipeRule) {
    struct Case {
        engine::Vec2 delta;
        float g;
        Game::SwipeResult result;
    };
    const Case cases[] = {
        {{81, 0}, 1, Game::SwipeRight},    {{-81, 0}, 1, Game::SwipeLeft},  {{80, 0}, 1, Game::NoSwipe},
        {{0, 81}, 1, Game::SwipeUp},       {{0, -81}, 1, Game::SwipeDown},  {{0, -80}, 1, Game::NoSwipe},
        {{150, 50}, 1, Game::NoSwipe},     {{151, 50}, 1, Game::SwipeRight}, {{50, -150}, 1, Game::NoSwipe},
        {{49, -150}, 1, Game::SwipeDown},  {{120, 120}, 1, Game::NoSwipe},  {{160, 0}, 2, Game::NoSwipe},
        {{-161, 0}, 2, Game::SwipeLeft},   {{0, 46}, 0.5625f, Game::SwipeUp},
    };
    const engine::Point start(300, 500);
    for (const Case& c : cases) {
        EXPECT_EQ(AnimalFunScene::classifySwipe(start, start + c.delta, c.g), c.result)
            << c.delta.x << "," << c.delta.y << " at g " << c.g;
    }
}

TEST(AnimalFun, SwipeStartsAsSoonAsTheFingerPassesTheThreshold) {
    PlayHarness h;
    AnimalFunScene* scene = openAnimal(h, Game::Lion);
    const engine::Vec2 from = onAnimal(scene);
    h.touchDown(from.x, from.y);
    h.frame();
    // The window is 800 wide, so the scale is 1 and a move of exactly 80 is not yet a swipe.
    h.touchMove(from.x - 80.f, from.y);
    h.frame();
    EXPECT_EQ(playing(scene), "default");
    // No frame runs before the next check, so the reaction has to start inside the handling of the
    // move itself.
    h.touchMove(from.x - 81.f, from.y);
    EXPECT_EQ(playing(scene), "left_swipe") << "before the finger is lifted";
    // Lifted back on the animal: the swipe is not also a tap.
    h.touchUp(from.x, from.y);
    h.frame();
    EXPECT_EQ(playing(scene), "left_swipe");
    // Swipes do not use up entries of the tap list; the index stays where it was.
    EXPECT_EQ(scene->getNextReaction(), 0);
}

// The tap area is the animal's box: just inside each corner reacts, outside each side does not,
// nor does a touch that begins outside and ends on the animal.
TEST(AnimalFun, EveryAnimalAnswersTapsInsideItsBoxOnly) {
    for (const AnimalCase& c : kAnimals) {
        SCOPED_TRACE(c.name);
        PlayHarness h;
        AnimalFunScene* scene = openAnimal(h, c.animal);
        const engine::Rect box = animalBox(scene);
        h.audio.clear();
        // Beyond what the idle sway adds to the box.
        const float m = 40;
        for (const engine::Vec2 at :
             {engine::Vec2(box.getMinX() - m, box.getMidY()), engine::Vec2(box.getMaxX() + m, box.getMidY()),
              engine::Vec2(box.getMidX(), box.getMinY() - m), engine::Vec2(box.getMidX(), box.getMaxY() + m)}) {
            h.tap(at.x, at.y);
        }
        drag(h, engine::Vec2(box.getMinX() - m, box.getMinY() + 30), onAnimal(scene));
        EXPECT_EQ(playing(scene), "default");
        EXPECT_TRUE(h.screenEffectsPlayed().empty());

        // The lowest bit chooses right over left and the next one top over bottom: 0 is lower
        // left, 1 lower right, 2 upper left, 3 upper right. Each point lies 2 inside the edges.
        for (int corner = 0; corner < 4; ++corner) {
            const engine::Rect now = animalBox(scene);  // the box of the pose the touch meets
            const float x = corner % 2 ? now.getMaxX() - 2 : now.getMinX() + 2;
            const float y = corner / 2 ? now.getMaxY() - 2 : now.getMinY() + 2;
            h.tap(x, y);
            EXPECT_TRUE(scene->isBusy()) << "corner " << corner;
            waitIdle(h, scene);
        }
    }
}

TEST(AnimalFun, TouchesDuringAReactionAreIgnored) {
    PlayHarness h;
    AnimalFunScene* scene = openAnimal(h, Game::Giraffe);
    const engine::Vec2 at = onAnimal(scene);
    h.tap(at.x, at.y);
    ASSERT_TRUE(scene->isBusy());
    const std::string first = playing(scene);
    // Noted after the first tap, which has already moved the index on, so any further change comes
    // from the touches that should be ignored.
    const int next = scene->getNextReaction();
    h.step(0.2f);
    h.audio.clear();
    h.tap(at.x, at.y);
    drag(h, at, at + engine::Vec2(200, 0));
    h.tap(400, 800);  // where the hidden play button is
    EXPECT_EQ(playing(scene), first);
    EXPECT_EQ(scene->getNextReaction(), next);
    EXPECT_TRUE(h.screenEffectsPlayed().empty());
}

// Every reaction of every animal keeps the animal inside the window and under the top bar, and
// the play button off it while it stands still.
TEST(AnimalFun, ReactionsKeepTheAnimalInsideTheWindow) {
    const float topBar = 1600.f - 100.f;
    for (const AnimalCase& c : kAnimals) {
        PlayHarness h;
        AnimalFunScene* scene = openAnimal(h, c.animal);
        ASSERT_NE(scene, nullptr);
        skeleton::SkeletonNode* animal = scene->getAnimalSkeleton();
        // Checked before any reaction is set, while the animal is still in its idle pose.
        EXPECT_FALSE(animal->getBoundingBox().intersectsRect(scene->getPlayButton()->getBoundingBox())) << c.name;
        for (const std::string& reaction : AnimalFunScene::reactionsOf(c.animal)) {
            SCOPED_TRACE(std::string(c.name) + " " + reaction);
            // Set directly on the skeleton, past the touch handling, so each reaction can be
            // measured in turn without waiting for the busy flag.
            skeleton::TrackEntry* entry = animal->setAnimation(0, reaction, false);
            ASSERT_NE(entry, nullptr);
            // Each extreme starts at the opposite edge of the window, so that the boxes measured
            // below pull it outwards.
            float left = 800.f, right = 0.f, bottom = 1600.f, top = 0.f;
            // The box changes with the pose, so it is sampled each frame for 80 frames, about 1.3
            // s, and not just at the end.
            for (int f = 0; f < 80; ++f) {
                h.frame();
                const engine::Rect box = animal->getBoundingBox();
                left = std::min(left, box.getMinX());
                right = std::max(right, box.getMaxX());
                bottom = std::min(bottom, box.getMinY());
                top = std::max(top, box.getMaxY());
            }
            EXPECT_GE(left, 0.f);
            EXPECT_LE(right, 800.f);
            EXPECT_GE(bottom, 0.f);
            EXPECT_LE(top, topBar);
        }
    }
}

TEST(AnimalFun, PlayButtonPlaysTheNextReaction) {
    PlayHarness h;
    AnimalFunScene* scene = openAnimal(h, Game::Monkey);
    // A new screen starts at index 0, so this entry is the one to be played and the index is 1
    // afterwards.
    const std::string next = scene->getTaps().at(0).name;
    h.tap(400, 800);
    EXPECT_EQ(playing(scene), next);
    EXPECT_EQ(scene->getNextReaction(), 1);
    EXPECT_FALSE(scene->getPlayButton()->isVisible());
}

TEST(AnimalFun, BackDuringAReactionLeavesNoSoundBehind) {
    // A reaction can be begun by a tap or by a swipe, and leaving has to silence both.
    for (const bool swipe : {false, true}) {
        SCOPED_TRACE(swipe ? "swipe" : "tap");
        PlayHarness h;
        AnimalFunScene* scene = openAnimal(h, Game::Kangaroo);
        const engine::Vec2 at = onAnimal(scene);
        if (swipe) {
            drag(h, at, at + engine::Vec2(0, 200));
        } else {
            h.tap(at.x, at.y);
        }
        ASSERT_TRUE(scene->isBusy());
        h.audio.clear();
        h.pressBack();
        h.pressBack();  // a second back in the same frame leaves only once
        EXPECT_EQ(h.audio.callsOf("stopAllEffects").size(), 1u);
        h.step(2.f);  // the reaction ends during the slide out
        EXPECT_EQ(h.runningScene(), h.base);
        // One scene left means that the second back press did not take the plain screen away too.
        EXPECT_EQ(h.sceneStack().size(), 1u);
        // The reaction ends after the screen was left, and that end must not start the idle loop
        // again.
        EXPECT_TRUE(h.audio.callsOf("playEffect").empty());
        EXPECT_TRUE(h.loopsPlaying().empty());
    }
}

TEST(AnimalFun, ATouchTakenAwayDoesNotDeafenTheAnimal) {
    PlayHarness h;
    AnimalFunScene* scene = openAnimal(h, Game::Fish);
    const engine::Vec2 at = onAnimal(scene);
    h.touchDown(at.x, at.y, 3);
    h.frame();
    // The cancel names the same finger, 3. It must end the following of that finger without
    // counting as a tap, or the later tap would go unanswered.
    h.view().handleTouchCancel(3, at.x, at.y);
    h.frame();
    EXPECT_FALSE(scene->isBusy());
    h.tap(at.x, at.y);
    EXPECT_TRUE(scene->isBusy());
}

TEST(AnimalFun, OnlyOneFingerAtATime) {
    PlayHarness h;
    AnimalFunScene* scene = openAnimal(h, Game::Rabbit);
    const engine::Vec2 at = onAnimal(scene);
    h.touchDown(at.x, at.y, 0);
    h.touchDown(at.x + 20, at.y, 1);
    h.frame();
    h.touchUp(at.x + 20, at.y, 1);  // the second finger was never followed
    h.frame();
    EXPECT_FALSE(scene->isBusy());
    h.touchUp(at.x, at.y, 0);
    h.frame();
    EXPECT_TRUE(scene->isBusy());
    // Two fingers came down and were lifted, yet the index moved by one: only the first finger
    // counted.
    EXPECT_EQ(scene->getNextReaction(), 1);
}

}  // namespace

// A screen pushed over the animal (an incoming call, the charger) silences its idle loop, also
// when a reaction ends under it; popped again, the loop comes back exactly once.
TEST(AnimalFun, CoveredItIsSilentAndUncoveredItIdlesOnce) {
    for (const bool reacting : {false, true}) {
        SCOPED_TRACE(reacting ? "covered during a reaction" : "covered while idle");
        PlayHarness h;
        AnimalFunScene* scene = openAnimal(h, Game::Lion);
        const std::string idle = PlayHarness::soundFile("game/lion/default");
        if (reacting) {
            const engine::Vec2 at = onAnimal(scene);
            h.tap(at.x, at.y);
            ASSERT_TRUE(scene->isBusy());
        }
        engine::Scene* cover = h.pushCover();
        h.step(4.f);  // long past the end of any reaction
        EXPECT_EQ(h.runningScene(), cover);
        EXPECT_TRUE(h.loopsPlaying().empty()) << "the idle loop plays under the cover";

        // Cleared while still covered, so the count below holds only what starts once the cover
        // leaves.
        h.audio.clear();
        Game::popScreen(Game::SlideFrom::Left);
        h.step(4.f);
        // The same screen must come back, not a new one, or its state would prove nothing.
        ASSERT_EQ(h.screen<AnimalFunScene>(), scene);
        EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{idle});
        // The list of playing loops shows that one is sounding at the end; this count also rules
        // out a loop started twice with one of them stopped again.
        EXPECT_EQ(h.effectCount("game/lion/default.mp3"), 1);
        EXPECT_FALSE(scene->isBusy());
        const engine::Vec2 at = onAnimal(scene);
        h.tap(at.x, at.y);
        EXPECT_TRUE(scene->isBusy()) << "the animal answers taps again";
    }
}

// A finger on the animal when a screen comes over it, lifted under that screen: the animal must
// not wait for that finger for good.
TEST(AnimalFun, AFingerLiftedUnderACoverDoesNotDeafenTheAnimal) {
    PlayHarness h;
    AnimalFunScene* scene = openAnimal(h, Game::Tiger);
    const engine::Vec2 at = onAnimal(scene);
    h.touchDown(at.x, at.y, 4);
    h.frame();
    // Pushed while finger 4 is still down; its lift comes after the slide, when the cover is the
    // running screen.
    h.pushCover();
    h.step(1.f);
    h.touchUp(at.x, at.y, 4);
    h.frame();
    Game::popScreen(Game::SlideFrom::Left);
    h.step(1.f);
    ASSERT_EQ(h.screen<AnimalFunScene>(), scene);
    // The lift under the cover must not count as a tap either, so no reaction may be waiting when
    // the animal returns.
    EXPECT_FALSE(scene->isBusy());
    h.tap(at.x, at.y);
    EXPECT_TRUE(scene->isBusy()) << "the animal answers a new tap";
}
