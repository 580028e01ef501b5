/*
 * Plays the blast game frame by frame through a PlayHarness and checks how balloons and bubbles
 * spawn, fly, pop, sound and leave. A typical test opens the scene, fills the element layer with
 * plain nodes so that random spawning stays out of the way, adds an element, finds its centre from
 * its skeleton's box and touches it there. Elements that are examined after they leave the layer
 * are held in a RefPtr, since the layer drops its own hold on removal. Several tests seed drand48
 * before the scene opens, because the draws made from then on decide what appears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "PlayHarness.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "play/BlastGameScene.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"
#include "ui/Header.h"
#include "ui/IconButton.h"

namespace {

using Game::BaseElement;
using Game::BlastGameScene;
using Game::Bubble;
using playtest::PlayHarness;

// The scene is pushed over a plain screen, so leaving the game has something to return to. The
// pointer returned is not owning: it is good while the scene stays on the stack.
BlastGameScene* openGame(PlayHarness& h, Game::BlastElementType type) {
    h.pushOverPlain(BlastGameScene::createScene(type), 0.6f, Game::SlideFrom::Right);
    return h.screen<BlastGameScene>();
}

// The cast drops the filler nodes that leaveRoomFor adds, so this list can be shorter than the
// layer's child count. The order is that of the layer's children. The pointers hold nothing, so
// fetch the list again after running frames.
std::vector<BaseElement*> elementsOf(BlastGameScene* game) {
    std::vector<BaseElement*> out;
    for (engine::Node* child : game->getElementsLayer()->getChildren())
        if (auto* element = dynamic_cast<BaseElement*>(child)) out.push_back(element);
    return out;
}

// The skeleton's box in window points.
engine::Rect windowBox(BaseElement* element) {
    // The box is in the element's own space and already includes the skeleton's position. Just its
    // low corner is converted and the size is taken over unchanged, so the result is right as long
    // as nothing between the element and the window scales or rotates.
    const engine::Rect box = element->getSkeleton()->getBoundingBox();
    const engine::Vec2 low = element->convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY()));
    return engine::Rect(low.x, low.y, box.size.width, box.size.height);
}

engine::Vec2 centreOf(BaseElement* element) {
    const engine::Rect box = windowBox(element);
    return engine::Vec2(box.getMidX(), box.getMidY());
}

// Runs frames until the layer holds `count` elements (at most `limit` frames).
bool waitForElements(PlayHarness& h, BlastGameScene* game, std::size_t count, int limit = 4000) {
    // The count is tested before a frame is run, so a layer that is already full costs no frames.
    // Fillers and popped elements still in the layer count too. The last line tests again, which
    // turns running out of frames into false.
    for (int i = 0; i < limit && game->getElementsLayer()->getChildrenCount() < count; ++i) h.frame();
    return game->getElementsLayer()->getChildrenCount() >= count;
}

// Empties the sky and leaves room for exactly `room` elements: plain nodes fill the rest, so that
// nothing spawns while a test places its own (the touch walk passes over them).
void leaveRoomFor(BlastGameScene* game, std::size_t room) {
    // With a limit of five, room 1 adds four fillers and room 0 adds five; room equal to
    // kMaxElements adds none and simply clears the layer. The free places are not reserved for the
    // test, so it should add its own elements before the next frame gives the scene a chance to
    // spawn.
    game->getElementsLayer()->removeAllChildren();
    for (std::size_t i = room; i < BlastGameScene::kMaxElements; ++i) game->getElementsLayer()->addChild(engine::Node::create());
}

// A new element of the kind, added to the game at a chosen place of its skeleton (x in window points).
BaseElement* addElement(BlastGameScene* game, Game::BlastElementType type, float x) {
    // The kind must be one the factory can make, as it returns null for others. Just x is set, so
    // the skeleton keeps the starting height it was built with. The element goes straight into the
    // layer without asking shouldSpawn, so a test may go past the limit.
    BaseElement* element = Game::BlastElementsFactory::create(type);
    element->getSkeleton()->setPositionX(x);
    game->getElementsLayer()->addChild(element);
    return element;
}

// The burst files are numbered from 1 to 3, so "balloon" accepts game/balloon_blast_1, _2 and _3
// after soundFile has turned each name into a path.
bool isBlast(const std::string& path, const std::string& prefix) {
    for (int i = 1; i <= 3; ++i)
        if (path == PlayHarness::soundFile("game/" + prefix + "_blast_" + std::to_string(i))) return true;
    return false;
}

TEST(BlastGame, BuiltLikeEveryScreenWithItsTrackWhileShown) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Balloons);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(h.runningScreenName(), "Game::BlastGameScene");
    EXPECT_EQ(game->getElementType(), Game::Balloons);

    // The background has to be the first child, so that the other children come after it.
    auto* background = dynamic_cast<skeleton::SkeletonNode*>(game->getChildren().at(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getJsonPath(), "animations/bg.json");
    ASSERT_NE(background->getSkeleton()->getSkin(), nullptr);
    EXPECT_EQ(background->getSkeleton()->getSkin()->getName(), "boy_game");
    int headers = 0, homes = 0;
    for (engine::Node* child : game->getChildren()) {
        // The comparison adds 1 or 0, so a header at another z order is not counted and the totals
        // below check both the number and the layering.
        if (dynamic_cast<Game::Header*>(child)) headers += child->getLocalZOrder() == 1;
        if (dynamic_cast<Game::IconButton*>(child)) homes += child->getLocalZOrder() == 2;
    }
    EXPECT_EQ(headers, 1);
    EXPECT_EQ(homes, 1);

    const auto music = h.audio.callsOf("playMusic");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, PlayHarness::soundFile("game/ballon_default"));
    EXPECT_TRUE(music[0].loop);

    // The key press is handled in the next frame. That one frame is enough for the music to stop,
    // while the scene itself is replaced after the rest of the slide.
    h.pressBack();
    h.frame();
    EXPECT_FALSE(h.audio.isMusicPlaying()) << "stopped as the slide out starts";
    h.step(0.6f);
    EXPECT_EQ(h.runningScene(), h.base);
    EXPECT_EQ(h.sceneStack().size(), 1u);
}

TEST(BlastGame, BackKeyAndHomeButtonInOneFrameLeaveOnce) {
    PlayHarness h;
    // Three deep: a plain screen, a middle one, the game.
    engine::Scene* middle = engine::Scene::create();
    middle->addChild(engine::Layer::create());
    h.pushOverPlain(middle, 0.6f, Game::SlideFrom::Right);
    Game::pushScreen(BlastGameScene::createScene(Game::Bubbles), Game::SlideFrom::Right);
    h.step(0.6f);
    BlastGameScene* game = h.screen<BlastGameScene>();
    ASSERT_NE(game, nullptr);
    // Calling close() stands in for the home button. No frame runs between it and the key press,
    // so both requests are pending when the next frame starts.
    game->close();
    h.pressBack();
    h.step(0.6f);
    EXPECT_EQ(h.runningScene(), middle);
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

// A spawn needs fewer than five alive and a fraction strictly above 0.95. With four alive, 0.95 is
// refused and 0.9501 accepted; with five or six alive even 0.999 is refused.
TEST(BlastGame, SpawnRuleAtItsBounds) {
    struct Case {
        std::size_t alive;
        double fraction;
        bool spawns;
    };
    for (const Case& c : {Case{5, 0.999, false}, Case{6, 0.999, false}, Case{4, 0.95, false},
                          Case{4, 0.9501, true}, Case{0, 0.9501, true}, Case{0, 0.5, false}}) {
        EXPECT_EQ(BlastGameScene::shouldSpawn(c.alive, c.fraction), c.spawns) << c.alive << " " << c.fraction;
    }
}

// Both kinds, two window sizes: never more than five at once, never nearer than 180 g to a side.
TEST(BlastGame, AtMostFiveElementsStartingWellInsideTheSides) {
    for (const engine::Size window : {engine::Size(800, 1600), engine::Size(450, 900)}) {
        for (const Game::BlastElementType type : {Game::Balloons, Game::Bubbles}) {
            SCOPED_TRACE(std::to_string(int(window.width)) + " kind " + std::to_string(int(type)));
            PlayHarness h(window);
            // The seed comes before the scene opens, so that the first spawns are repeatable as
            // well.
            srand48(7);
            BlastGameScene* game = openGame(h, type);
            // Design units become window points through g. For a 450 wide window g is 0.5625, so
            // the margin of 180 is 101.25 points and the starting x must lie from 101.25 up to
            // 348.75.
            const float g = window.width / 800.f;
            // Every element seen is held, so no later one can be given a freed one's address.
            std::set<BaseElement*> seen;
            std::vector<engine::RefPtr<BaseElement>> held;
            std::size_t most = 0;
            // The extremes start at the opposite sides of the window, so the first element seen
            // replaces both.
            float lowest = window.width, highest = 0;
            for (int i = 0; i < 60 * 60; ++i) {
                h.frame();
                most = std::max(most, game->getElementsLayer()->getChildrenCount());
                for (BaseElement* e : elementsOf(game)) {
                    // An element already seen is skipped, so its place is read in the first frame
                    // it shows up. A later reading would repeat the same element and tell nothing
                    // about where new ones start.
                    if (!seen.insert(e).second) continue;
                    held.emplace_back(e);
                    const float x = e->getSkeleton()->getPositionX();
                    lowest = std::min(lowest, x);
                    highest = std::max(highest, x);
                    EXPECT_FLOAT_EQ(e->getSkeleton()->getPositionY(), -180.f * g);
                    EXPECT_GE(e->getSkeleton()->getTimeScale(), 0.5f);
                    EXPECT_LE(e->getSkeleton()->getTimeScale(), 1.5f);
                }
            }
            // Equality also proves that the limit is reached, which a mere upper bound would not.
            EXPECT_EQ(most, 5u);
            EXPECT_GT(seen.size(), 20u) << "elements keep coming as others go";
            EXPECT_GE(lowest, 180.f * g);
            EXPECT_LT(highest, window.width - 180.f * g);
        }
    }
}

TEST(BlastGame, BalloonRidesItsAnimationAndGoesJustAfterIt) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Balloons);
    leaveRoomFor(game, 1);
    engine::RefPtr<BaseElement> balloon(addElement(game, Game::Balloons, 400.f));
    EXPECT_TRUE(balloon->hasAnimatedFlight());
    // The time scale stretches the animation: at 0.5 the flight takes twice the animation's end
    // time, at 1.5 two thirds of it.
    const float flight = balloon->getSkeleton()->getCurrent(0)->getEndTime() / balloon->getSkeleton()->getTimeScale();
    const float startY = windowBox(balloon.get()).getMinY();
    int frames = 0;
    // Removal ends the loop. The limit of 1800 frames keeps a balloon that is not removed from
    // hanging the test; the parent check after the loop then fails.
    while (balloon->getParent() && frames < 60 * 30) {
        h.frame();
        ++frames;
        EXPECT_FLOAT_EQ(balloon->getPositionY(), 0.f) << "the element itself never moves";
    }
    EXPECT_EQ(balloon->getParent(), nullptr);
    // Removal is due 0.1 s after the flight ends. The three frames of tolerance cover the rounding
    // of both times to whole frames.
    EXPECT_NEAR(frames * PlayHarness::kFrame, flight + 0.1f, 3 * PlayHarness::kFrame);
    EXPECT_GT(windowBox(balloon.get()).getMinY(), startY + 1000.f) << "it flew up";
}

TEST(BlastGame, BubblesRiseWholePointsEveryFrameWhateverTheFrameTime) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Bubbles);
    std::set<float> speeds;
    for (int round = 0; round < 12; ++round) {
        BaseElement* bubble = addElement(game, Game::Bubbles, 400.f);
        // Speed is in points per frame, not per second: a whole number from 5 to 9. A frame of
        // 1/20 s must therefore move the bubble exactly as far as one of 1/120 s, and scaling by
        // the frame time would break the check below.
        const float speed = bubble->getRiseSpeed();
        speeds.insert(speed);
        EXPECT_FALSE(bubble->hasAnimatedFlight());
        EXPECT_EQ(speed, float(int(speed)));
        EXPECT_GE(speed, 5.f);
        EXPECT_LE(speed, 9.f);
        h.frame();
        for (const float dt : {1.f / 60.f, 1.f / 20.f, 1.f / 120.f}) {
            const float before = bubble->getPositionY();
            h.frame(dt);
            EXPECT_FLOAT_EQ(bubble->getPositionY() - before, speed);
        }
        // Without this the bubbles of twelve rounds would pile up in the layer.
        bubble->removeFromParent();
    }
    // At least three of the five possible speeds must turn up, which shows that a bubble draws its
    // own speed rather than sharing a fixed one.
    EXPECT_GE(speeds.size(), 3u);
}

// Windows whose canvas is cut at top and bottom (800 x 1200) or not (800 x 1600, 450 x 900).
TEST(BlastGame, BubbleGoesOnlyOnceWhollyAboveTheWindow) {
    for (const engine::Size window : {engine::Size(800, 1600), engine::Size(800, 1200), engine::Size(450, 900)}) {
        SCOPED_TRACE(int(window.height));
        PlayHarness h(window);
        BlastGameScene* game = openGame(h, Game::Bubbles);
        engine::RefPtr<BaseElement> bubble(addElement(game, Game::Bubbles, window.width / 2));
        float lastBottom = 0;
        int frames = 0;
        while (bubble->getParent() && frames < 2000) {
            // The bottom edge is read before the frame runs, so after the loop it holds the last
            // position at which the bubble was still in the layer.
            lastBottom = windowBox(bubble.get()).getMinY();
            EXPECT_LE(lastBottom, window.height) << "still there once out of sight";
            h.frame();
            ++frames;
        }
        ASSERT_EQ(bubble->getParent(), nullptr);
        // Together with the check in the loop this pins down the moment of removal. For a height
        // of 1600 and a speed of 5, the last bottom edge must lie above 1590 and at most at 1600.
        EXPECT_GT(lastBottom + 2 * bubble->getRiseSpeed(), window.height) << "gone as soon as out of sight";
    }
}

TEST(BlastGame, TouchPopsABalloonOnceWithABurstSound) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Balloons);
    leaveRoomFor(game, 1);
    engine::RefPtr<BaseElement> balloon(addElement(game, Game::Balloons, 400.f));
    // The balloon starts below the window, so it gets a second to rise before it is touched.
    // Clearing the audio log afterwards leaves just the sounds of the tap to count.
    h.step(1.f);
    h.audio.clear();
    const engine::Vec2 at = centreOf(balloon.get());
    h.tap(at.x, at.y);
    EXPECT_TRUE(balloon->isPopped());
    ASSERT_EQ(h.effectsPlayed().size(), 1u);
    EXPECT_TRUE(isBlast(h.effectsPlayed()[0], "balloon")) << h.effectsPlayed()[0];
    EXPECT_EQ(h.effectCount(h.kUntakenTapSound), 0) << "the pop is the answer";
    EXPECT_EQ(balloon->getSkeleton()->getCurrent(0)->getAnimation()->getName(), "hit");

    // Again while the burst plays: no second pop, only the small answer to an untaken tap.
    h.tap(at.x, at.y);
    // The second tap falls through the popped balloon and gets the untaken tap sound, which
    // screenEffectsPlayed leaves out, so the count stays at the one burst.
    EXPECT_EQ(h.screenEffectsPlayed().size(), 1u);
    EXPECT_FALSE(balloon->isTouched(at));
    // The burst takes 0.35 s of animation time, so it is divided by the time scale; then come the
    // 0.1 s wait and 0.1 s of slack. At a time scale of 0.5 that makes 0.7 + 0.2 = 0.9 s.
    h.step(0.35f / balloon->getSkeleton()->getTimeScale() + 0.1f + 0.1f);
    EXPECT_EQ(balloon->getParent(), nullptr) << "gone 0.1 s after the burst";
}

TEST(BlastGame, OverlappingElementsPopTheNewestOnly) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Bubbles);
    leaveRoomFor(game, 2);
    BaseElement* older = addElement(game, Game::Bubbles, 400.f);
    BaseElement* newer = addElement(game, Game::Bubbles, 420.f);
    // Lifting the elements themselves brings both bubbles into the window at once. Their skeletons
    // are 20 points apart, so the midpoint of the two centres lies inside both, and no frame runs
    // in between to move them.
    older->setPositionY(300.f);
    newer->setPositionY(300.f);
    const engine::Vec2 at = (centreOf(older) + centreOf(newer)) * 0.5f;
    h.touchDown(at.x, at.y);
    EXPECT_TRUE(newer->isPopped());
    EXPECT_FALSE(older->isPopped());
    h.touchUp(at.x, at.y);
}

TEST(BlastGame, ManyFingersInOneFramePopOneElementEach) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Balloons);
    leaveRoomFor(game, 4);
    std::vector<engine::RefPtr<BaseElement>> balloons;
    // Two columns, two rows: far enough apart that no finger lies on two of them.
    for (int i = 0; i < 4; ++i) {
        // Index i gives x 250 or 550 from its remainder and skeleton y -180 or 320 from its half,
        // so the four balloons form a grid.
        balloons.emplace_back(addElement(game, Game::Balloons, 250.f + 300.f * (i % 2)));
        balloons.back()->getSkeleton()->setPositionY(-180.f + 500.f * (i / 2));
    }
    h.step(1.f);
    h.audio.clear();
    // Eight fingers: two on each balloon.
    int id = 0;
    for (auto& b : balloons) {
        const engine::Vec2 at = centreOf(b.get());
        h.touchDown(at.x, at.y, id++);
        // The second finger lands on a balloon that the first has just popped, 5 points away. It
        // must neither pop it again nor reach another balloon.
        h.touchDown(at.x + 5.f, at.y - 5.f, id++);
    }
    h.frame();
    for (auto& b : balloons) EXPECT_TRUE(b->isPopped());
    // The log is read while all eight fingers are still down, so it holds what the touches
    // themselves caused: four bursts and nothing for the second fingers.
    const auto played = h.effectsPlayed();
    EXPECT_EQ(played.size(), 4u) << "one burst each";
    for (const auto& p : played) EXPECT_TRUE(isBlast(p, "balloon")) << p;
    for (int i = 0; i < id; ++i) h.touchUp(0, 0, i);
    h.step(1.f);
    for (auto& b : balloons) EXPECT_EQ(b->getParent(), nullptr);
}

TEST(BlastGame, PoppingTheLastElementEmptiesTheSkyUntilTheNextComes) {
    PlayHarness h;
    srand48(11);
    BlastGameScene* game = openGame(h, Game::Bubbles);
    ASSERT_TRUE(waitForElements(h, game, 5));
    // Pop everything as fast as it is touched: each tap pops the newest under the finger.
    for (int round = 0; round < 5; ++round) {
        // The list is fetched again in each round and one touch is made. The touch may pop a newer
        // bubble lying over the chosen one, but it still removes one from those left, so five
        // rounds pop all five. No frame runs meanwhile, so none leaves the layer yet.
        for (BaseElement* e : elementsOf(game)) {
            if (e->isPopped()) continue;
            const engine::Vec2 at = centreOf(e);
            h.touchDown(at.x, at.y, round);
            h.touchUp(at.x, at.y, round);
            break;
        }
    }
    for (BaseElement* e : elementsOf(game)) EXPECT_TRUE(e->isPopped());
    EXPECT_EQ(game->getElementsLayer()->getChildrenCount(), 5u) << "popped elements count until removed";
    // Starting at five makes the loop run at least one frame. Just popped elements are counted, so
    // bubbles that spawn in places already freed do not keep it going.
    int poppedLeft = 5;
    for (int i = 0; i < 120 && poppedLeft > 0; ++i) {
        h.frame();
        const auto now = elementsOf(game);
        poppedLeft = int(std::count_if(now.begin(), now.end(), [](BaseElement* e) { return e->isPopped(); }));
    }
    EXPECT_EQ(poppedLeft, 0) << "every burst is over within two seconds";
    EXPECT_TRUE(waitForElements(h, game, 1));
}

TEST(BlastGame, TouchOnNothingIsLeftToOthers) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Balloons);
    leaveRoomFor(game, 0);
    int reached = 0;
    auto* behind = engine::EventListenerTouchOneByOne::create();
    // The counter goes up before the comparison, so this listener takes the touch. It gets a
    // chance to do so just because the game did not claim the touch first.
    behind->onTouchBegan = [&reached](engine::Touch*, engine::Event*) { return ++reached > 0; };
    h.director().getEventDispatcher()->addEventListenerWithFixedPriority(behind, 1);
    h.tap(400, 800);
    EXPECT_EQ(reached, 1);
    EXPECT_TRUE(h.screenEffectsPlayed().empty());
    // The callback holds a reference to the local counter, so the listener must be gone before the
    // counter is.
    h.director().getEventDispatcher()->removeEventListener(behind);
}

// Plain bubbles burst with one of three sounds; animal bubbles play the animal and linger 0.7 s.
TEST(BlastGame, BubblesPopWithTheirOwnSounds) {
    PlayHarness h;
    srand48(3);
    BlastGameScene* game = openGame(h, Game::Bubbles);
    leaveRoomFor(game, 1);
    int plain = 0, animals = 0;
    std::set<std::string> blastSounds;
    // The kind of bubble is random, so rounds go on until both sorts have come often enough.
    // Reaching 60 rounds also ends the loop, and the counts after it then show which sort fell
    // short.
    for (int round = 0; round < 60 && (plain < 6 || animals < 3); ++round) {
        engine::RefPtr<BaseElement> element(addElement(game, Game::Bubbles, 400.f));
        auto* bubble = dynamic_cast<Bubble*>(element.get());
        ASSERT_NE(bubble, nullptr);
        h.step(0.2f);
        h.audio.clear();
        const engine::Vec2 at = centreOf(bubble);
        h.touchDown(at.x, at.y);
        h.touchUp(at.x, at.y);
        ASSERT_TRUE(bubble->isPopped());
        ASSERT_EQ(h.effectsPlayed().size(), 1u);
        const std::string sound = h.effectsPlayed()[0];
        if (bubble->getHasAnimal()) {
            ++animals;
            EXPECT_EQ(sound, PlayHarness::soundFile(bubble->getPopSound()));
            // rfind with a start of 0 can match just at the beginning, which makes this a test for
            // the prefix.
            EXPECT_EQ(bubble->getPopSound().rfind("animal_sound/", 0), 0u);
            ASSERT_NE(bubble->getAnimalPicture(), nullptr);
            // The two steps lie on either side of the 0.7 s limit: at 0.6 s the bubble is still
            // there and fading, at 0.75 s it is gone.
            h.step(0.6f);
            EXPECT_NE(bubble->getParent(), nullptr);
            EXPECT_LT(bubble->getAnimalPicture()->getOpacity(), 255) << "fading";
            h.step(0.15f);
            EXPECT_EQ(bubble->getParent(), nullptr) << "gone 0.7 s after the pop";
        } else {
            ++plain;
            EXPECT_TRUE(isBlast(sound, "bubble")) << sound;
            blastSounds.insert(sound);
            EXPECT_EQ(bubble->getAnimalPicture(), nullptr);
            h.step(1.f);
            EXPECT_EQ(bubble->getParent(), nullptr);
        }
    }
    EXPECT_GE(plain, 6);
    EXPECT_GE(animals, 3);
    EXPECT_GE(blastSounds.size(), 2u);
}

TEST(BlastGame, BalloonsNeverPlayAnimalSounds) {
    PlayHarness h;
    srand48(5);
    BlastGameScene* game = openGame(h, Game::Balloons);
    leaveRoomFor(game, 1);
    for (int i = 0; i < 30; ++i) {
        engine::RefPtr<BaseElement> balloon(addElement(game, Game::Balloons, 400.f));
        h.step(0.5f);
        const engine::Vec2 at = centreOf(balloon.get());
        h.touchDown(at.x, at.y);
        h.touchUp(at.x, at.y);
        h.step(0.6f);
    }
    // The log is not cleared during the test, so it covers all thirty balloons. An untaken tap
    // sound would fail here too, which means each tap has to hit its balloon.
    for (const std::string& path : h.effectsPlayed()) EXPECT_TRUE(isBlast(path, "balloon")) << path;
    EXPECT_GE(h.effectsPlayed().size(), 30u);
}

TEST(BlastGame, AnimalPictureRidesTheAnimalBone) {
    PlayHarness h(engine::Size(450, 900));
    srand48(1);
    BlastGameScene* game = openGame(h, Game::Bubbles);
    leaveRoomFor(game, 1);
    Bubble* bubble = nullptr;
    for (int i = 0; i < 100 && !bubble; ++i) {
        auto* made = dynamic_cast<Bubble*>(addElement(game, Game::Bubbles, 200.f));
        // Bubbles without an animal are taken out at once, so the one kept is the sole test
        // element in the layer when frames start to run.
        if (made->getHasAnimal()) bubble = made;
        else made->removeFromParent();
    }
    ASSERT_NE(bubble, nullptr);
    const float g = 450.f / 800.f;
    for (int i = 0; i < 30; ++i) {
        h.frame();
        const skeleton::Bone& bone = bubble->getSkeleton()->findSlot("animal")->getBone();
        engine::Sprite* picture = bubble->getAnimalPicture();
        // The picture is a child in the element's space while the bone is relative to the
        // skeleton, so the skeleton's own place is added: x 200 and y -180 x 0.5625 = -101.25. The
        // checks are repeated over 30 frames because the bone moves with the animation.
        EXPECT_FLOAT_EQ(picture->getPositionX(), bone.getWorldX() + 200.f);
        EXPECT_FLOAT_EQ(picture->getPositionY(), bone.getWorldY() - 180.f * g);
        EXPECT_FLOAT_EQ(picture->getScaleX(), g * bone.getScaleX());
    }
    // On screen it sits inside the bubble.
    const engine::Vec2 picture = bubble->convertToWorldSpace(bubble->getAnimalPicture()->getPosition());
    EXPECT_TRUE(windowBox(bubble).containsPoint(picture));
}

TEST(BlastGame, ElementsThatCannotLoadAreNotAdded) {
    PlayHarness h;
    BlastGameScene* game = openGame(h, Game::Balloons);
    // Full room means no fillers, so the scene is free to try to spawn during the steps below.
    leaveRoomFor(game, BlastGameScene::kMaxElements);
    EXPECT_EQ(Game::BlastElementsFactory::create(static_cast<Game::BlastElementType>(7)), nullptr);
    EXPECT_TRUE(h.logContains("BlastElementsFactory"));
    // No skeletons on the search path: every spawn fails and adds nothing.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(h.writableDir());
    h.step(3.f);
    EXPECT_EQ(game->getElementsLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(h.logContains("BaseElement: no skeleton balloon_"));
}

}  // namespace
