/*
 * These tests drive the ringer screen in its four kinds: incoming call, missed call, calling a
 * contact and calling a typed number. Each test builds a harness, puts a ringer on the scene
 * stack, then runs frames, touches or the back key and looks at the showing screen, the stack
 * depth and the recorded sounds. The small helpers read the skeleton's state and turn slots into
 * points to touch. Where chance decides the character, the ring or the wait, srand48 is called
 * before the scene is created, so a seed gives the same run again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "CallsHarness.h"
#include "engine/Label.h"
#include "phone/CallerScene.h"
#include "phone/RingerScene.h"
#include "services/LocLabel.h"
#include "services/SettingsManager.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"
#include "ui/IconButton.h"

namespace {

using callstest::BottomScreen;
using callstest::CallsHarness;
using Game::CallerScene;
using Game::RingerScene;
using Game::RingerType;

// Reads track 0 only. With no entry or no animation it gives an empty name, so a comparison fails
// with a message instead of crashing.
std::string animationOf(const skeleton::SkeletonNode* node) {
    skeleton::TrackEntry* entry = node->getCurrent(0);
    return entry && entry->getAnimation() ? entry->getAnimation()->getName() : "";
}

// An empty name means that no skin has been set on the skeleton, which differs from the skin
// called "default".
std::string skinOf(const skeleton::SkeletonNode* node) {
    const skeleton::Skin* skin = node->getSkeleton()->getSkin();
    return skin ? skin->getName() : "";
}

// False both for a slot the skeleton lacks and for one that is there with no attachment to draw.
bool slotShows(const skeleton::SkeletonNode* node, const std::string& slot) {
    const skeleton::Slot* s = node->findSlot(slot);
    return s && s->getAttachment();
}

// The centre of a slot in window points, measured on any ringer showing it.
engine::Vec2 slotCentre(RingerScene* ringer, const std::string& slot) {
    // The slot must exist, since its bone is read unchecked. The point is the bone's origin
    // carried from the skeleton's space to the window's, and being a plain value it can still be
    // used after the ringer is gone.
    skeleton::SkeletonNode* node = ringer->getCallingSkeleton();
    const skeleton::Bone& bone = node->findSlot(slot)->getBone();
    return node->convertToWorldSpace(engine::Vec2(bone.getWorldX(), bone.getWorldY()));
}

// Frames until the ringer gives way to the call screen, or -1 within `limit` seconds.
int framesUntilCallScreen(CallsHarness& h, float limit) {
    const int frames = int(limit / CallsHarness::kFrame);
    for (int i = 1; i <= frames; ++i) {
        h.frame();
        // Counted from 1: a call screen showing after the first frame gives 1, so -1 can't be
        // mistaken for a count.
        if (h.screen<CallerScene>()) return i;
    }
    return -1;
}

// One row of the table below: the three arguments the scene is created with, then what must be
// seen and heard.
struct KindCase {
    RingerType type;
    int character;
    // Compared with the label only for CallingNumber; the other kinds must have no number label at
    // all.
    const char* number;
    const char* animation;
    const char* skin;
    const char* sound;  // empty: one of the random rings
    bool soundLoops;
    // A slot that must show nothing, or null when the row has none to check.
    const char* hiddenSlot;
    bool backButtonShown;
};

class RingerKinds : public ::testing::TestWithParam<KindCase> {};

// Runs once for each row. The harness is made in the body, so no row hears the sounds of the one
// before.
TEST_P(RingerKinds, EachKindShowsAndPlaysItsOwn) {
    const KindCase& c = GetParam();
    CallsHarness h;
    h.open(RingerScene::createScene(c.type, c.character, c.number));
    RingerScene* ringer = h.screen<RingerScene>();
    ASSERT_NE(ringer, nullptr);
    skeleton::SkeletonNode* calling = ringer->getCallingSkeleton();
    ASSERT_TRUE(calling->isLoaded());
    EXPECT_EQ(ringer->getCharacterIndex(), c.character);
    EXPECT_EQ(animationOf(calling), c.animation);
    EXPECT_TRUE(calling->getCurrent(0)->getLoop());
    EXPECT_EQ(skinOf(calling), c.skin);
    // Null has to be skipped here, as slotShows would build a std::string from it.
    if (c.hiddenSlot) {
        EXPECT_FALSE(slotShows(calling, c.hiddenSlot));
    }
    EXPECT_EQ(ringer->getBackButton()->isVisible(), c.backButtonShown);

    const auto plays = h.audio.callsOf("playEffect");
    // Exactly one sound may have started. This also stops the test before the first elements of
    // both lists are read, and makes them speak of the same sound.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].loop, c.soundLoops);
    const std::string played = h.effectNames()[0];
    // Looks at the first character: an empty name ends at once, and then any of the random rings
    // will do.
    if (*c.sound) {
        EXPECT_EQ(played, c.sound);
    } else {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the name begins with the prefix.
        EXPECT_EQ(played.rfind("incoming/incoming_call_ring_", 0), 0u) << played;
    }
    // Only a looping ring is kept, to be stopped when the screen leaves.
    EXPECT_EQ(ringer->getRingSound() == plays[0].id, c.soundLoops);

    const bool number = c.type == Game::CallingNumber;
    // An assertion rather than an expectation, because the label is dereferenced just below when
    // the kind is CallingNumber.
    ASSERT_EQ(ringer->getNumberLabel() != nullptr, number);
    if (number) {
        EXPECT_EQ(ringer->getNumberLabel()->getString(), c.number);
        EXPECT_FLOAT_EQ(ringer->getNumberLabel()->getPositionY(), 1050.f);
    }
    ASSERT_EQ(ringer->getMissedCallLabel() != nullptr, c.type == Game::MissedCall);
}

// The skins follow the roster by index from 0: 4 is willie-wee, 3 is lel-io and 1 is chi-chi. The
// missed call is given 7 but must keep the "default" skin, so the alert doesn't tell who called.
INSTANTIATE_TEST_SUITE_P(
    Ringer, RingerKinds,
    ::testing::Values(
        KindCase{Game::IncomingCall, 4, "", "incoming_call", "willie-wee", "", true, nullptr, true},
        KindCase{Game::MissedCall, 7, "", "missed_call", "default", "miss_call/missed_call_alert", false, nullptr, false},
        KindCase{Game::CallingContact, 3, "", "calling_contact", "lel-io", "ringing/ringing", true, nullptr, true},
        // A typed number shows the character who will answer, above the number.
        KindCase{Game::CallingNumber, 1, "0123456789", "calling_dilar", "chi-chi", "ringing/ringing", true, "numners",
                 true}));

// The order matters as much as the names: a character's index picks its skin here, so moving one
// entry changes who is shown for a given number.
TEST(Ringer, CharacterSkinsFollowTheRoster) {
    const std::vector<std::string> expected = {"gigi", "chi-chi", "pet-a-peter", "lel-io", "willie-wee",
                                               "gaga", "na-na",   "moo",         "lio",    "daw"};
    EXPECT_EQ(RingerScene::characterSkins(), expected);
}

// An index of -1 leaves the choice to the ringer. The sixty fixed seeds must between them bring up
// all ten characters and all five rings, while each single run stays repeatable.
TEST(Ringer, IncomingCallPicksARandomCharacterAndRing) {
    std::set<int> characters;
    std::set<std::string> rings;
    for (long seed = 1; seed <= 60; ++seed) {
        CallsHarness h;
        // Seeded after the harness is built and before the scene is, so that nothing drawn while
        // the harness starts shifts the ringer's choices.
        srand48(seed);
        h.director().runWithScene(RingerScene::createScene(Game::IncomingCall, -1, ""));
        h.frame();
        RingerScene* ringer = h.screen<RingerScene>();
        ASSERT_NE(ringer, nullptr);
        const int character = ringer->getCharacterIndex();
        // Both bounds are asserted because the index is used on the skin list right after.
        ASSERT_GE(character, 0);
        ASSERT_LT(character, 10);
        EXPECT_EQ(skinOf(ringer->getCallingSkeleton()), RingerScene::characterSkins()[std::size_t(character)]);
        characters.insert(character);
        ASSERT_EQ(h.effectNames().size(), 1u);
        rings.insert(h.effectNames()[0]);
    }
    EXPECT_EQ(characters.size(), 10u);
    EXPECT_EQ(rings, (std::set<std::string>{"incoming/incoming_call_ring_1", "incoming/incoming_call_ring_2",
                                            "incoming/incoming_call_ring_3", "incoming/incoming_call_ring_4",
                                            "incoming/incoming_call_ring_5"}));
}

// Twelve seeds for each of the two outgoing kinds. The wait is measured in frames and rounded to
// whole seconds, and over all runs both 2 and 3 must occur and nothing else.
TEST(Ringer, OutgoingCallsConnectAfterTwoOrThreeSeconds) {
    std::set<int> seconds;
    for (long seed = 1; seed <= 12; ++seed) {
        for (RingerType type : {Game::CallingContact, Game::CallingNumber}) {
            CallsHarness h;
            srand48(seed);
            // The stack is built by hand instead of with open, so that the counting starts at the
            // push and includes the frame in which the ringer enters.
            engine::Scene* bottom = engine::Scene::create();
            bottom->addChild(BottomScreen::create());
            h.director().runWithScene(bottom);
            h.frame();
            h.director().pushScene(RingerScene::createScene(type, type == Game::CallingContact ? 6 : -1, "42"));
            // The ringer has been pushed but isn't running yet, so it is taken from the top of the
            // stack, as the second child of its scene. The character is noted now because the
            // ringer will have been replaced when it is compared.
            const int character = dynamic_cast<RingerScene*>(h.director().getSceneStack().back()->getChildren()[1])
                                      ->getCharacterIndex();
            // The ringer enters in the next frame; its wait ends in the frame its time is reached.
            const int frames = framesUntilCallScreen(h, 4.f);
            ASSERT_NE(frames, -1);
            // One frame is taken off because the first only brings the ringer in.
            const float waited = float(frames - 1) * CallsHarness::kFrame;
            // Adding a half before cutting off rounds to the nearest second: 2.98 becomes 3.48 and
            // then 3. The check below allows one and a half frames either way.
            const int whole = int(waited + 0.5f);
            EXPECT_NEAR(waited, float(whole), 1.5f * CallsHarness::kFrame);
            seconds.insert(whole);

            // The call screen replaced the ringer: closing it returns below.
            h.step(0.6f);
            CallerScene* caller = h.screen<CallerScene>();
            ASSERT_NE(caller, nullptr);
            EXPECT_EQ(caller->getCharacterIndex(), character);
            // The bottom screen and the call screen. A third scene would mean the ringer was still
            // lying under the call.
            EXPECT_EQ(h.sceneStack().size(), 2u);
            EXPECT_TRUE(h.loopsPlaying().empty()) << "the ring stopped; the talking has not begun";
        }
    }
    EXPECT_EQ(seconds, (std::set<int>{2, 3}));
}

// Leaves once by the button on the screen and once by the back key; both must slide back, silence
// the ring and cancel the connection.
TEST(Ringer, GoingBackBeforeTheConnectionMeansNoCall) {
    for (bool key : {false, true}) {
        CallsHarness h;
        h.open(RingerScene::createScene(Game::CallingContact, 2, ""));
        RingerScene* ringer = h.screen<RingerScene>();
        ASSERT_NE(ringer, nullptr);
        // Kept now, as the ringer can't be asked for it once it has left.
        const unsigned ring = ringer->getRingSound();
        if (key) {
            h.pressBack();
        } else {
            Game::IconButton* back = ringer->getBackButton();
            const engine::Vec2 at =
                back->convertToWorldSpace(engine::Vec2(back->getContentSize().width * 0.5f, back->getContentSize().height * 0.5f));
            h.tap(at.x, at.y);
        }
        // Short enough that the slide is still under way, so its direction can be read; the ring
        // must already be silent by then.
        h.step(0.1f);
        ASSERT_NE(h.slide(), nullptr);
        EXPECT_EQ(h.slide()->getFrom(), engine::SlideInTransition::From::Left);
        EXPECT_FALSE(h.audio.isEffectPlaying(ring));
        // Longer than the longest wait of three seconds, so a timer that outlived the ringer would
        // have had time to bring up the call screen.
        h.step(4.f);
        EXPECT_NE(h.screen<BottomScreen>(), nullptr);
        EXPECT_EQ(h.sceneStack().size(), 1u);
    }
}

// Each seed is played twice: the first run measures when the call screen comes, and the second
// repeats the same wait and presses back just ahead of it.
TEST(Ringer, BackInTheLastFrameBeforeTheConnectionMeansNoCall) {
    // The back key comes just before the frame in which the wait ends: the ringer is already
    // leaving when its timer fires, and leaves once.
    for (long seed : {3L, 4L, 5L}) {
        int frames = 0;
        {
            // The inner braces end this harness before the second one is built.
            CallsHarness h;
            srand48(seed);
            h.open(RingerScene::createScene(Game::CallingNumber, 5, "7"));
            frames = framesUntilCallScreen(h, 4.f);
            // Rejects the -1 of a call that never connected, and keeps the frame count below from
            // going negative.
            ASSERT_GT(frames, 1);
        }
        CallsHarness h;
        srand48(seed);
        h.open(RingerScene::createScene(Game::CallingNumber, 5, "7"));
        // The frame before the one in which the ringer's wait ends.
        h.frames(frames - 2);
        ASSERT_NE(h.screen<RingerScene>(), nullptr);
        // If the call screen came in frame 121, then 119 frames have run here. The timer fires in
        // the 120th, with the ringer already on its way out.
        h.pressBack();
        h.step(1.f);
        EXPECT_NE(h.screen<BottomScreen>(), nullptr);
        EXPECT_EQ(h.sceneStack().size(), 1u);
        // Leaving twice would take the bottom screen off as well, which the stack size and this
        // check would show.
        EXPECT_FALSE(h.director().hasEnded());
    }
}

// Whichever way out comes first decides the screen reached and the sound heard; the second must
// neither change the screen nor play its own sound.
TEST(Ringer, TwoWaysOutInOneFrameLeaveOnce) {
    // The child's tap and the back key land in the same frame: only the first one counts.
    struct Case {
        // "back" stands for the back key; any other word is the name of a slot to touch, spelled
        // as the skeleton has it. Empty sounds are not checked.
        const char* first;
        const char* second;
        bool toCallScreen;
        const char* sound;  // played by the first, never by the second
        const char* silent;
    };
    const Case cases[] = {
        {"back", "back", false, "", ""},
        {"back", "call", false, "", "ringing/transition"},
        {"disconect", "call", false, "ringing/call_disconnect", "ringing/transition"},
        {"call", "back", true, "ringing/transition", ""},
        {"call", "disconect", true, "ringing/transition", "ringing/call_disconnect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        CallsHarness h;
        h.open(RingerScene::createScene(Game::IncomingCall, 4, ""));
        RingerScene* ringer = h.screen<RingerScene>();
        ASSERT_NE(ringer, nullptr);
        // No frame is run between the two ways, which is what puts them in the same one.
        for (const char* way : {c.first, c.second}) {
            // Made a std::string because comparing two char pointers with == would compare
            // addresses, not letters.
            if (std::string(way) == "back") {
                h.pressBack();
                continue;
            }
            const engine::Vec2 at = slotCentre(ringer, way);
            h.touchDown(at.x, at.y);
            h.touchUp(at.x, at.y);
        }
        h.step(1.f);
        EXPECT_FALSE(h.director().hasEnded());
        if (c.toCallScreen) {
            EXPECT_NE(h.screen<CallerScene>(), nullptr);
            EXPECT_EQ(h.sceneStack().size(), 2u);
        } else {
            EXPECT_NE(h.screen<BottomScreen>(), nullptr);
            EXPECT_EQ(h.sceneStack().size(), 1u);
        }
        if (*c.sound) {
            EXPECT_EQ(h.timesPlayed(c.sound), 1);
        }
        if (*c.silent) {
            EXPECT_EQ(h.timesPlayed(c.silent), 0);
        }
    }
}

TEST(Ringer, AnsweringShowsTheSameCharacter) {
    CallsHarness h;
    h.open(RingerScene::createScene(Game::IncomingCall, 8, ""));
    RingerScene* ringer = h.screen<RingerScene>();
    ASSERT_NE(ringer, nullptr);
    // The id is read before the tap, while the ringer is still there to give it.
    const unsigned ring = ringer->getRingSound();
    ASSERT_TRUE(h.tapSlot(*ringer->getCallingSkeleton(), "call"));
    EXPECT_EQ(h.timesPlayed("ringing/transition"), 1);
    EXPECT_EQ(h.timesPlayed("ringing/call_disconnect"), 0);
    // Checked before any further step: the ring must end with the tap, not with the slide.
    EXPECT_FALSE(h.audio.isEffectPlaying(ring));
    h.step(0.6f);
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->getCharacterIndex(), 8);
    EXPECT_EQ(h.sceneStack().size(), 2u) << "replaced, not pushed";
    // The sound files count from 1 and the characters from 0, so character 8 enters with number 9.
    EXPECT_EQ(h.timesPlayed("calling/character_entry_9"), 1);
}

// Finger 0 holds the answer button while finger 1 taps reject. The second finger must be ignored,
// and lifting the first must still answer the call.
TEST(Ringer, TheFingerThatPressedFirstIsTheOneFollowed) {
    CallsHarness h;
    h.open(RingerScene::createScene(Game::IncomingCall, 2, ""));
    RingerScene* ringer = h.screen<RingerScene>();
    ASSERT_NE(ringer, nullptr);
    const engine::Vec2 call = slotCentre(ringer, "call");
    const engine::Vec2 reject = slotCentre(ringer, "disconect");
    h.touchDown(call.x, call.y, 0);
    h.frame();
    h.tap(reject.x, reject.y, 1);
    h.frames(2);
    EXPECT_EQ(h.screen<RingerScene>(), ringer) << "the second finger rejected the call";
    EXPECT_EQ(h.timesPlayed("ringing/call_disconnect"), 0);
    h.touchUp(call.x, call.y, 0);
    h.step(0.6f);
    EXPECT_NE(h.screen<CallerScene>(), nullptr) << "the first finger's answer was lost";
}

// Rejecting a call plays the disconnect sound, while closing the missed call alert must not; both
// slide back to the screen below.
TEST(Ringer, RejectingAndClosingReturnBelow) {
    struct Case {
        RingerType type;
        const char* slot;
        int disconnectSounds;
    };
    for (const Case& c : {Case{Game::IncomingCall, "disconect", 1}, Case{Game::MissedCall, "alert_close", 0}}) {
        CallsHarness h;
        h.open(RingerScene::createScene(c.type, 0, ""));
        RingerScene* ringer = h.screen<RingerScene>();
        ASSERT_NE(ringer, nullptr);
        // Counted before the tap, so that the one extra child afterwards can only have come from
        // the press.
        const std::size_t children = ringer->getChildren().size();
        ASSERT_TRUE(h.tapSlot(*ringer->getCallingSkeleton(), c.slot)) << c.slot;
        EXPECT_EQ(ringer->getChildren().size(), children + 1) << "the press sparkle";
        EXPECT_EQ(h.timesPlayed("ringing/call_disconnect"), c.disconnectSounds);
        ASSERT_NE(h.slide(), nullptr);
        EXPECT_EQ(h.slide()->getFrom(), engine::SlideInTransition::From::Left);
        h.step(0.6f);
        EXPECT_NE(h.screen<BottomScreen>(), nullptr) << c.slot;
        EXPECT_TRUE(h.loopsPlaying().empty());
    }
}

// Calling a contact can be hung up as a typed number's call can: the red button ends it.
TEST(Ringer, BothOutgoingCallsHangUpOnTheirRedButton) {
    for (RingerType type : {Game::CallingContact, Game::CallingNumber}) {
        SCOPED_TRACE(int(type));
        CallsHarness h;
        h.open(RingerScene::createScene(type, 3, "42"));
        RingerScene* ringer = h.screen<RingerScene>();
        ASSERT_NE(ringer, nullptr);
        EXPECT_TRUE(slotShows(ringer->getCallingSkeleton(), "disconect"));
        // Forgets the ring that began on opening, so only what the button causes is counted.
        h.audio.clear();
        const engine::Vec2 at = slotCentre(ringer, "disconect");
        h.tap(at.x, at.y);
        // effectCount is given the file name with its extension here, whereas timesPlayed is given
        // it without.
        EXPECT_EQ(h.effectCount("ringing/call_disconnect.mp3"), 1);
        h.step(1.f);
        EXPECT_EQ(h.screen<RingerScene>(), nullptr) << "the call ended";
        // Character 3 would have entered with sound number 4, the files being counted from 1.
        EXPECT_EQ(h.effectCount("calling/character_entry_4.mp3"), 0) << "and never connected";
    }
}

// A press counts only when it begins and ends on the same visible button. Each case must leave the
// ringer showing, with no transition begun and no sound played.
TEST(Ringer, HiddenButtonsAndMovedTouchesDoNothing) {
    engine::Vec2 reject, call;
    {
        // The places are measured on an incoming call, which shows its buttons, and then used on
        // the missed call, where nothing is drawn at that spot.
        CallsHarness h;
        h.open(RingerScene::createScene(Game::IncomingCall, 0, ""));
        reject = slotCentre(h.screen<RingerScene>(), "disconect");
        call = slotCentre(h.screen<RingerScene>(), "call");
    }
    struct Case {
        RingerType type;
        engine::Vec2 down, up;
        const char* what;
    };
    const engine::Vec2 away(60.f, 800.f);
    for (const Case& c : {Case{Game::MissedCall, call, call, "the missed call shows no answer button"},
                          Case{Game::IncomingCall, call, away, "a touch from call lifted elsewhere"},
                          Case{Game::IncomingCall, away, call, "a touch lifted on call"}}) {
        CallsHarness h;
        h.open(RingerScene::createScene(c.type, 0, ""));
        // Drops the sound played on opening, which would otherwise count as an answer to the
        // touch.
        h.audio.clear();
        h.touchDown(c.down.x, c.down.y);
        h.frame();
        h.touchMove(c.up.x, c.up.y);
        h.touchUp(c.up.x, c.up.y);
        h.frames(3);
        EXPECT_NE(h.screen<RingerScene>(), nullptr) << c.what;
        EXPECT_EQ(h.runningScene()->asTransition(), nullptr) << c.what;
        EXPECT_TRUE(h.screenEffectsPlayed().empty()) << c.what;
    }
}

// A word wider than the label's box would be broken in the middle. The text is therefore cut at
// its spaces and each word measured alone, at the size the label really shows.
TEST(Ringer, MissedCallTextKeepsItsWordsWholeInEveryLanguageWrittenWithSpaces) {
    CallsHarness h;
    h.open(RingerScene::createScene(Game::MissedCall, -1, ""));
    RingerScene* ringer = h.screen<RingerScene>();
    ASSERT_NE(ringer, nullptr);
    Game::LocLabel* label = ringer->getMissedCallLabel();
    ASSERT_NE(label, nullptr);
    for (Game::Language language : {Game::Russian, Game::English, Game::German, Game::French, Game::Spanish,
                                    Game::Portuguese, Game::Dutch, Game::Indonesian, Game::Hindi}) {
        SCOPED_TRACE(int(language));
        // The same label stays on the screen throughout, so it has to take up the new text and
        // size by itself.
        Game::SettingsManager::shared()->setLanguage(language);
        const std::string text = label->getString();
        EXPECT_GT(label->getShownFontSize(), 0.f);
        std::size_t start = 0;
        // The loop has no end condition because the last word has no space after it; it is
        // measured first and the break follows. In "You just missed a call" the first space is at
        // 3, giving "You" and a start of 4; the next is at 8, giving the four letters of "just".
        for (std::size_t space = text.find(' '); ; space = text.find(' ', start)) {
            const std::string word = text.substr(start, space == std::string::npos ? space : space - start);
            // Made without a width limit, so its content width is what the word needs on one line.
            engine::Label* alone =
                engine::Label::createWithSystemFont(word, label->getSystemFontName(), label->getShownFontSize());
            EXPECT_LE(alone->getContentSize().width, label->getDimensions().width) << word << " is cut";
            if (space == std::string::npos) break;
            start = space + 1;
        }
    }
    Game::SettingsManager::shared()->setLanguage(Game::Russian);
    EXPECT_LT(label->getShownFontSize(), label->getSystemFontSize()) << "the long Russian word at full size";
    // Going back to English must restore the full size: the shrinking for Russian may not stick to
    // the label.
    Game::SettingsManager::shared()->setLanguage(Game::English);
    EXPECT_EQ(label->getShownFontSize(), label->getSystemFontSize());
}

TEST(Ringer, MissedCallClosesOnTheBackKeyAndPulsesItsText) {
    CallsHarness h;
    h.open(RingerScene::createScene(Game::MissedCall, -1, ""));
    RingerScene* ringer = h.screen<RingerScene>();
    ASSERT_NE(ringer, nullptr);
    Game::LocLabel* label = ringer->getMissedCallLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getKey(), "You just missed a call");
    // The key is itself the English text, so both read the same as long as the language is
    // English.
    EXPECT_EQ(label->getString(), "You just missed a call");
    EXPECT_FLOAT_EQ(label->getPositionY(), 800.f - 90.f);
    EXPECT_FLOAT_EQ(label->getDimensions().width, 250.f);

    const skeleton::Bone* pulse = ringer->getCallingSkeleton()->findBone("missed_call");
    ASSERT_NE(pulse, nullptr);
    // Starting values beyond the scales expected, so that the first sample replaces both.
    float smallest = 10.f, largest = 0.f;
    for (int i = 0; i < 30; ++i) {
        h.step(0.1f);
        // Compared after each of the thirty steps, three seconds in all: the label isn't part of
        // the skeleton, so its scale has to be brought into line with the bone's as the animation
        // moves.
        EXPECT_FLOAT_EQ(label->getScale(), pulse->worldScaleX);
        smallest = std::min(smallest, label->getScale());
        largest = std::max(largest, label->getScale());
    }
    // Without this, a label and a bone that both stood still would pass the comparison above.
    EXPECT_GT(largest - smallest, 0.05f) << "the text pulses with the alert";

    h.pressBack();
    h.frame();
    ASSERT_NE(h.slide(), nullptr);
    EXPECT_EQ(h.slide()->getFrom(), engine::SlideInTransition::From::Left);
    h.step(0.6f);
    EXPECT_NE(h.screen<BottomScreen>(), nullptr);
}

}  // namespace
