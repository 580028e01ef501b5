/*
 * Drives the music screen through a virtual window, clock and audio recorder, and checks what a
 * child would see and hear: notes, arrows, the instrument's popup tune, and the ways out. A test
 * opens the screen over a plain one with openMusic, sends touches or the back key, steps time,
 * then reads the screen's state and the recorded audio calls. The recorder keeps adding up calls,
 * so tests clear it just before the action they measure. A screen pointer is good only until the
 * screen is replaced or popped; after that the tests ask the harness again for the screen on show.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>
#include <vector>

#include "Controls.h"
#include "PlayHarness.h"
#include "SceneProbe.h"
#include "data/GameTables.h"
#include "engine/Director.h"
#include "play/MusicScene.h"
#include "ui/IconButton.h"

namespace {

using Game::MusicScene;
using playtest::currentAnimation;
using playtest::PlayHarness;

// Taller than the design canvas, so every layer sits 100 points high.
const engine::Size kTallWindow(800, 1800);
// The looping track of the screen, as the name that soundFile turns into a path. trackPlaying
// compares that path with the one the recorder holds.
const char* const kTrackName = "music/music_screen_default";

// Leaves two scenes on the stack, the plain screen beneath and the music screen on top, which is
// why later checks expect a size of 2 on an arrow and 1 on leaving. The result is null when
// another kind of screen is showing, so callers assert on it before use.
MusicScene* openMusic(PlayHarness& h, int index) {
    h.pushOverPlain(MusicScene::createScene(index));
    return h.screen<MusicScene>();
}

// The bounding box is given in the coordinates of the parent, so it is the parent that converts
// the point to the window. The node must therefore have a parent.
engine::Vec2 windowCentre(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
}

// Just above the lower edge of the instrument, so a hit test that forgets the origin offset misses.
void tapInstrument(PlayHarness& h, MusicScene* music) {
    // The box is read afresh at each call, so the same helper hits the instrument both at rest and
    // grown by its popup, and serves to open as well as to close.
    const skeleton::SkeletonNode* instrument = music->getInstrumentSkeleton();
    const engine::Rect box = instrument->getBoundingBox();
    const engine::Vec2 at = music->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMinY() + 30.f));
    h.tap(at.x, at.y);
}

// Taps the first IconButton among the direct children. When there is none the failure is recorded
// but the calling test runs on, so its later checks fail as well.
void tapHomeButton(PlayHarness& h, MusicScene* music) {
    for (engine::Node* child : music->getChildren()) {
        if (auto* button = dynamic_cast<Game::IconButton*>(child)) {
            const engine::Vec2 at = windowCentre(button);
            h.tap(at.x, at.y);
            return;
        }
    }
    ADD_FAILURE() << "no home button";
}

// Counts the sparkles of pressed keys. They are direct children of the screen and are told from
// the instrument, the stand and the background by their animation file; the search is for a part
// of the path because the asset root comes before it.
int pressEffects(const engine::Node* screen) {
    int count = 0;
    for (const engine::Node* child : screen->getChildren()) {
        auto* node = dynamic_cast<const skeleton::SkeletonNode*>(child);
        if (node && node->getJsonPath().find("animations/skeleton.json") != std::string::npos) ++count;
    }
    // Sparkles remove themselves when they are over, so the count depends on how much time has
    // been stepped since the presses.
    return count;
}

// Both halves count: some other track playing is as much a failure as silence.
bool trackPlaying(PlayHarness& h) {
    return h.audio.isMusicPlaying() && h.audio.musicPath() == PlayHarness::soundFile(kTrackName);
}

// For example, noteName("xylophone", 4) gives "music/xylophone/note4". Keys are numbered from 1 to
// 9.
std::string noteName(const std::string& folder, int key) { return "music/" + folder + "/note" + std::to_string(key); }

// Walks the metadata table itself, so an instrument added there is checked without a change here.
// Each one gets a harness of its own, which keeps the log and the audio calls of one instrument
// out of the checks on the next.
TEST(MusicScene, EachInstrumentIsBuiltFromItsRecord) {
    const auto& table = gamemetadata::musicInstruments;
    for (int index = 0; index < int(table.size()); ++index) {
        SCOPED_TRACE(table[index].name);
        PlayHarness h(kTallWindow);
        MusicScene* music = openMusic(h, index);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->getInstrumentIndex(), index);
        EXPECT_EQ(music->getInstrumentName(), table[index].name);
        EXPECT_EQ(music->getSoundFolder(), table[index].soundFolder);
        EXPECT_FLOAT_EQ(music->getTuneDuration(), table[index].tuneDuration);
        // The layer's offset in the tall window. Touch tests rely on it: a hit test working in
        // design coordinates would be 100 points out.
        EXPECT_FLOAT_EQ(music->getPositionY(), 100.f);

        skeleton::SkeletonNode* instrument = music->getInstrumentSkeleton();
        ASSERT_TRUE(instrument && instrument->isLoaded());
        // Cuts off the asset root, which differs between machines, and compares the rest from the
        // last "animations/" on. If that part were absent, rfind would give npos and substr would
        // throw.
        EXPECT_EQ(instrument->getJsonPath().substr(instrument->getJsonPath().rfind("animations/")),
                  "animations/" + table[index].name + ".json");
        EXPECT_EQ(currentAnimation(instrument), "default") << "the entrance is over";

        // The first child is the background; the stand skins take turns through the instruments.
        auto* background = dynamic_cast<skeleton::SkeletonNode*>(music->getChildren().at(0));
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(playtest::skinName(background), "boy_music_bg" + std::to_string(index + 1));
        // Three stand skins serve all the instruments: indexes 0, 1 and 2 take skin1, skin2 and
        // skin3, index 3 starts again at skin1, and index 10 takes skin2 since 10 % 3 is 1. The
        // background above has a skin per instrument instead.
        EXPECT_EQ(playtest::skinName(music->getScreenSkeleton()), "skin" + std::to_string(index % 3 + 1));
        EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "default");
        EXPECT_FLOAT_EQ(music->getMusicBar()->getPositionY(), -50.f);
        EXPECT_FALSE(h.logContains("not found")) << "every file of the screen exists";
    }
}

// Presses nine keys on each instrument. The note must come from the record's sound folder, which
// may differ from the instrument's name. The bar animations are gathered over all the instruments,
// because a single press shows just one of the three.
TEST(MusicScene, EveryKeyPlaysTheNoteOfItsInstrument) {
    const auto& table = gamemetadata::musicInstruments;
    const std::set<std::string> barAnimations = {"instrument", "instrument_speed", "sound_notes"};
    std::set<std::string> barSeen;
    for (int index = 0; index < int(table.size()); ++index) {
        SCOPED_TRACE(table[index].name);
        PlayHarness h(kTallWindow);
        MusicScene* music = openMusic(h, index);
        ASSERT_NE(music, nullptr);
        for (int key = 1; key <= 9; ++key) {
            SCOPED_TRACE(key);
            const std::string file = PlayHarness::soundFile(noteName(table[index].soundFolder, key));
            // Checked first, since an empty path would make the comparison with the played effects
            // meaningless.
            ASSERT_FALSE(file.empty()) << "the note exists";
            // With the recorder emptied here, the list below holds the sound of this press alone,
            // and front() is its call.
            h.audio.clear();
            ASSERT_TRUE(h.tapBone(*music->getScreenSkeleton(), "key" + std::to_string(key)));
            EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{file});
            EXPECT_FALSE(h.audio.calls().front().loop);
            const std::string bar = currentAnimation(music->getMusicBar());
            EXPECT_TRUE(barAnimations.count(bar)) << bar;
            barSeen.insert(bar);
            // At least one and not exactly one: the sparkle of the key before may still be on the
            // screen.
            EXPECT_GE(pressEffects(music), 1);
        }
        EXPECT_EQ(music->getInstrumentIndex(), index) << "keys change nothing else";
        EXPECT_FALSE(music->isPopupOpen());
    }
    // Compared only after the last instrument. Eleven instruments with nine keys make 99 draws, so
    // with an even draw it is next to impossible that one of the three never came up.
    EXPECT_EQ(barSeen, barAnimations) << "the bar animation is drawn at random";
}

// Repeated keys matter here: 1 three times and 9 twice must give as many notes, in the order
// pressed, so neither a guard against repeats nor a one-note-per-frame limit may swallow any.
TEST(MusicScene, QuickKeyPressesEachPlayANoteAndTheirSparklesGo) {
    PlayHarness h;
    MusicScene* music = openMusic(h, 5);
    ASSERT_NE(music, nullptr);
    // Every press and release within one frame, as a fast child's fingers can.
    h.audio.clear();
    std::vector<std::string> expected;
    for (int key : {1, 1, 1, 4, 9, 9, 2}) {
        engine::Vec2 at;
        std::string why;
        const skeleton::SkeletonNode& stand = *music->getScreenSkeleton();
        // The touch point is worked out from the bone, so the test follows the artwork. On
        // failure, why tells what could not be found.
        ASSERT_TRUE(host::boneCentreInWindow(stand, "key" + std::to_string(key), at, why)) << why;
        h.touchDown(at.x, at.y);
        h.touchUp(at.x, at.y);
        expected.push_back(PlayHarness::soundFile(noteName("xylophone", key)));
    }
    h.frame();
    EXPECT_EQ(h.effectsPlayed(), expected);
    // One sparkle for each of the seven presses, and none has had the time to finish yet.
    EXPECT_EQ(pressEffects(music), 7);
    // The music bar goes back to its loop after the key's animation.
    h.step(2.f);
    EXPECT_EQ(currentAnimation(music->getMusicBar()), "default");
    EXPECT_EQ(pressEffects(music), 0) << "each sparkle removes itself";
}

// A target answers only when the finger goes down and comes up on it. The slides start on one
// target and end on another, and neither may act; the two taps land where no target is.
TEST(MusicScene, TouchesOffTheTargetsDoNothing) {
    PlayHarness h(kTallWindow);
    MusicScene* music = openMusic(h, 0);
    ASSERT_NE(music, nullptr);
    engine::Vec2 key1, key2, next;
    std::string why;
    const skeleton::SkeletonNode& screen = *music->getScreenSkeleton();
    ASSERT_TRUE(host::boneCentreInWindow(screen, "key1", key1, why));
    ASSERT_TRUE(host::boneCentreInWindow(screen, "key2", key2, why));
    ASSERT_TRUE(host::slotCentreInWindow(screen, "back", next, why));
    const engine::Vec2 instrument = windowCentre(music->getInstrumentSkeleton());
    // Design point on the stand, between the keys and the instrument; the window shows it 100 high.
    const engine::Vec2 stand(400, 615 + 100);
    // The same shift as for the stand: design height 160 appears at 260 in the window. Without the
    // added 100 the finger would be aimed at another place in the design.
    const engine::Vec2 background(400, 160 + 100);

    struct Case {
        const char* what;
        engine::Vec2 down, up;
    } cases[] = {
        {"slide from a key to another", key1, key2},
        {"slide from a key to the arrow", key1, next},
        {"slide from the arrow to the instrument", next, instrument},
        {"tap on the bare stand", stand, stand},
        {"tap on the background", background, background},
    };
    h.audio.clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.touchDown(c.down.x, c.down.y);
        // Lets the screen take the press before the finger moves, so the slide really begins on
        // the first target.
        h.frame();
        h.touchMove(c.up.x, c.up.y);
        h.touchUp(c.up.x, c.up.y);
        h.step(0.1f);
        // The recorder was cleared once, before the loop, so a sound caused by one case also fails
        // the cases that follow it; look at the first failing case.
        EXPECT_TRUE(h.screenEffectsPlayed().empty());
        EXPECT_EQ(h.screen<MusicScene>(), music) << "no change of instrument";
        EXPECT_FALSE(music->isPopupOpen());
    }
}

// The slot "previes" goes one instrument down and "back" goes one up. The first two cases cross
// the ends of the ring, 0 to 10 and 10 to 0, and the others step from the middle. The new screen
// slides in from the side its arrow stands for.
TEST(MusicScene, TheArrowsStepThroughTheInstrumentsInARing) {
    struct Case {
        int from;
        const char* arrow;
        int to;
        Game::SlideFrom slide;
    } cases[] = {
        {0, "previes", 10, Game::SlideFrom::Left},
        {10, "back", 0, Game::SlideFrom::Right},
        {4, "previes", 3, Game::SlideFrom::Left},
        {4, "back", 5, Game::SlideFrom::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.arrow);
        PlayHarness h(kTallWindow);
        MusicScene* music = openMusic(h, c.from);
        ASSERT_NE(music, nullptr);
        ASSERT_TRUE(trackPlaying(h));
        ASSERT_TRUE(h.tapSlot(*music->getScreenSkeleton(), c.arrow));
        EXPECT_TRUE(h.played("music/music_instrument_changing"));
        engine::TransitionScene* slide = h.runningScene()->asTransition();
        // Null here would mean that no transition is running. The static_cast below checks nothing
        // at run time and relies on the arrows using a SlideInTransition.
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(static_cast<engine::SlideInTransition*>(slide)->getFrom(), c.slide);
        h.step(1.f);
        MusicScene* shown = h.screen<MusicScene>();
        ASSERT_NE(shown, nullptr);
        // The old pointer is compared and no longer followed, as its screen may be gone. The new
        // screen was made while the old one was still sliding, so the two cannot share an address.
        EXPECT_NE(shown, music);
        EXPECT_EQ(shown->getInstrumentIndex(), c.to);
        EXPECT_EQ(h.sceneStack().size(), 2u) << "replaced, not pushed";
        EXPECT_TRUE(trackPlaying(h)) << "the new screen keeps the music going";
    }
}

// Grown for its tune, no instrument's picture (the drum's sticks included) reaches into the music
// bar; its soft glow may.
TEST(MusicScene, ThePopupInstrumentStaysUnderTheMusicBar) {
    for (int index = 0; index < 11; ++index) {
        SCOPED_TRACE(index);
        PlayHarness h;
        MusicScene* music = openMusic(h, index);
        ASSERT_NE(music, nullptr);
        // Taken at rest, before the tap, so that the bar's own movement during the tune does not
        // shift the limit.
        const float barBottom = music->getMusicBar()->getBoundingBox().getMinY();
        tapInstrument(h, music);
        float top = 0.f;
        for (int f = 0; f < 90; ++f) {
            h.frame();
            // Keeps the highest point over the frames rather than the last one, because an
            // entrance can overshoot before it settles. Only the "body" slot is measured, which
            // leaves the glow out.
            top = std::max(top, getSlotBoundingBox(music->getInstrumentSkeleton(), "body").getMaxY());
        }
        // Still open after the last frame, so the frames above did measure the grown instrument.
        ASSERT_TRUE(music->isPopupOpen());
        EXPECT_LE(top, barBottom);
    }
}

// Follows one popup through its life: the tap opens it, the entrance runs, the tune replaces the
// track, the close brings the track back, and the resting animations return. The order of the
// steps is the test, as each starts from the time reached by the one before.
TEST(MusicScene, ThePopupPlaysTheTuneAndClosesByItself) {
    // The bass guitar plays the tune of its sound folder, not of its name.
    struct Case {
        int index;
        const char* tune;
    } cases[] = {{0, "music/popup_sounds/drum"}, {1, "music/popup_sounds/electric_guitar"},
                 {10, "music/popup_sounds/piano"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tune);
        PlayHarness h(kTallWindow);
        MusicScene* music = openMusic(h, c.index);
        ASSERT_NE(music, nullptr);
        tapInstrument(h, music);
        ASSERT_TRUE(music->isPopupOpen()) << "open at once";
        EXPECT_TRUE(h.played("music/popup_in"));
        EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "popup_in");
        EXPECT_EQ(currentAnimation(music->getInstrumentSkeleton()), "popup_in");
        EXPECT_FALSE(h.played(c.tune)) << "the tune waits for the entrance";

        h.step(0.5f);
        ASSERT_TRUE(h.played(c.tune));
        EXPECT_FALSE(trackPlaying(h));
        EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "popup_default");
        EXPECT_EQ(currentAnimation(music->getInstrumentSkeleton()), "popup_default");
        EXPECT_EQ(currentAnimation(music->getMusicBar()), "instrument_speed");
        // Read once the tune has started and kept, because after the close it is needed to ask
        // whether that very sound has stopped.
        const unsigned tune = music->getPopupSoundId();
        EXPECT_TRUE(h.audio.isEffectPlaying(tune));

        // While the tune plays, keys and arrows do nothing.
        h.audio.clear();
        ASSERT_TRUE(h.tapBone(*music->getScreenSkeleton(), "key3"));
        h.step(0.25f);  // past the gap between two small answers
        ASSERT_TRUE(h.tapSlot(*music->getScreenSkeleton(), "back"));
        h.step(0.35f);
        // The small answer to an untaken tap is left out of screenEffectsPlayed; it is counted by
        // itself on the next line.
        EXPECT_TRUE(h.screenEffectsPlayed().empty());
        EXPECT_EQ(h.effectCount(h.kUntakenTapSound), 2) << "each tap gets the small answer";
        EXPECT_EQ(h.screen<MusicScene>(), music);

        // It closes tuneDuration seconds after the entrance ended.
        h.step(music->getTuneDuration() - 0.8f);
        // By the steps alone, 0.5 + 0.25 + 0.35 seconds have passed since the opening tap, and
        // tuneDuration - 0.8 more brings it to tuneDuration + 0.3. The popup is still open there
        // and closed 0.3 later, so the entrance is part of the wait and the tune is not cut short.
        EXPECT_TRUE(music->isPopupOpen());
        h.step(0.3f);
        EXPECT_FALSE(music->isPopupOpen());
        EXPECT_TRUE(h.played("music/popup_out"));
        EXPECT_FALSE(h.audio.isEffectPlaying(tune));
        EXPECT_TRUE(trackPlaying(h));
        EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "popup_out");
        h.step(0.5f);
        EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "default");
        EXPECT_EQ(currentAnimation(music->getInstrumentSkeleton()), "default");
        EXPECT_EQ(currentAnimation(music->getMusicBar()), "default");

        // Keys play again.
        h.audio.clear();
        ASSERT_TRUE(h.tapBone(*music->getScreenSkeleton(), "key3"));
        EXPECT_TRUE(h.played(noteName(music->getSoundFolder(), 3)));
    }
}

// A second tap must do all that the automatic close does: stop the tune, play the closing sound
// and bring the track back.
TEST(MusicScene, TappingTheInstrumentInterruptsTheTune) {
    PlayHarness h(kTallWindow);
    MusicScene* music = openMusic(h, 3);
    ASSERT_NE(music, nullptr);
    tapInstrument(h, music);
    // Well past the entrance, so the tune has an id and is playing.
    h.step(2.f);
    const unsigned tune = music->getPopupSoundId();
    ASSERT_TRUE(h.audio.isEffectPlaying(tune));

    h.audio.clear();
    tapInstrument(h, music);
    EXPECT_FALSE(music->isPopupOpen());
    EXPECT_FALSE(h.audio.isEffectPlaying(tune));
    EXPECT_TRUE(h.played("music/popup_out"));
    EXPECT_TRUE(trackPlaying(h));

    // The automatic close was cancelled with it.
    h.step(music->getTuneDuration());
    // The recorder was cleared before the closing tap. A close still pending would have added a
    // second popup_out here, or a second start of the track below.
    EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{PlayHarness::soundFile("music/popup_out")});
    EXPECT_EQ(h.callCount("playMusic"), 1);
}

// The tune is started by the end of the entrance, so closing at 0.15 seconds has to cancel that
// start. The three seconds after it leave ample time for a forgotten one to show.
TEST(MusicScene, APopupClosedDuringItsEntrancePlaysNoTune) {
    PlayHarness h(kTallWindow);
    MusicScene* music = openMusic(h, 2);
    ASSERT_NE(music, nullptr);
    tapInstrument(h, music);
    h.step(0.15f);
    tapInstrument(h, music);
    ASSERT_FALSE(music->isPopupOpen());
    h.step(3.f);
    EXPECT_FALSE(h.played("music/popup_sounds/harp"));
    // The track gives way when the tune starts, not when the popup opens, so here it must never
    // have been stopped.
    EXPECT_EQ(h.callCount("stopMusic"), 0);
    EXPECT_TRUE(trackPlaying(h));
    EXPECT_FALSE(music->isPopupOpen());
    EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "default");
}

// A screen pushed over the music screen (the incoming call does so), then popped again: the screen
// is back in its resting state and answers keys, the instrument, the arrows and the back key.
TEST(MusicScene, CoveredAndUncoveredItPlaysOnAsBefore) {
    // The second round covers the screen in mid-tune, when there is a sound to stop and an
    // automatic close to cancel as well as the track.
    for (bool tuneWasPlaying : {false, true}) {
        SCOPED_TRACE(tuneWasPlaying ? "the tune was playing" : "at rest");
        PlayHarness h;
        MusicScene* music = openMusic(h, 4);
        ASSERT_NE(music, nullptr);
        unsigned tune = 0;
        if (tuneWasPlaying) {
            tapInstrument(h, music);
            h.step(1.f);
            tune = music->getPopupSoundId();
            ASSERT_TRUE(h.audio.isEffectPlaying(tune));
        }
        h.pushCover(Game::SlideFrom::Left);
        h.step(1.f);
        ASSERT_NE(h.screen<playtest::PlainScreen>(), nullptr);
        EXPECT_FALSE(trackPlaying(h));
        // The id stays 0 in the round at rest, where there is no tune to ask about.
        if (tune) {
            EXPECT_FALSE(h.audio.isEffectPlaying(tune));
        }
        // Waits for as long as the automatic close would have taken; left running, it would start
        // the track again under the cover.
        h.step(music->getTuneDuration());
        EXPECT_FALSE(trackPlaying(h)) << "nothing of the music screen plays under the cover";

        Game::popScreen(Game::SlideFrom::Left);
        h.step(1.f);
        // The same object as before: the cover was pushed on top, so the screen was kept and has
        // to restore itself.
        ASSERT_EQ(h.screen<MusicScene>(), music);
        EXPECT_TRUE(trackPlaying(h));
        EXPECT_FALSE(music->isPopupOpen());
        EXPECT_EQ(currentAnimation(music->getScreenSkeleton()), "default");
        EXPECT_EQ(currentAnimation(music->getInstrumentSkeleton()), "default");
        h.audio.clear();
        ASSERT_TRUE(h.tapBone(*music->getScreenSkeleton(), "key6"));
        EXPECT_EQ(h.effectsPlayed(), std::vector<std::string>{PlayHarness::soundFile(noteName("saxophone", 6))});

        tapInstrument(h, music);
        h.step(0.6f);
        EXPECT_TRUE(h.played("music/popup_sounds/saxophone")) << "the tune plays again";
        h.step(music->getTuneDuration() - 0.5f);
        // 0.6 + tuneDuration - 0.5 puts this check at tuneDuration + 0.1 after the tap, still
        // short of the close because the entrance comes first. A timer left from the earlier tune
        // would have closed it sooner.
        EXPECT_TRUE(music->isPopupOpen()) << "for as long as ever";
        tapInstrument(h, music);
        // Lets the closing animation end, so that the arrow is answered again.
        h.step(0.6f);
        ASSERT_TRUE(h.tapSlot(*music->getScreenSkeleton(), "back"));
        h.step(1.f);
        ASSERT_NE(h.screen<MusicScene>(), nullptr);
        EXPECT_EQ(h.screen<MusicScene>()->getInstrumentIndex(), 5);
        h.pressBack();
        h.step(1.f);
        EXPECT_NE(h.screen<playtest::PlainScreen>(), nullptr);
        EXPECT_EQ(h.sceneStack().size(), 1u);
    }
}

// Two ways out delivered in one frame start one transition: a second pop would end the app.
TEST(MusicScene, OnlyTheFirstWayOutInAFrameCounts) {
    // Each case sends two ways out without a frame between them, and nextInstrument tells the
    // result expected from the first. The last two cases use the same pair in both orders, so the
    // result must depend on the order and not on the kind of way.
    enum class Way { BackKey, HomeButton, NextArrow };
    struct Case {
        const char* what;
        Way first, second;
        bool nextInstrument;
    } cases[] = {
        {"back key twice", Way::BackKey, Way::BackKey, false},
        {"home button, then back key", Way::HomeButton, Way::BackKey, false},
        {"next arrow, then back key", Way::NextArrow, Way::BackKey, true},
        {"back key, then next arrow", Way::BackKey, Way::NextArrow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayHarness h;
        MusicScene* music = openMusic(h, 2);
        ASSERT_NE(music, nullptr);
        for (Way way : {c.first, c.second}) {
            engine::Vec2 at;
            std::string why;
            switch (way) {
                case Way::BackKey:
                    h.pressBack();
                    break;
                case Way::HomeButton:
                    for (engine::Node* child : music->getChildren()) {
                        if (dynamic_cast<Game::IconButton*>(child)) at = windowCentre(child);
                    }
                    h.touchDown(at.x, at.y);
                    h.touchUp(at.x, at.y);
                    break;
                case Way::NextArrow:
                    ASSERT_TRUE(host::slotCentreInWindow(*music->getScreenSkeleton(), "back", at, why)) << why;
                    h.touchDown(at.x, at.y);
                    h.touchUp(at.x, at.y);
                    break;
            }
        }
        h.step(1.f);
        // A pop too many would take the plain screen off as well and leave the director with
        // nothing to run.
        EXPECT_FALSE(h.director().hasEnded());
        if (c.nextInstrument) {
            ASSERT_NE(h.screen<MusicScene>(), nullptr);
            EXPECT_EQ(h.screen<MusicScene>()->getInstrumentIndex(), 3);
            EXPECT_EQ(h.sceneStack().size(), 2u);
        } else {
            EXPECT_NE(h.screen<playtest::PlainScreen>(), nullptr);
            EXPECT_EQ(h.sceneStack().size(), 1u);
        }
    }
}

// Leaves in each state that has something to stop or cancel: the track, a tune, a close about to
// fall due, or a tune about to start.
TEST(MusicScene, LeavingStopsEverySoundOfTheScreen) {
    enum class Way { BackKey, HomeButton };
    enum class State { Idle, TunePlaying, TuneEndingDuringTheSlide, PopupOpening };
    struct Case {
        const char* what;
        Way way;
        State state;
    } cases[] = {
        {"back key", Way::BackKey, State::Idle},
        {"home button", Way::HomeButton, State::Idle},
        {"back key during the tune", Way::BackKey, State::TunePlaying},
        {"home button during the tune", Way::HomeButton, State::TunePlaying},
        {"back key as the tune ends", Way::BackKey, State::TuneEndingDuringTheSlide},
        {"back key as the popup opens", Way::BackKey, State::PopupOpening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayHarness h(kTallWindow);
        MusicScene* music = openMusic(h, 9);
        ASSERT_NE(music, nullptr);
        unsigned tune = 0;
        if (c.state != State::Idle) {
            tapInstrument(h, music);
            if (c.state == State::TunePlaying) h.step(1.f);
            // Comes to tuneDuration + 0.3 after the tap, when the popup is still open. The
            // automatic close would then fall within the slide and must not bring the track back.
            if (c.state == State::TuneEndingDuringTheSlide) h.step(0.5f + music->getTuneDuration() - 0.2f);
            // Still within the entrance, so the start of the tune is what is pending.
            if (c.state == State::PopupOpening) h.step(0.25f);
            ASSERT_TRUE(music->isPopupOpen());
            tune = music->getPopupSoundId();
        }
        h.audio.clear();
        if (c.way == Way::BackKey) {
            h.pressBack();
            // The back key is handled in the next frame, so one is run before looking for the
            // transition.
            h.frame();
        } else {
            tapHomeButton(h, music);
        }
        EXPECT_EQ(h.callCount("stopAllEffects"), 1);
        engine::TransitionScene* slide = h.runningScene()->asTransition();
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(static_cast<engine::SlideInTransition*>(slide)->getFrom(), Game::SlideFrom::Left);
        h.step(1.f);
        EXPECT_NE(h.screen<playtest::PlainScreen>(), nullptr);
        EXPECT_EQ(h.sceneStack().size(), 1u);
        EXPECT_FALSE(trackPlaying(h)) << "no music is left on the screen beneath";
        if (tune) {
            EXPECT_FALSE(h.audio.isEffectPlaying(tune));
        }
        // Only sounds started after the clear are listed, so a tune already playing when the
        // screen was left does not count here.
        for (const std::string& path : h.effectsPlayed()) {
            EXPECT_EQ(path.find("popup_sounds"), std::string::npos) << "no tune starts on the way out";
        }
        // A long wait after leaving, for any timer that outlived the screen.
        h.step(20.f);
        EXPECT_FALSE(trackPlaying(h));
    }
}

}  // namespace
