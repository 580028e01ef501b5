/*
 * Runs the number pad: a touch is matched against the key bones and then edits the number, calls
 * it or changes the theme. The listener in init remembers the key under the finger at the press
 * and acts at the release only if the same key is still there; a touch that began off the keys may
 * count as a swipe. The key table links bone, touch type and character, so hit test, press effect
 * and typing share one row. A theme change builds a whole new scene instead of restyling this one.
 */
#include "phone/DialerScene.h"

#include "Controls.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Touch.h"
#include "phone/RingerScene.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/ScreenFlow.h"

namespace Game {

namespace {

const char* const kKeypadJson = "animations/dialer_screen.json";
const char* const kKeypadAtlas = "animations/dialer_screen.atlas";
const char* const kBgSkinPrefix = "boy_keypad";
const char* const kKeypadSkinPrefix = "keypad";
const char* const kLoadingSoundPrefix = "dialer/dialer_screen_loading_";
const char* const kScreenSound = "dialer/dialer_screen_default";
const char* const kTapSoundPrefix = "dialer/number_tapping_";
const char* const kDeleteSound = "dialer/number_deleting";
const char* const kDialSound = "dialer/dial_button_tap";
constexpr float kLoopDelay = 0.3f;
constexpr float kNumberFontSize = 90.f;
constexpr float kNumberY = 1100.f;

// Theme index -> style number; the style picks skins and animations.
const int kThemeOrder[DialerScene::kThemes] = {0, 4, 2, 3, 1};

// The intro plays once and the loop is queued behind it. Rows are picked by style number, not by
// theme index.
struct DialerStyle {
    const char* intro;
    const char* loop;
};
const DialerStyle kStyles[DialerScene::kThemes] = {
    {"in_animal", "default_animal"}, {"in_balloon", "default_balloon"}, {"in_squre", "default_square"},
    {"in_heart", "default_heart"},   {"in_button", "default_button"},
};

// One row serves both getTouchResult, which goes from bone to type, and onButtonTap, which goes
// from type back to bone and character.
struct DialerKey {
    const char* bone;
    DialerTouchType type;
    char character;  // appended to the number; 0 for the action keys
};
// Hit-tested in this order; the first hit counts.
const DialerKey kKeys[] = {
    {"key1", DialerTouchType(1), '1'},
    {"key2", DialerTouchType(2), '2'},
    {"key3", DialerTouchType(3), '3'},
    {"key4", DialerTouchType(4), '4'},
    {"key5", DialerTouchType(5), '5'},
    {"key6", DialerTouchType(6), '6'},
    {"key7", DialerTouchType(7), '7'},
    {"key8", DialerTouchType(8), '8'},
    {"key9", DialerTouchType(9), '9'},
    {"key0", DialerTouchZero, '0'},
    {"key_hash", DialerTouchHash, '#'},
    {"star_key", DialerTouchStar, '*'},
    {"change_theme", DialerTouchChangeTheme, 0},
    {"key_calling", DialerTouchCall, 0},
    {"key_delete", DialerTouchDelete, 0},
};

// Null for a type with no row, which includes DialerTouchNone; onButtonTap relies on that to
// ignore it.
const DialerKey* keyOf(DialerTouchType type) {
    for (const DialerKey& key : kKeys)
        if (key.type == type) return &key;
    return nullptr;
}

}  // namespace

engine::Scene* DialerScene::createScene(int theme, const std::string& dialled) {
    return createScreenScene<DialerScene>(theme, dialled);
}

DialerScene* DialerScene::create(int theme, const std::string& dialled) {
    return createScreen<DialerScene>(theme, dialled);
}

DialerScene::DialerScene() : BaseLayer(SlideFrom::Right) {}
DialerScene::~DialerScene() = default;

// Does no range check, so the caller must pass 0 to kThemes - 1; init corrects its theme before
// calling this.
int DialerScene::styleOf(int theme) {
    return kThemeOrder[theme];
}

bool DialerScene::init(int theme, const std::string& dialled) {
    if (!BaseLayer::init()) return false;
    const engine::Size window = ViewSettings::getScreenSize();
    const float g = ViewSettings::getGuiScale();
    if (theme < 0 || theme >= kThemes) {
        engine::log("DialerScene: no theme %d, showing the first", theme);
        theme = 0;
    }
    themeIndex = theme;
    number = dialled;
    const int style = styleOf(themeIndex);
    // Skin names count from one. Theme 1 has style 4, so it gets boy_keypad5 and keypad5 with the
    // in_button intro.
    const std::string skinNumber = std::to_string(style + 1);
    placeScreenLayer(this);

    backgroundSkeleton = addScreenBackground(this, kBgSkinPrefix + skinNumber);
    addScreenHeader(this);

    keypadSkeleton = createScrambledSkeleton(kKeypadJson, kKeypadAtlas, g);
    addChild(keypadSkeleton, 0);
    keypadSkeleton->setSkin(kKeypadSkinPrefix + skinNumber);
    keypadSkeleton->setAnimation(0, kStyles[style].intro, false);
    keypadSkeleton->addAnimation(0, kStyles[style].loop, true, 0.f);

    numberLabel = engine::Label::createWithSystemFont(number, TextureManager::shared()->getSystemFontName(MainFont),
                                                      kNumberFontSize);
    addChild(numberLabel, 0);
    numberLabel->setScale(g);
    numberLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    numberLabel->setPosition(window.width * 0.5f, g * kNumberY);
    numberLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    numberLabel->setTextColor(engine::Color4B::WHITE);

    // The on-screen button silences every effect; the back key leaves the jingles to end.
    backButton = addHomeButton(this, [this] { close(CloseSounds::AllEffects); });

    swipeRecogniser = SwipeRecogniser::create();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (!heldTouch.take(touch)) return false;
        pressedKey = getTouchResult(touch);
        // Only a touch that starts off the keys may swipe. No start is left from an earlier
        // finger: each one's end or cancel clears it.
        if (pressedKey == DialerTouchNone) swipeRecogniser->onTouchBegan(touch);
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        if (!heldTouch.release(touch)) return;
        // Sliding from one key to another types neither, because the key at the release must match
        // the one at the press.
        const DialerTouchType key = getTouchResult(touch);
        if (key == pressedKey && key != DialerTouchNone) {
            onButtonTap(key);
        } else {
            const SwipeResult swipe = swipeRecogniser->onTouchEnd(touch);
            if (swipe == SwipeLeft) changeTheme(true);
            if (swipe == SwipeRight) changeTheme(false);
            // Off the keys and no swipe: the screen took nothing.
            if (swipe == NoSwipe && pressedKey == DialerTouchNone) answerUntakenTap(touch->getLocation());
        }
        pressedKey = DialerTouchNone;
    };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        if (!heldTouch.release(touch)) return;
        swipeRecogniser->forget(touch);
        pressedKey = DialerTouchNone;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

DialerTouchType DialerScene::getTouchResult(engine::Touch* touch) const {
    const engine::Point location = touch->getLocation();
    for (const DialerKey& key : kKeys) {
        if (getBoneContainsPoint(keypadSkeleton, key.bone, location)) return key.type;
    }
    return DialerTouchNone;
}

void DialerScene::onButtonTap(DialerTouchType type) {
    const DialerKey* key = keyOf(type);
    if (!key) return;
    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    switch (type) {
        case DialerTouchDelete:
            // pop_back on an empty string is undefined, hence the test; the effect and sound still
            // play when there is nothing to delete.
            if (!number.empty()) number.pop_back();
            playPressEffectByBone(this, keypadSkeleton, key->bone, 1.f);
            sound->playEffectByName(kDeleteSound, false);
            trimAndShowNumber();
            break;
        case DialerTouchCall:
            // An empty number never reaches openScreen, and the dial sound waits for openScreen to
            // return true; the press effect plays in either case. The -1 fills the place of the
            // contact index, as a typed number has none.
            if (!number.empty() &&
                openScreen([this] { return RingerScene::createScene(CallingNumber, -1, number); }, SlideFrom::Right)) {
                sound->playEffectByName(kDialSound, false);
            }
            playPressEffectByBone(this, keypadSkeleton, key->bone, 1.f);
            break;
        case DialerTouchChangeTheme:
            changeTheme(true);
            playPressEffectByBone(this, keypadSkeleton, key->bone, 1.f);
            playButtonTap();
            break;
        default:
            // Only the twelve typing keys get here, so the character is never 0. The number may
            // briefly hold eleven characters until trimAndShowNumber cuts it.
            number.push_back(key->character);
            playPressEffectByBone(this, keypadSkeleton, key->bone, 1.f);
            playButtonTap();
            trimAndShowNumber();
            break;
    }
}

// Drops the oldest characters and keeps the last ten: typing 5 after 1234567890 leaves 2345678905.
// The size test comes first because the subtraction is unsigned and would wrap for a shorter
// number.
void DialerScene::trimAndShowNumber() {
    if (number.size() > kMaxDigits) number.erase(0, number.size() - kMaxDigits);
    numberLabel->setString(number);
}

// Alternates two tap sounds; the flag starts true, so the first tap on a new screen plays number
// 1.
void DialerScene::playButtonTap() {
    SoundManager::shared()->playEffectByName(kTapSoundPrefix + std::string(tapToggle ? "1" : "2"), false);
    tapToggle = !tapToggle;
}

// Steps around the ring of five themes. Going back adds kThemes - 1 instead of subtracting 1, so
// the remainder is never negative: from theme 0, (0 + 4) % 5 = 4. Going forward from theme 4, (4 +
// 1) % 5 = 0. The typed number is not carried over.
void DialerScene::changeTheme(bool previous) {
    const int next = (themeIndex + (previous ? kThemes - 1 : 1)) % kThemes;
    replaceScreen(
        [next] {
            // The next keypad's jingle plays alone.
            SoundManager::shared()->stopAllEffects();
            return DialerScene::createScene(next, "");
        },
        previous ? SlideFrom::Right : SlideFrom::Left);
}

// The jingle is numbered by theme index, not by style: theme 1 plays loading sound 2 though its
// skins end in 5.
void DialerScene::onShown() {
    screenSound.playAfter(kLoopDelay, kScreenSound, kLoadingSoundPrefix + std::to_string(themeIndex + 1));
}

}  // namespace Game
