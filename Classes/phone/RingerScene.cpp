/*
 * Builds the ringing screen from one row of a look table, which fixes the animation, the hidden
 * slot, the sound and whether the call connects without a tap. init settles the kind and the
 * character before anything else, because both are later used as table indexes. A tap is matched
 * against the slots of the one calling skeleton and ends in continueCall, which opens the call
 * screen for the same characterIndex, or in close. The missed-call kind also runs a per-frame
 * update that ties its label to a bone.
 */
#include "phone/RingerScene.h"

#include <cstdlib>

#include "Controls.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "phone/CallerScene.h"
#include "services/LocLabel.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/ScreenFlow.h"
#include "ui/AreaTaps.h"

namespace Game {

namespace {

const char* const kCallingJson = "animations/calling_screen.json";
const char* const kCallingAtlas = "animations/calling_screen.atlas";
const char* const kBgSkin = "boy_home";
const char* const kPlainSkin = "default";
const char* const kMissedCallKey = "You just missed a call";
const char* const kPulseBone = "missed_call";
const char* const kRingSoundPrefix = "incoming/incoming_call_ring_";
// The files are numbered from 1, so the random pick is a remainder of 0 to 4 plus one.
constexpr int kRingSounds = 5;
// Must equal the length of characterSkins(): init checks characterIndex against this number, and
// setCharacterSkin then uses it to index that list.
constexpr int kCharacters = 10;
constexpr float kMissedFontSize = 55.f;
constexpr float kMissedDrop = 90.f;
constexpr float kMissedWidth = 250.f;
constexpr float kNumberFontSize = 90.f;
constexpr float kNumberY = 1050.f;
constexpr int kLabelZ = 1;

// What each kind shows and plays. Both outgoing calls show who will answer (a typed number rings
// a character chosen when the call starts, the one the call screen then shows) and a hang-up button.
struct RingerLook {
    const char* animation;
    const char* hiddenSlot;  // its attachment is removed, so it neither shows nor is hit
    const char* sound;       // null: a ring chosen at random
    // Read only when sound is set; a random ring goes through ringSound whatever this says.
    bool loopSound;
    bool characterSkin;
    // When true, init starts a short timer that calls continueCall.
    bool connectsByItself;
};

// Indexed directly by the value of RingerType, so the rows must stay in the order of the enum and
// a new kind needs its row at the matching place.
const RingerLook kLooks[] = {
    /* IncomingCall   */ {"incoming_call", nullptr, nullptr, true, true, false},
    /* MissedCall     */ {"missed_call", nullptr, "miss_call/missed_call_alert", false, false, false},
    /* CallingContact */ {"calling_contact", nullptr, "ringing/ringing", true, true, true},
    /* CallingNumber  */ {"calling_dilar", "numners", "ringing/ringing", true, true, true},
};

// Looked up in this order; the first hit counts.
struct RingerButton {
    const char* slot;
    RingerTouchType type;
};
const RingerButton kButtons[] = {
    {"alert_close", RingerTouchAlertClose},
    {"disconect", RingerTouchReject},
    {"call", RingerTouchCall},
};

// Gives null for RingerTouchNone, which has no row; onButtonTap relies on that to ignore it.
const char* slotOf(RingerTouchType type) {
    for (const RingerButton& button : kButtons)
        if (button.type == type) return button.slot;
    return nullptr;
}

}  // namespace

// The position in this list is the characterIndex passed between the screens, so reordering the
// names changes who is shown.
const std::vector<std::string>& RingerScene::characterSkins() {
    static const std::vector<std::string> skins = {"gigi", "chi-chi", "pet-a-peter", "lel-io", "willie-wee",
                                                   "gaga", "na-na",   "moo",         "lio",    "daw"};
    return skins;
}

engine::Scene* RingerScene::createScene(RingerType type, int characterIndex, const std::string& number) {
    return createScreenScene<RingerScene>(type, characterIndex, number);
}

RingerScene::RingerScene() : BaseLayer(SlideFrom::Left) {}

RingerScene* RingerScene::create(RingerType type, int characterIndex, const std::string& number) {
    return createScreen<RingerScene>(type, characterIndex, number);
}

bool RingerScene::init(RingerType ringerType, int character, const std::string& dialled) {
    if (!BaseLayer::init()) return false;
    const float g = ViewSettings::getGuiScale();
    placeScreenLayer(this);
    type = ringerType;
    characterIndex = character;
    number = dialled;
    // This has to come before the range check below, which would otherwise turn -1 into character
    // 0 instead of a random one.
    if (characterIndex == -1) characterIndex = int(lrand48() % kCharacters);
    // A value outside the enum would read past the end of kLooks, so it is replaced before the
    // table is used.
    if (type < IncomingCall || type > CallingNumber) {
        engine::log("RingerScene: unknown kind %d, calling a number instead", int(type));
        type = CallingNumber;
    }
    if (characterIndex < 0 || characterIndex >= kCharacters) {
        engine::log("RingerScene: no character %d, calling the first", characterIndex);
        characterIndex = 0;
    }

    addScreenBackground(this, kBgSkin);
    addScreenHeader(this);
    callingSkeleton = createScrambledSkeleton(kCallingJson, kCallingAtlas, g);
    addChild(callingSkeleton, 0);

    const RingerLook& look = kLooks[type];
    // Kinds with a character get their skin further down, from setCharacterSkin.
    if (!look.characterSkin) callingSkeleton->setSkin(kPlainSkin);
    callingSkeleton->setAnimation(0, look.animation, true);
    if (look.hiddenSlot) callingSkeleton->setAttachment(look.hiddenSlot, nullptr);
    if (type == MissedCall) buildMissedCall();
    if (type == CallingNumber) buildNumber();
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    // Looping sounds go through the ringSound member, while a one-off alert is handed to the sound
    // manager and not kept here.
    if (!look.sound) {
        ringSound.play(kRingSoundPrefix + std::to_string(lrand48() % kRingSounds + 1));
    } else if (look.loopSound) {
        ringSound.play(look.sound);
    } else {
        sound->playEffectByName(look.sound, false);
    }
    if (look.characterSkin) setCharacterSkin();

    if (look.connectsByItself) {
        // The remainder is 0 or 1, so the call connects after 2 or 3 seconds.
        const float delay = float(2 + lrand48() % 2);
        runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] { continueCall(); })));
    }

    backButton = addHomeButton(this, [this] { close(); });
    // The missed-call notice hides the home button; it is left by its alert_close slot or the back
    // key.
    backButton->setVisible(type != MissedCall);

    listenForAreaTaps(
        this, RingerTouchNone, [this](engine::Touch* touch) { return getTouchResult(touch); },
        [this](RingerTouchType button) { onButtonTap(button); });
    return true;
}

// at() throws on an index outside the list, so this counts on init having already brought
// characterIndex into range.
void RingerScene::setCharacterSkin() {
    callingSkeleton->setSkin(characterSkins().at(std::size_t(characterIndex)));
}

// The GUI scale goes into the font size here, not into the node's scale, because update overwrites
// that scale with the bone's on each frame.
void RingerScene::buildMissedCall() {
    const float g = ViewSettings::getGuiScale();
    const engine::Size window = ViewSettings::getScreenSize();
    missedCallLabel = LocLabel::createWithSystemFont(
        kMissedCallKey, TextureManager::shared()->getSystemFontName(MainFont), g * kMissedFontSize);
    addChild(missedCallLabel, kLabelZ);
    missedCallLabel->setPosition(window.width * 0.5f, window.height * 0.5f + ViewSettings::getOriginY() - g * kMissedDrop);
    missedCallLabel->setTextColor(engine::Color4B::WHITE);
    missedCallLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // The cast drops the fraction: at a GUI scale of 1.25 the width is 312.5 and becomes 312.
    missedCallLabel->setWidth(float(static_cast<unsigned>(g * kMissedWidth)));
    missedCallLabel->setShrinkToFit(true);  // a long word is drawn smaller rather than cut
    missedCallLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Only this kind asks for updates, so the other three never run the label code in update.
    scheduleUpdate();
}

// Nothing animates this label, so it keeps a fixed font size and takes the GUI scale through
// setScale, unlike the missed-call label.
void RingerScene::buildNumber() {
    const float g = ViewSettings::getGuiScale();
    const engine::Size window = ViewSettings::getScreenSize();
    numberLabel = engine::Label::createWithSystemFont(number, TextureManager::shared()->getSystemFontName(MainFont),
                                                      kNumberFontSize);
    addChild(numberLabel, 0);
    numberLabel->setScale(g);
    numberLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    numberLabel->setPosition(window.width * 0.5f, g * kNumberY);
    numberLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    numberLabel->setTextColor(engine::Color4B::WHITE);
}

// Tests the slots of the skeleton itself, so the areas follow the artwork. A slot removed through
// hiddenSlot can't be hit, and a miss on all of them gives RingerTouchNone.
RingerTouchType RingerScene::getTouchResult(engine::Touch* touch) const {
    const engine::Point location = touch->getLocation();
    for (const RingerButton& button : kButtons) {
        if (getSlotContainsPoint(callingSkeleton, {button.slot}, location)) return button.type;
    }
    return RingerTouchNone;
}

// Call goes on to the call screen; the other two buttons both close this one.
void RingerScene::onButtonTap(RingerTouchType button) {
    const char* slot = slotOf(button);
    if (!slot) return;
    // Either way the screen leaves; the sparkle goes with it.
    if (button == RingerTouchCall) {
        continueCall();
    } else {
        close();
    }
    playPressEffectBySlot(this, callingSkeleton, slot, 1.f);
    // Answering and hanging up each have a sound of their own; alert_close gets the press effect
    // alone.
    if (button == RingerTouchCall) SoundManager::shared()->playEffectByName("ringing/transition", false);
    if (button == RingerTouchReject) SoundManager::shared()->playEffectByName("ringing/call_disconnect", false);
}

// Reached both from the Call button and from the timer of the outgoing kinds. The next scene is
// built inside the callback from characterIndex, so the caller who was ringing is the one who
// answers.
void RingerScene::continueCall() {
    replaceScreen([this] { return CallerScene::createScene(characterIndex); }, SlideFrom::Right);
}

void RingerScene::update(float) {
    if (type != MissedCall || !missedCallLabel) return;
    // The label pulses with the animation by copying the bone's scale; if the skeleton has no such
    // bone, it keeps the scale it had.
    if (skeleton::Bone* bone = callingSkeleton->findBone(kPulseBone)) missedCallLabel->setScale(bone->worldScaleX);
}

}  // namespace Game
