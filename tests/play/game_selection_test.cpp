/*
 * Taps the keys of the game selection screen, called the corner here, and checks which game opens,
 * how the scenes stack up and when the background loop plays. The real games are replaced by
 * openers that note what was asked for and return a scene with a FakeGame of that name, so a key
 * can be checked by comparing strings. The stack depth tells where a test stands: one scene is the
 * plain screen, two the corner over it, three a game on top. Openers belong to the class, not to a
 * scene, so they are set before a key is tapped and cleared when a test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls.h"
#include "PlayHarness.h"
#include "data/GameTables.h"
#include "play/GameSelectionScene.h"
#include "ui/IconButton.h"

namespace {

using Game::GameSelectionScene;
using playtest::PlayHarness;

// Taller than the design canvas, so every layer sits 100 points high.
const engine::Size kTallWindow(800, 1800);
const char* const kLoop = "game/game_screen_default";

// A game screen stand-in that remembers which game it is.
class FakeGame : public Game::BaseLayer {
public:
    // createScreen passes the string on to init, which is why init has an overload taking one. The
    // using line below keeps the base's own init visible next to it.
    static FakeGame* create(std::string game) { return Game::createScreen<FakeGame>(std::move(game)); }
    using Game::BaseLayer::init;
    bool init(std::string game) {
        name = std::move(game);
        return BaseLayer::init();
    }
    // A fake game can be left with the back key like any other screen, which the tests of coming
    // back to the corner need.
    void backAction() override { Game::popScreen(Game::SlideFrom::Left); }
    std::string name;
};

// Game openers that build a FakeGame named after what they were asked for, and count the calls.
class OpenedGames {
public:
    OpenedGames() {
        // The openers capture this, so the object must live as long as they are installed; the
        // destructor takes them out. Kind 0 is noted as "blast 0", an animal by its spine name,
        // such as "animal lion".
        GameSelectionScene::setGameOpeners({
            [this](int kind) { return open("blast " + std::to_string(kind)); },
            [this](Game::AnimalType animal) { return open("animal " + Game::getAnimalSpineName(animal)); },
        });
    }
    ~OpenedGames() { GameSelectionScene::setGameOpeners({}); }
    std::vector<std::string> asked;

private:
    // The name is noted before the scene is built, so asked lists requests in tap order, whether
    // or not the screen is later shown.
    engine::Scene* open(const std::string& name) {
        asked.push_back(name);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(FakeGame::create(name));
        return scene;
    }
};

GameSelectionScene* openCorner(PlayHarness& h) {
    h.pushOverPlain(GameSelectionScene::createScene());
    return h.screen<GameSelectionScene>();
}

engine::Vec2 keyCentre(GameSelectionScene* corner, const std::string& bone) {
    return PlayHarness::boneCentre(*corner->getScreenSkeleton(), bone);
}

// The corner's background loop: started looping from its file and playing now.
bool loopPlaying(PlayHarness& h, GameSelectionScene* corner) {
    // The log also keeps loops started earlier. Matching the corner's current id first makes sure
    // that an old entry for the same file is not taken for the loop of now. An id missing from the
    // log gives false.
    const unsigned id = corner->getBackgroundSoundId();
    for (const auto& call : h.audio.callsOf("playEffect")) {
        if (call.id == id) return call.path == PlayHarness::soundFile(kLoop) && call.loop && h.audio.isEffectPlaying(id);
    }
    return false;
}

void tapAt(PlayHarness& h, const engine::Vec2& at) { h.tap(at.x, at.y); }

TEST(GameSelectionScene, EveryKeyOpensItsGame) {
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"key1", "blast 0"},          {"key2", "blast 1"},          {"key3", "animal elephant"},
        {"key4", "animal kangaroo"},  {"key5", "animal monkey"},    {"key6", "animal lion"},
        {"key7", "animal parrot"},    {"key8", "animal rabbit"},    {"key9", "animal giraffe"},
        {"star_key", "animal tiger"}, {"key0", "animal octopus"},   {"key_hase", "animal fish"},
    };
    // The sizes are compared so that a key added to the game table without a row here makes the
    // test fail.
    ASSERT_EQ(keys.size(), gamemetadata::gameItems.size());
    for (const auto& [bone, game] : keys) {
        SCOPED_TRACE(bone);
        PlayHarness h(kTallWindow);
        OpenedGames opened;
        GameSelectionScene* corner = openCorner(h);
        ASSERT_NE(corner, nullptr);
        // The window is 1800 high and the canvas 1600; half of the 200 points left over lies below
        // the layer.
        EXPECT_FLOAT_EQ(corner->getPositionY(), 100.f);
        ASSERT_TRUE(loopPlaying(h, corner));
        // The id is kept now, because the check at the end asks about this very loop after the
        // game has covered the corner.
        const unsigned loop = corner->getBackgroundSoundId();

        ASSERT_TRUE(h.tapBone(*corner->getScreenSkeleton(), bone));
        EXPECT_EQ(opened.asked, std::vector<std::string>{game});
        engine::TransitionScene* slide = h.runningScene()->asTransition();
        ASSERT_NE(slide, nullptr);
        // The cast relies on the check above and on screens being pushed with a slide.
        EXPECT_EQ(static_cast<engine::SlideInTransition*>(slide)->getFrom(), Game::SlideFrom::Right);
        EXPECT_TRUE(corner->isBusy());
        h.step(0.6f);
        ASSERT_NE(h.screen<FakeGame>(), nullptr);
        EXPECT_EQ(h.screen<FakeGame>()->name, game);
        EXPECT_EQ(h.sceneStack().size(), 3u);
        EXPECT_FALSE(h.audio.isEffectPlaying(loop)) << "the corner's loop stops under the game";
    }
}

TEST(GameSelectionScene, ComingBackFromAGameRestartsTheLoopAndTakesTapsAgain) {
    PlayHarness h;
    OpenedGames opened;
    GameSelectionScene* corner = openCorner(h);
    ASSERT_NE(corner, nullptr);
    const unsigned firstLoop = corner->getBackgroundSoundId();
    ASSERT_TRUE(h.tapBone(*corner->getScreenSkeleton(), "key3"));
    h.step(1.f);
    ASSERT_NE(h.screen<FakeGame>(), nullptr);

    h.pressBack();
    h.step(1.f);
    ASSERT_EQ(h.screen<GameSelectionScene>(), corner);
    EXPECT_FALSE(corner->isBusy());
    // The loop is started anew rather than resumed, so it gets another id and the old one must be
    // silent.
    EXPECT_NE(corner->getBackgroundSoundId(), firstLoop);
    EXPECT_TRUE(loopPlaying(h, corner));
    EXPECT_FALSE(h.audio.isEffectPlaying(firstLoop));

    // A second key shows that the lock set by the first tap was released on return.
    ASSERT_TRUE(h.tapBone(*corner->getScreenSkeleton(), "key4"));
    h.step(1.f);
    EXPECT_EQ(opened.asked, (std::vector<std::string>{"animal elephant", "animal kangaroo"}));
    ASSERT_NE(h.screen<FakeGame>(), nullptr);
    EXPECT_EQ(h.screen<FakeGame>()->name, "animal kangaroo");
}

TEST(GameSelectionScene, OnlyOneGameOpensAtATime) {
    struct Case {
        const char* what;
        bool sameFrame;
    } cases[] = {{"two taps in one frame", true}, {"a second tap during the slide", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayHarness h;
        OpenedGames opened;
        GameSelectionScene* corner = openCorner(h);
        ASSERT_NE(corner, nullptr);
        const engine::Vec2 first = keyCentre(corner, "key1"), second = keyCentre(corner, "key6");
        h.touchDown(first.x, first.y);
        h.touchUp(first.x, first.y);
        // Without this step both taps fall into one frame, before the slide has begun. With it the
        // second tap comes 0.2 s into a slide of 0.6 s. The first key must win in both cases.
        if (!c.sameFrame) h.step(0.2f);
        h.touchDown(second.x, second.y);
        h.touchUp(second.x, second.y);
        h.step(1.f);
        EXPECT_EQ(opened.asked, std::vector<std::string>{"blast 0"});
        EXPECT_EQ(h.sceneStack().size(), 3u);
        ASSERT_NE(h.screen<FakeGame>(), nullptr);
        EXPECT_EQ(h.screen<FakeGame>()->name, "blast 0");
    }
}

TEST(GameSelectionScene, ASecondFingerNeitherOpensNorSpoilsTheFirstOnesTap) {
    PlayHarness h;
    OpenedGames opened;
    GameSelectionScene* corner = openCorner(h);
    ASSERT_NE(corner, nullptr);
    const engine::Vec2 first = keyCentre(corner, "key1"), second = keyCentre(corner, "key6");
    // Finger 0 stays down on its key while finger 1 makes a whole tap on another. The corner
    // follows the first finger alone, so its later release still opens key1.
    h.touchDown(first.x, first.y, 0);
    h.frame();
    h.tap(second.x, second.y, 1);
    EXPECT_TRUE(opened.asked.empty()) << "the second finger opened a game";
    h.touchUp(first.x, first.y, 0);
    h.step(1.f);
    EXPECT_EQ(opened.asked, std::vector<std::string>{"blast 0"});
}

// The back key in the frame of a tap that opens a game: the game opens, and the corner waits beneath.
TEST(GameSelectionScene, TheBackKeyWhileAGameOpensIsIgnored) {
    PlayHarness h;
    OpenedGames opened;
    GameSelectionScene* corner = openCorner(h);
    ASSERT_NE(corner, nullptr);
    const engine::Vec2 key = keyCentre(corner, "key2");
    h.touchDown(key.x, key.y);
    h.touchUp(key.x, key.y);
    // The key press lands in the same frame as the tap. If it were obeyed, the corner would be
    // popped while its game is being pushed; a depth of three shows it was not.
    h.pressBack();
    h.step(1.f);
    ASSERT_NE(h.screen<FakeGame>(), nullptr);
    EXPECT_EQ(h.sceneStack().size(), 3u);

    h.pressBack();
    h.step(1.f);
    EXPECT_EQ(h.screen<GameSelectionScene>(), corner);
    EXPECT_TRUE(loopPlaying(h, corner));
    // Adding up all logged starts that are still playing finds a loop that was started twice,
    // which loopPlaying would miss, as it looks at the current id alone.
    int loops = 0;
    for (const auto& call : h.audio.callsOf("playEffect")) {
        loops += call.path == PlayHarness::soundFile(kLoop) && h.audio.isEffectPlaying(call.id);
    }
    EXPECT_EQ(loops, 1) << "one background loop";
}

TEST(GameSelectionScene, TwoBackKeysInAFramePopOnce) {
    PlayHarness h;
    GameSelectionScene* corner = openCorner(h);
    ASSERT_NE(corner, nullptr);
    // The corner has one scene beneath it. The first press takes the stack from two to one, and a
    // second pop would leave none.
    h.pressBack();
    h.pressBack();
    h.step(1.f);
    EXPECT_FALSE(h.director().hasEnded()) << "a second pop would have ended the app";
    EXPECT_NE(h.screen<playtest::PlainScreen>(), nullptr);
    EXPECT_EQ(h.sceneStack().size(), 1u);
}

TEST(GameSelectionScene, TouchesOffAKeyOpenNothing) {
    PlayHarness h(kTallWindow);
    OpenedGames opened;
    GameSelectionScene* corner = openCorner(h);
    ASSERT_NE(corner, nullptr);
    const engine::Vec2 key1 = keyCentre(corner, "key1"), key5 = keyCentre(corner, "key5");
    // Between the keys of the first two rows (design 300, 1030), shown 100 points high.
    const engine::Vec2 gap(300, 1030 + 100);
    // The finger goes down on one key and up on another, so neither has been tapped. The tap in
    // the gap then tries a touch that starts on no key.
    h.touchDown(key1.x, key1.y);
    h.frame();
    h.touchMove(key5.x, key5.y);
    h.touchUp(key5.x, key5.y);
    h.frame();
    tapAt(h, gap);
    h.step(1.f);
    EXPECT_TRUE(opened.asked.empty());
    EXPECT_EQ(h.screen<GameSelectionScene>(), corner);
    EXPECT_FALSE(corner->isBusy());
}

TEST(GameSelectionScene, LeavingPopsBackAndStopsTheLoop) {
    for (bool homeButton : {false, true}) {
        SCOPED_TRACE(homeButton ? "home button" : "back key");
        PlayHarness h;
        OpenedGames opened;
        GameSelectionScene* corner = openCorner(h);
        ASSERT_NE(corner, nullptr);
        const unsigned loop = corner->getBackgroundSoundId();
        if (homeButton) {
            Game::IconButton* home = nullptr;
            for (engine::Node* child : corner->getChildren()) {
                // The home button has no name to look it up by, so it is found by its type among
                // the corner's children.
                if (auto* button = dynamic_cast<Game::IconButton*>(child)) home = button;
            }
            ASSERT_NE(home, nullptr);
            const engine::Rect box = home->getBoundingBox();
            // The button's box is in the corner's space, while taps are in window points.
            tapAt(h, corner->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY())));
        } else {
            h.pressBack();
            // A key press waits for the next frame, so one is run before the transition is looked
            // for.
            h.frame();
        }
        engine::TransitionScene* slide = h.runningScene()->asTransition();
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(static_cast<engine::SlideInTransition*>(slide)->getFrom(), Game::SlideFrom::Right);
        EXPECT_FALSE(h.audio.isEffectPlaying(loop));
        h.step(1.f);
        EXPECT_NE(h.screen<playtest::PlainScreen>(), nullptr);
        EXPECT_EQ(h.sceneStack().size(), 1u);
        EXPECT_TRUE(opened.asked.empty());
    }
}

// A key whose game cannot be made opens nothing and leaves the corner ready for the next key.
TEST(GameSelectionScene, AGameThatCannotBeMadeOpensNothing) {
    PlayHarness h;
    // Both openers return null. They are set by hand here instead of through OpenedGames, so the
    // last line has to clear them, or they would stay in place for the tests that follow.
    GameSelectionScene::setGameOpeners({[](int) -> engine::Scene* { return nullptr; },
                                        [](Game::AnimalType) -> engine::Scene* { return nullptr; }});
    GameSelectionScene* corner = openCorner(h);
    ASSERT_NE(corner, nullptr);
    // key1 goes through the opener for blast kinds and key0 through the one for animals, so both
    // paths meet a null scene. The second key also shows that the first failure left the corner
    // ready.
    for (const char* bone : {"key1", "key0"}) {
        ASSERT_TRUE(h.tapBone(*corner->getScreenSkeleton(), bone));
        h.step(1.f);
        EXPECT_EQ(h.screen<GameSelectionScene>(), corner);
        EXPECT_FALSE(corner->isBusy());
        EXPECT_EQ(h.sceneStack().size(), 2u);
    }
    GameSelectionScene::setGameOpeners({});
}

}  // namespace
