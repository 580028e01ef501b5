/*
 * Runs the call screen from greeting to close. init settles on a character, plays its entry sound,
 * puts it behind the frame skeleton, then arms the hang-up area and the timer. Greeting and
 * talking are chained on one animation track, and the talk sound starts when the greeting
 * completes. The home button, the hang-up slot and the timer all end in close, which can be
 * refused, so isLeaving tells whether it took effect.
 */
#include "phone/CallerScene.h"

#include <string>

#include "Controls.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "ui/AreaTaps.h"

namespace Game {

namespace {

const char* const kFrameJson = "animations/character_screen_bg.json";
const char* const kFrameAtlas = "animations/character_screen_bg.atlas";
const char* const kFrameSkin = "boy";
const char* const kHangUpSlot = "calling_bg";
const char* const kEnterAnimation = "enter";
const char* const kTalkAnimation = "default";
const char* const kEntrySound = "calling/character_entry_";
const char* const kTalkSound = "calling/character_sound_";
const char* const kEndKey = "endCall";
constexpr int kCharacterZ = 0;
constexpr int kFrameZ = 1;

// Sound names count from 1 while indexes count from 0: index 0 with the entry prefix gives
// "calling/character_entry_1".
std::string numbered(const char* prefix, int characterIndex) {
    return prefix + std::to_string(characterIndex + 1);
}

}  // namespace

engine::Scene* CallerScene::createScene(int character) {
    return createScreenScene<CallerScene>(character);
}

CallerScene::CallerScene() : BaseLayer(SlideFrom::Left, CloseSounds::AllEffects) {}

CallerScene* CallerScene::create(int character) {
    return createScreen<CallerScene>(character);
}

bool CallerScene::init(int character) {
    if (!BaseLayer::init()) return false;
    const int characters = int(gamemetadata::callerIds.size());
    if (character < 0 || character >= characters) {
        engine::log("CallerScene: no character %d, calling the first", character);
        character = 0;
    }
    characterIndex = character;
    SoundManager::shared()->playEffectByName(numbered(kEntrySound, characterIndex), false);
    const float g = ViewSettings::getGuiScale();
    placeScreenLayer(this);
    createCharacter(characterIndex);

    frameSkeleton = createScrambledSkeleton(kFrameJson, kFrameAtlas, g);
    addChild(frameSkeleton, kFrameZ);
    frameSkeleton->setSkin(kFrameSkin);
    addScreenHeader(this);
    backButton = addHomeButton(this, [this] { close(); });

    listenForAreaTaps(
        this, CallerTouchNone, [this](engine::Touch* touch) { return getTouchResult(touch); },
        [this](CallerTouchType area) { onButtonTap(area); });

    // The zero interval with endless repeats is what makes the retries possible: the first call
    // comes after 30 seconds, then one per frame until the key is unscheduled.
    schedule([this](float) { endByItself(); }, 0.f, engine::REPEAT_FOREVER, kCallSeconds, kEndKey);
    return true;
}

// A close refused (a cover sliding in, another change waiting) is tried again each frame.
void CallerScene::endByItself() {
    close();
    if (isLeaving()) unschedule(kEndKey);
}

void CallerScene::createCharacter(int character) {
    const std::string& name = gamemetadata::callerIds.at(std::size_t(character));
    characterSkeleton = createNamedSkeleton(name, ViewSettings::getGuiScale());
    skeleton::TrackEntry* entry = characterSkeleton->setAnimation(0, kEnterAnimation, false);
    if (entry) {
        // Only the talk sound depends on this listener; without an entry the talk animation is
        // still queued below.
        characterSkeleton->setTrackCompleteListener(
            entry, [this, character](int, int) { talk.play(numbered(kTalkSound, character)); });
    }
    characterSkeleton->addAnimation(0, kTalkAnimation, true, 0.f);
    addChild(characterSkeleton, kCharacterZ);
}

CallerTouchType CallerScene::getTouchResult(engine::Touch* touch) const {
    // The slot's box is read anew for each touch rather than stored, and the touch is converted to
    // the screen layer's space so the two can be compared.
    const engine::Rect area = getSlotBoundingBox(frameSkeleton, kHangUpSlot);
    return area.containsPoint(touchToScreenLayer(touch->getLocation())) ? CallerTouchHangUp : CallerTouchNone;
}

void CallerScene::onButtonTap(CallerTouchType area) {
    if (area != CallerTouchHangUp) return;
    // The result is not checked, so the press effect below plays even when the close was refused.
    close();
    const engine::Rect rect = getSlotBoundingBox(frameSkeleton, kHangUpSlot);
    playPressEffect(this, engine::Point(rect.getMidX(), rect.getMidY()), 1.f);
}

}  // namespace Game
