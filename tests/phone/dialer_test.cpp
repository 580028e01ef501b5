/*
 * Drives the dialer screen with simulated touches, back presses and stepped time, then reads back
 * the number, the requested sounds, the slide and the scene stack. Most tests start from
 * openDialer, which leaves the dialer above a bottom screen, so a stack of two means the dialer is
 * on top and three means a call was pushed over it. Keys are hit through bone positions on the
 * keypad skeleton, so the keypad must have settled before a tap is aimed. The harness keeps
 * recording sounds from the moment the dialer opens, so tests either filter the list with
 * keySounds or clear the audio just before the step they check.
 */
#include <gtest/gtest.h>

#include "CallsHarness.h"
#include "engine/Label.h"
#include "phone/CallerScene.h"
#include "phone/DialerScene.h"
#include "phone/RingerScene.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"
#include "ui/IconButton.h"

namespace {

using callstest::BottomScreen;
using callstest::CallsHarness;
using Game::DialerScene;
using From = engine::SlideInTransition::From;

// A node without a skin gives an empty name, so a comparison fails with a readable mismatch
// instead of a null dereference.
std::string skinOf(const skeleton::SkeletonNode* node) {
    const skeleton::Skin* skin = node->getSkeleton()->getSkin();
    return skin ? skin->getName() : "";
}

// Reads track 0, where the keypad runs its intro and then its loop, so the answer depends on how
// far time has been stepped. With nothing playing the name is empty.
std::string animationOf(const skeleton::SkeletonNode* node) {
    skeleton::TrackEntry* entry = node->getCurrent(0);
    return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
}

// A dialer shown over the bottom screen, its keys settled.
DialerScene* openDialer(CallsHarness& h, int theme = 0, const std::string& number = "") {
    h.open(DialerScene::createScene(theme, number));
    // By now the start-up sound and the loop have been requested too, so the recorded effects are
    // not empty when a test begins.
    h.step(1.5f);
    // Null when another screen is on top, which is why callers assert the pointer before using it.
    return h.screen<DialerScene>();
}

// A key's centre in window points, where a tap on it lands.
engine::Vec2 keyCentre(DialerScene* dialer, const std::string& bone) {
    return CallsHarness::boneCentre(*dialer->getKeypadSkeleton(), bone);
}

// The ASSERT needs a void function and leaves just this helper. A missed key is reported with its
// bone name, but the calling test carries on with the key untyped.
void tapKey(CallsHarness& h, DialerScene* dialer, const std::string& bone) {
    ASSERT_TRUE(h.tapBone(*dialer->getKeypadSkeleton(), bone)) << bone;
}

// The key-tap and key-action sounds, in order.
std::vector<std::string> keySounds(const CallsHarness& h) {
    // The start-up sound and the background loop match neither condition below, so tests can
    // compare the whole list without allowing for them. The rfind call starting at 0 is a
    // starts-with test and takes in both the tapping and the deleting sounds.
    std::vector<std::string> sounds;
    for (const std::string& name : h.effectNames())
        if (name.rfind("dialer/number_", 0) == 0 || name == "dialer/dial_button_tap") sounds.push_back(name);
    return sounds;
}

// One finger moving level at height y, with a stop halfway so that the drag spans several frames:
// 700 to 100 passes 400. The last move and the release fall in the same frame, so the gesture must
// be judged from where the finger ends.
void swipe(CallsHarness& h, float fromX, float toX, float y) {
    h.touchDown(fromX, y);
    h.frame();
    h.touchMove((fromX + toX) * 0.5f, y);
    h.frame();
    h.touchMove(toX, y);
    h.touchUp(toX, y);
    h.frame();
}

// Twelve keys are typed into a display that holds ten characters, and the number and its label are
// compared after each one. The eleventh key, the star, pushes out the 1 and leaves 234567890*.
TEST(Dialer, TypingShowsTheLastTenCharacters) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    ASSERT_TRUE(dialer->getKeypadSkeleton()->isLoaded());
    const std::vector<std::pair<const char*, char>> keys = {
        {"key1", '1'}, {"key2", '2'}, {"key3", '3'}, {"key4", '4'},     {"key5", '5'},     {"key6", '6'},
        {"key7", '7'}, {"key8", '8'}, {"key9", '9'}, {"key0", '0'},     {"star_key", '*'}, {"key_hash", '#'},
    };
    std::string typed;
    for (const auto& key : keys) {
        tapKey(h, dialer, key.first);
        typed += key.second;
        // The expected text is cut from the full typing history, so with 11 characters it starts
        // at index 1 and with 12 at index 2.
        const std::string shown = typed.size() > 10 ? typed.substr(typed.size() - 10) : typed;
        EXPECT_EQ(dialer->getNumber(), shown) << key.first;
        EXPECT_EQ(dialer->getNumberLabel()->getString(), shown) << key.first;
    }
    EXPECT_EQ(dialer->getNumber(), "34567890*#") << "the first two typed are gone";
    tapKey(h, dialer, "key_delete");
    // Deleting takes the last character off and does not bring back the ones pushed out at the
    // front, so nine remain.
    EXPECT_EQ(dialer->getNumberLabel()->getString(), "34567890*");
}

// The number goes 1, 12, 1, 13, 1, empty, empty, and the call key then finds nothing to dial.
// Digit keys take tapping sounds 1, 2, 1, 2 in turn. Neither delete nor call uses up a turn, which
// is why key4 gets sound 2.
TEST(Dialer, TapSoundsAlternateAndActionKeysKeepTheirTurn) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    for (const char* key : {"key1", "key2", "key_delete", "key3", "key_delete", "key_delete", "key_delete",
                            "key_calling", "key4"})
        tapKey(h, dialer, key);
    EXPECT_EQ(keySounds(h), (std::vector<std::string>{
                                "dialer/number_tapping_1", "dialer/number_tapping_2", "dialer/number_deleting",
                                "dialer/number_tapping_1", "dialer/number_deleting", "dialer/number_deleting",
                                "dialer/number_deleting", "dialer/number_tapping_2"}))
        << "delete on an empty number still sounds; a call key with no number does nothing but sparkle";
    EXPECT_EQ(dialer->getNumber(), "4");
    EXPECT_EQ(h.screen<DialerScene>(), dialer) << "no call without a number";
    EXPECT_EQ(h.sceneStack().size(), 2u);
}

// The sparkle is seen as one extra child of the dialer. The count is read again before each key,
// since an earlier sparkle may still be among the children.
TEST(Dialer, ActionKeysSparkleEvenWhenTheyChangeNothing) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    for (const char* key : {"key_delete", "key_calling"}) {
        const std::size_t children = dialer->getChildren().size();
        tapKey(h, dialer, key);
        EXPECT_EQ(dialer->getChildren().size(), children + 1) << key;
        EXPECT_EQ(dialer->getNumber(), "");
    }
}

// The finger goes down on 5 and comes up on 6, and neither digit may be typed or sounded. The
// movement is also sideways, so the test makes sure it is not taken for a theme change.
TEST(Dialer, AKeyCountsOnlyWhenLiftedWhereItWentDown) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    const engine::Vec2 down = keyCentre(dialer, "key5");
    const engine::Vec2 up = keyCentre(dialer, "key6");
    h.touchDown(down.x, down.y);
    h.frame();
    h.touchMove(up.x, up.y);
    h.touchUp(up.x, up.y);
    h.frames(2);
    EXPECT_EQ(dialer->getNumber(), "");
    EXPECT_TRUE(keySounds(h).empty());
    EXPECT_EQ(h.screen<DialerScene>(), dialer) << "too short for a swipe";
}

// What one theme index should bring up. The skin number is listed separately because it does not
// follow the index: theme 1 uses skin 5 and theme 4 uses skin 2.
struct ThemeCase {
    int theme;
    int skin;
    const char* intro;
    const char* loop;
};

TEST(Dialer, EachThemeHasItsSkinsAnimationsAndStartUpSound) {
    const ThemeCase cases[] = {{0, 1, "in_animal", "default_animal"},
                               {1, 5, "in_button", "default_button"},
                               {2, 3, "in_squre", "default_square"},
                               {3, 4, "in_heart", "default_heart"},
                               {4, 2, "in_balloon", "default_balloon"}};
    for (const ThemeCase& c : cases) {
        // A new harness for each theme, so that the first recorded effect belongs to this dialer
        // and not to the one before.
        CallsHarness h;
        // Opened directly instead of through openDialer, whose extra 1.5 seconds could carry track
        // 0 past the intro that is checked next.
        h.open(DialerScene::createScene(c.theme, ""));
        DialerScene* dialer = h.screen<DialerScene>();
        ASSERT_NE(dialer, nullptr);
        EXPECT_EQ(skinOf(dialer->getBackgroundSkeleton()), "boy_keypad" + std::to_string(c.skin));
        EXPECT_EQ(skinOf(dialer->getKeypadSkeleton()), "keypad" + std::to_string(c.skin));
        skeleton::TrackEntry* intro = dialer->getKeypadSkeleton()->getCurrent(0);
        ASSERT_NE(intro, nullptr);
        EXPECT_EQ(intro->getAnimation()->getName(), c.intro);
        EXPECT_FALSE(intro->getLoop());
        // The loop must already be queued behind the intro on the same track, so that it follows
        // without any further call from the screen.
        ASSERT_NE(intro->getNext(), nullptr);
        EXPECT_EQ(intro->getNext()->getAnimation()->getName(), c.loop);
        EXPECT_TRUE(intro->getNext()->getLoop());
        ASSERT_FALSE(h.effectNames().empty());
        // Start-up sounds do follow the theme index, counted from one: theme 1 plays number 2
        // although its skin is number 5.
        EXPECT_EQ(h.effectNames()[0], "dialer/dialer_screen_loading_" + std::to_string(c.theme + 1));
        // Long enough for the intro to run out, so that track 0 has moved on to the queued loop.
        h.step(3.f);
        EXPECT_EQ(animationOf(dialer->getKeypadSkeleton()), c.loop);
    }
}

TEST(Dialer, StartUpSoundThenTheLoopWhichLeavingStops) {
    CallsHarness h;
    h.open(DialerScene::createScene(0, ""));
    DialerScene* dialer = h.screen<DialerScene>();
    ASSERT_NE(dialer, nullptr);
    const auto plays = h.audio.callsOf("playEffect");
    // This must stay an ASSERT: it proves there are two plays before the lines below index them.
    // The start-up sound is a single play and the second one loops.
    ASSERT_EQ(h.effectNames(), (std::vector<std::string>{"dialer/dialer_screen_loading_1", "dialer/dialer_screen_default"}));
    EXPECT_FALSE(plays[0].loop);
    EXPECT_TRUE(plays[1].loop);
    // The dialer keeps the id of the loop, not that of the start-up sound.
    EXPECT_EQ(dialer->getScreenSound(), plays[1].id);

    h.pressBack();
    h.frame();
    ASSERT_NE(h.slide(), nullptr);
    EXPECT_EQ(h.slide()->getFrom(), From::Right);
    // Checked while the slide is still running: the loop has to stop when leaving begins, not when
    // the bottom screen has arrived.
    EXPECT_TRUE(h.loopsPlaying().empty());
    h.step(0.6f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
}

// Starting from theme 0 of five, a swipe to the left goes back and wraps to 4, with the new dialer
// sliding in from the right. A swipe to the right goes on to theme 1, sliding in from the left.
TEST(Dialer, SwipesChangeThemeBothWaysAndClearTheNumber) {
    struct Case {
        float fromX, toX;
        int theme;
        From from;
    };
    // Above the display, where no key is, and below the back button.
    const float y = 1250.f;
    for (const Case& c : {Case{700.f, 100.f, 4, From::Right}, Case{100.f, 700.f, 1, From::Left}}) {
        CallsHarness h;
        DialerScene* dialer = openDialer(h);
        ASSERT_NE(dialer, nullptr);
        tapKey(h, dialer, "key7");
        ASSERT_EQ(dialer->getNumber(), "7");
        // Drops the sounds of the first dialer, so that the start-up sound counted further down
        // can come just from the new one.
        h.audio.clear();
        swipe(h, c.fromX, c.toX, y);
        ASSERT_NE(h.slide(), nullptr);
        EXPECT_EQ(h.slide()->getFrom(), c.from);
        EXPECT_FALSE(h.audio.callsOf("stopAllEffects").empty());
        h.step(0.6f);
        DialerScene* next = h.screen<DialerScene>();
        ASSERT_NE(next, nullptr);
        // The old pointer is compared but no longer dereferenced, because its scene has been
        // replaced on the stack.
        EXPECT_NE(next, dialer);
        EXPECT_EQ(next->getThemeIndex(), c.theme);
        EXPECT_EQ(next->getNumber(), "");
        EXPECT_EQ(next->getNumberLabel()->getString(), "");
        EXPECT_EQ(h.sceneStack().size(), 2u) << "replaced, not pushed";
        EXPECT_EQ(h.timesPlayed("dialer/dialer_screen_loading_" + std::to_string(c.theme + 1)), 1);
        EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"dialer/dialer_screen_default"});
    }
}

// The last argument of the touch calls is the finger's id. Finger 0 holds the 5 while finger 1
// makes a full tap on the 6. The 6 must be ignored, and lifting finger 0 must still type the 5.
TEST(Dialer, ASecondFingerNeitherTypesNorSpoilsTheFirstOnesKey) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    const engine::Vec2 five = keyCentre(dialer, "key5"), six = keyCentre(dialer, "key6");
    h.touchDown(five.x, five.y, 0);
    h.frame();
    h.tap(six.x, six.y, 1);
    EXPECT_EQ(dialer->getNumber(), "") << "the second finger typed";
    h.touchUp(five.x, five.y, 0);
    h.frame();
    EXPECT_EQ(dialer->getNumber(), "5");
}

TEST(Dialer, ASlideThatStartsOnAKeyIsNoSwipeEvenAfterATapOffTheKeys) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    tapKey(h, dialer, "key7");
    ASSERT_EQ(dialer->getNumber(), "7");
    // A tap off the keys, level with the key at the left edge: a start the slide from the key
    // must not use (from there to the slide's end is a long, flat, quick movement).
    const engine::Vec2 key = keyCentre(dialer, "key5");
    h.tap(10.f, key.y);
    ASSERT_EQ(dialer->getNumber(), "7") << "the tap was on a key";
    swipe(h, key.x, key.x + 350.f, key.y);
    // Time enough for a theme slide to start and finish. The pointer comparison below therefore
    // catches a change even if no slide is running any more.
    h.step(0.6f);
    EXPECT_EQ(h.slide(), nullptr);
    ASSERT_EQ(h.screen<DialerScene>(), dialer) << "the theme changed";
    EXPECT_EQ(dialer->getNumber(), "7");
}

// The theme key steps back by one, from 3 to 2 and from 0 round to 4, with the new dialer coming
// from the right. The swipe covers the other end, from 4 on to 0.
TEST(Dialer, ThemesWrapAndTheThemeKeyGoesBack) {
    struct Case {
        int theme;
        bool key;  // the theme key; otherwise a swipe to the right
        int next;
        From from;
    };
    for (const Case& c : {Case{0, true, 4, From::Right}, Case{3, true, 2, From::Right}, Case{4, false, 0, From::Left}}) {
        CallsHarness h;
        DialerScene* dialer = openDialer(h, c.theme);
        ASSERT_NE(dialer, nullptr);
        h.audio.clear();
        if (c.key) {
            tapKey(h, dialer, "change_theme");
            // The theme key sounds like a digit key, not like an action key, and as the first key
            // tapped here it gets the first of the two alternating sounds.
            EXPECT_EQ(keySounds(h), std::vector<std::string>{"dialer/number_tapping_1"});
        } else {
            swipe(h, 100.f, 700.f, 1250.f);
        }
        ASSERT_NE(h.slide(), nullptr);
        EXPECT_EQ(h.slide()->getFrom(), c.from);
        h.step(0.6f);
        ASSERT_NE(h.screen<DialerScene>(), nullptr);
        EXPECT_EQ(h.screen<DialerScene>()->getThemeIndex(), c.next);
    }
}

// Follows a whole call from dialling to the return. The dialer stays on the stack underneath, so
// the same object comes back with its number, its label and its sound turn unchanged.
TEST(Dialer, CallingRingsTheNumberAndComingBackKeepsIt) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    for (const char* key : {"key5", "key5", "key1", "key2"}) tapKey(h, dialer, key);
    h.audio.clear();
    tapKey(h, dialer, "key_calling");
    EXPECT_EQ(keySounds(h), std::vector<std::string>{"dialer/dial_button_tap"});
    ASSERT_NE(h.slide(), nullptr);
    EXPECT_EQ(h.slide()->getFrom(), From::Right);
    EXPECT_TRUE(h.loopsPlaying().size() == 1u && h.loopsPlaying()[0] == "ringing/ringing") << "the dialer's loop stopped";

    Game::RingerScene* ringer = h.screen<Game::RingerScene>();
    ASSERT_NE(ringer, nullptr);
    EXPECT_EQ(ringer->getType(), Game::CallingNumber);
    EXPECT_EQ(ringer->getNumber(), "5512");
    ASSERT_NE(ringer->getNumberLabel(), nullptr);
    EXPECT_EQ(ringer->getNumberLabel()->getString(), "5512");

    // It connects, the call runs out, and the dialer is back.
    h.step(3.6f);
    ASSERT_NE(h.screen<Game::CallerScene>(), nullptr);
    h.step(1.5f);  // the character talks by now
    // Sounds requested up to here, including the start of the character's talk, are dropped. What
    // is recorded from now on belongs to the end of the call and the return to the dialer.
    h.audio.clear();
    h.step(29.f);
    ASSERT_EQ(h.screen<DialerScene>(), dialer);
    EXPECT_EQ(h.sceneStack().size(), 2u);
    EXPECT_EQ(dialer->getNumber(), "5512");
    EXPECT_EQ(dialer->getNumberLabel()->getString(), "5512");
    EXPECT_EQ(h.effectNames(), std::vector<std::string>{"dialer/dialer_screen_default"}) << "no start-up sound";
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"dialer/dialer_screen_default"});

    // Keys work again and keep alternating where they stopped.
    tapKey(h, dialer, "key9");
    EXPECT_EQ(dialer->getNumber(), "55129");
    // The four digits used sounds 1, 2, 1, 2 and the call key took no turn, so the fifth digit
    // starts again at 1.
    EXPECT_EQ(keySounds(h), std::vector<std::string>{"dialer/number_tapping_1"});
}

TEST(Dialer, ASecondCallTapBeforeThePushDoesNothing) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    tapKey(h, dialer, "key8");
    const engine::Vec2 at = keyCentre(dialer, "key_calling");
    h.audio.clear();
    // Both taps are sent with no frame between them, so the second arrives while the first call is
    // still waiting to be pushed. One sound and a stack of three, with a single ringer on top,
    // show that it was ignored.
    for (int i = 0; i < 2; ++i) {
        h.touchDown(at.x, at.y);
        h.touchUp(at.x, at.y);
    }
    tapKey(h, dialer, "key3");  // also ignored: the dialer is leaving
    h.step(0.6f);
    EXPECT_EQ(h.sceneStack().size(), 3u);
    EXPECT_EQ(h.timesPlayed("dialer/dial_button_tap"), 1);
    EXPECT_EQ(dialer->getNumber(), "8");
}

// The back press comes before the next frame, while the call is still waiting to be pushed. It
// must neither close the dialer nor cancel the call.
TEST(Dialer, TheBackKeyRightAfterTheCallKeyLetsTheCallGoOn) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    tapKey(h, dialer, "key4");
    const engine::Vec2 at = keyCentre(dialer, "key_calling");
    h.touchDown(at.x, at.y);
    h.touchUp(at.x, at.y);
    h.pressBack();
    h.step(0.6f);
    ASSERT_NE(h.screen<Game::RingerScene>(), nullptr);
    EXPECT_EQ(h.sceneStack().size(), 3u);
    // The call runs its course and the dialer takes keys again.
    h.step(34.f);
    ASSERT_EQ(h.screen<DialerScene>(), dialer);
    tapKey(h, dialer, "key2");
    EXPECT_EQ(dialer->getNumber(), "42");
}

TEST(Dialer, ABackButtonTapStopsEverySoundAndGoesBack) {
    CallsHarness h;
    DialerScene* dialer = openDialer(h);
    ASSERT_NE(dialer, nullptr);
    Game::IconButton* back = dialer->getBackButton();
    // Half the content size is the button's middle in its own coordinates. Converting it to world
    // space gives the point to tap wherever the button is placed.
    const engine::Vec2 at =
        back->convertToWorldSpace(engine::Vec2(back->getContentSize().width * 0.5f, back->getContentSize().height * 0.5f));
    h.tap(at.x, at.y);
    EXPECT_FALSE(h.audio.callsOf("stopAllEffects").empty());
    ASSERT_NE(h.slide(), nullptr);
    EXPECT_EQ(h.slide()->getFrom(), From::Right);
    h.step(0.6f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
    EXPECT_TRUE(h.loopsPlaying().empty());
}

// Builds the stack by hand because h.open lets enough time pass for the loop to start. Here a
// single frame separates the dialer's push from the cover's, so the loop is still pending when the
// dialer is hidden.
TEST(Dialer, CoveredBeforeItsLoopStartsItPlaysOneLoopOnReturn) {
    CallsHarness h;
    engine::Scene* bottom = engine::Scene::create();
    bottom->addChild(BottomScreen::create());
    h.director().runWithScene(bottom);
    h.frame();
    h.director().pushScene(DialerScene::createScene(2, ""));
    h.frame();
    ASSERT_NE(h.screen<DialerScene>(), nullptr);
    // Something comes over the dialer at once, before the 0.3 s of its start-up sound are over.
    engine::Scene* cover = engine::Scene::create();
    cover->addChild(BottomScreen::create());
    h.director().pushScene(cover);
    h.step(1.f);
    EXPECT_TRUE(h.loopsPlaying().empty()) << "no loop behind the other screen";
    h.director().popScene();
    h.step(1.f);
    ASSERT_NE(h.screen<DialerScene>(), nullptr);
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{"dialer/dialer_screen_default"});
    // Counts the whole test: the start that was pending when the cover came must not add a second
    // loop to the one begun on return.
    EXPECT_EQ(h.timesPlayed("dialer/dialer_screen_default"), 1);
}

}  // namespace
