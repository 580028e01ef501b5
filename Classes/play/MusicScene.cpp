/*
 * Shows one instrument with its keys and works in two modes told apart by popupOpen. Normally a
 * tap plays a note, steps to a neighbouring instrument through a freshly built screen, or opens
 * the pop-up. The pop-up runs in stages: an entrance animation, then the tune in place of the
 * background track, then a close by timer or by a tap on the instrument. When the screen is
 * covered or left, an open pop-up is dropped at once without its exit animation.
 */
#include "play/MusicScene.h"

#include <cstdlib>
#include <memory>

#include "Controls.h"
#include "data/GameTables.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"

namespace Game {

namespace {

const char* const kBackgroundSkinPrefix = "boy_music_bg";  // + instrument index + 1
const char* const kScreenJson = "animations/music_screen.json";
const char* const kScreenAtlas = "animations/music_screen.atlas";
const char* const kScreenSkinPrefix = "skin";  // + (index mod 3) + 1
constexpr int kScreenSkinCount = 3;
const char* const kBarJson = "animations/musicbar.json";
const char* const kBarAtlas = "animations/musicbar.atlas";
constexpr float kBarY = -50.f;  // design units

const char* const kPreviousSlot = "previes";
const char* const kNextSlot = "back";
const char* const kKeyBones[] = {"key1", "key2", "key3", "key4", "key5", "key6", "key7", "key8", "key9"};
constexpr int kKeyCount = sizeof(kKeyBones) / sizeof(kKeyBones[0]);

constexpr float kArrowEffectScale = 1.4f;
constexpr float kKeyEffectScale = 1.7f;

// A key makes the music bar play one of these once, chosen at random.
const char* const kBarKeyAnimations[] = {"instrument", "instrument_speed", "sound_notes"};
constexpr int kBarKeyAnimationCount = sizeof(kBarKeyAnimations) / sizeof(kBarKeyAnimations[0]);

const char* const kEnter = "enter";
const char* const kDefault = "default";
const char* const kPopupIn = "popup_in";
const char* const kPopupDefault = "popup_default";
const char* const kPopupOut = "popup_out";
const char* const kBarPopup = "instrument_speed";

const char* const kTrack = "music/music_screen_default";
const char* const kChangeSound = "music/music_instrument_changing";
const char* const kPopupInSound = "music/popup_in";
const char* const kPopupOutSound = "music/popup_out";
const char* const kNoteSoundPrefix = "music/";        // + folder + "/note" + N
const char* const kTunePrefix = "music/popup_sounds/";  // + folder

skeleton::SkeletonNode* addSkeleton(engine::Node* parent, const char* json, const char* atlas) {
    skeleton::SkeletonNode* node = createScrambledSkeleton(json, atlas, ViewSettings::getGuiScale());
    parent->addChild(node);
    return node;
}

// `animation` once on track 0, then the looping default.
void playThenLoopDefault(skeleton::SkeletonNode* node, const char* animation) {
    node->setAnimation(0, animation, false);
    node->addAnimation(0, kDefault, true);
}

// Into the table: one step before the first is the last, one past the last the first.
int wrapIndex(int index) {
    // The table must not be empty, since its size is the divisor. In C++ the remainder of a
    // negative number is not positive, hence the added count: with 5 entries, -1 gives -1 + 5 = 4,
    // and 5 gives 0.
    const int count = static_cast<int>(gamemetadata::musicInstruments.size());
    return (index % count + count) % count;
}

// Relies on Key1 to Key9 standing next to each other in the enum, as do the casts in
// getTouchResult and onButtonTap.
bool isKey(MusicTouchType target) { return target >= MusicTouchType::Key1 && target <= MusicTouchType::Key9; }

}  // namespace

engine::Scene* MusicScene::createScene(int index) { return createScreenScene<MusicScene>(index); }

MusicScene* MusicScene::create(int index) { return createScreen<MusicScene>(index); }

MusicScene::MusicScene() : BaseLayer(SlideFrom::Left, CloseSounds::AllEffects) {}

MusicScene::~MusicScene() = default;

bool MusicScene::init(int index) {
    if (!BaseLayer::init()) return false;
    // Wrapped before anything uses it, so the background number, the skin and the table lookup in
    // showInstrument all get a valid index.
    instrumentIndex = wrapIndex(index);
    placeScreenLayer(this);
    const float g = ViewSettings::getGuiScale();

    addScreenBackground(this, kBackgroundSkinPrefix + std::to_string(instrumentIndex + 1));
    addScreenHeader(this);

    screenSkeleton = addSkeleton(this, kScreenJson, kScreenAtlas);
    playThenLoopDefault(screenSkeleton, kEnter);
    // Skins repeat every three instruments: index 4 gives 4 mod 3 + 1 = 2, so "skin2", while its
    // background is number 5.
    screenSkeleton->setSkin(kScreenSkinPrefix + std::to_string(instrumentIndex % kScreenSkinCount + 1));

    musicBar = addSkeleton(this, kBarJson, kBarAtlas);
    musicBar->setAnimation(0, kDefault, true);
    musicBar->setPositionY(kBarY * g);

    showInstrument(false);
    addHomeButton(this, [this] { close(); });
    listenForTouches();
    return true;
}

void MusicScene::listenForTouches() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // The target is remembered so that the end of the touch can be compared with it; returning
        // false below leaves the touch unclaimed.
        touchTarget = getTouchResult(touch);
        // During a tune only the instrument answers; the rest is left to the untaken-tap answer.
        if (popupOpen && touchTarget != MusicTouchType::Instrument) touchTarget = MusicTouchType::None;
        return touchTarget != MusicTouchType::None;
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // Cleared before the tap is handled, so no old target survives it. A tap counts only when
        // the finger lifts over the same target: pressing key 3 and lifting over key 4 does
        // nothing.
        const MusicTouchType target = touchTarget;
        touchTarget = MusicTouchType::None;
        if (target != MusicTouchType::None && getTouchResult(touch) == target) onButtonTap(target);
    };
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { touchTarget = MusicTouchType::None; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void MusicScene::onShown() { SoundManager::shared()->playTrackByName(kTrack, true); }

void MusicScene::onUncovered() { SoundManager::shared()->playTrackByName(kTrack, true); }

void MusicScene::onCovered() {
    dismissPopup();
    SoundManager::shared()->stopTrack();
}

void MusicScene::onLeft() {
    dismissPopup();
    // The next instrument's screen enters before this one starts to leave and has already
    // started the track; stopping it here would leave that screen silent.
    if (!handingOverTrack) SoundManager::shared()->stopTrack();
}

void MusicScene::showInstrument(bool skipEntrance) {
    if (instrumentSkeleton) {
        instrumentSkeleton->removeFromParent();
        instrumentSkeleton = nullptr;
    }
    const MusicInstrument& record = gamemetadata::musicInstruments.at(instrumentIndex);
    instrumentName = record.name;
    soundFolder = record.soundFolder;
    tuneDuration = record.tuneDuration;

    instrumentSkeleton = createNamedSkeleton(instrumentName, ViewSettings::getGuiScale());
    addChild(instrumentSkeleton);
    if (skipEntrance) {
        instrumentSkeleton->setAnimation(0, kDefault, true);
    } else {
        playThenLoopDefault(instrumentSkeleton, kEnter);
    }
}

void MusicScene::changeInstrument(bool previous) {
    const int next = wrapIndex(instrumentIndex + (previous ? -1 : 1));
    // A refused change returns here with handingOverTrack still false, so onLeft later stops the
    // track as usual.
    if (!replaceScreen([next] { return createScene(next); }, previous ? SlideFrom::Left : SlideFrom::Right)) return;
    handingOverTrack = true;
    SoundManager::shared()->playEffectByName(kChangeSound, false);
}

MusicTouchType MusicScene::getTouchResult(engine::Touch* touch) const {
    const engine::Point at = touch->getLocation();
    // The order settles overlaps: an arrow beats a key, and a key beats the instrument, whose
    // whole bounding box counts.
    if (getSlotContainsPoint(screenSkeleton, {kPreviousSlot}, at)) return MusicTouchType::Previous;
    if (getSlotContainsPoint(screenSkeleton, {kNextSlot}, at)) return MusicTouchType::Next;
    for (int i = 0; i < kKeyCount; ++i) {
        if (getBoneContainsPoint(screenSkeleton, kKeyBones[i], at)) {
            return static_cast<MusicTouchType>(static_cast<int>(MusicTouchType::Key1) + i);
        }
    }
    // The box is compared in the coordinates of the screen layer, so the touch point is converted
    // first; the tests above take it as it is.
    if (instrumentSkeleton && instrumentSkeleton->getBoundingBox().containsPoint(touchToScreenLayer(at))) {
        return MusicTouchType::Instrument;
    }
    return MusicTouchType::None;
}

void MusicScene::onButtonTap(MusicTouchType target) {
    if (popupOpen) {
        if (target == MusicTouchType::Instrument) closePopup();
        return;
    }
    switch (target) {
        case MusicTouchType::None:
            return;
        case MusicTouchType::Previous:
            changeInstrument(true);
            playPressEffectBySlot(this, screenSkeleton, kPreviousSlot, kArrowEffectScale);
            return;
        case MusicTouchType::Next:
            changeInstrument(false);
            playPressEffectBySlot(this, screenSkeleton, kNextSlot, kArrowEffectScale);
            return;
        case MusicTouchType::Instrument:
            openPopup();
            return;
        default:
            if (isKey(target)) playKey(static_cast<int>(target) - static_cast<int>(MusicTouchType::Key1) + 1);
            return;
    }
}

void MusicScene::playKey(int number) {
    // Note numbers run from 1 to 9 while the bone array starts at 0, so key 9 uses entry 8. A
    // number outside that range would read beyond the array.
    playPressEffectByBone(this, screenSkeleton, kKeyBones[number - 1], kKeyEffectScale);
    playThenLoopDefault(musicBar, kBarKeyAnimations[lrand48() % kBarKeyAnimationCount]);
    // For a sound folder named "drum", key 3 plays "music/drum/note3".
    SoundManager::shared()->playEffectByName(kNoteSoundPrefix + soundFolder + "/note" + std::to_string(number),
                                             false);
}

void MusicScene::openPopup() {
    if (popupOpen) return;
    SoundManager::shared()->playEffectByName(kPopupInSound, false);
    skeleton::TrackEntry* entry = screenSkeleton->setAnimation(0, kPopupIn, false);
    instrumentSkeleton->setAnimation(0, kPopupIn, false);
    // The tune waits for the end of the entrance animation. popupOpen is already set while that
    // runs, so keys and arrows are blocked from the start.
    if (entry) screenSkeleton->setTrackCompleteListener(entry, [this](int, int) { startTune(); });
    popupOpen = true;
}

void MusicScene::startTune() {
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    sound->stopTrack();
    screenSkeleton->setAnimation(0, kPopupDefault, true);
    instrumentSkeleton->setAnimation(0, kPopupDefault, true);
    musicBar->setAnimation(0, kBarPopup, true);
    popupSound.playOnce(kTunePrefix + soundFolder);
    // Closes the pop-up by itself when the table's duration is over: a value of 12 closes it 12
    // seconds after this call, unless a tap comes first.
    runAction(engine::Sequence::create(engine::DelayTime::create(tuneDuration),
                                       engine::CallFunc::create([this] { closePopup(); })));
}

void MusicScene::dismissPopup() {
    if (!popupOpen) return;
    // Its automatic close would still come: over the screen sliding in, or into a later pop-up.
    stopAllActions();
    popupSound.stop();
    // The animations are reset at once, with no exit or closing sound, and the background track is
    // left to the callers, onCovered and onLeft.
    for (skeleton::SkeletonNode* node : {screenSkeleton, instrumentSkeleton, musicBar}) {
        node->setAnimation(0, kDefault, true);
    }
    popupOpen = false;
}

void MusicScene::closePopup() {
    if (!popupOpen) return;
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    sound->playTrackByName(kTrack, true);
    // Cancels the pending timer after a tap; otherwise it could fire during a pop-up opened later
    // and cut its tune short.
    stopAllActions();
    popupSound.stop();
    sound->playEffectByName(kPopupOutSound, false);
    skeleton::TrackEntry* entry = screenSkeleton->setAnimation(0, kPopupOut, false);
    instrumentSkeleton->setAnimation(0, kPopupOut, false);
    if (entry) {
        // The default loops return only when the exit animation is complete; the music bar keeps
        // its pop-up animation until then.
        screenSkeleton->setTrackCompleteListener(entry, [this](int, int) {
            screenSkeleton->setAnimation(0, kDefault, true);
            instrumentSkeleton->setAnimation(0, kDefault, true);
            musicBar->setAnimation(0, kDefault, true);
        });
    }
    // Cleared here rather than in the listener, so keys and arrows answer while the exit animation
    // still plays.
    popupOpen = false;
}

}  // namespace Game
