/*
 * Shows a breathing sleeper with a rising snore picture, plays a lullaby once when the screen is
 * shown, and claims every touch that reaches it. onTouchBegan notes when the held finger went
 * down, and onTouchEnded compares that with the clock and calls wake if the hold was long enough.
 * wake starts a new play period and then closes the screen.
 */
#include "phone/SleepScene.h"

#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "services/LocLabel.h"
#include "services/PlayClock.h"
#include "services/TextureManager.h"
#include "shell/ViewSettings.h"

namespace Game {

namespace {

const char* const kNightSkin = "boy_night";
const char* const kSleeperImage = "textures/sleep/boy_asleep.png";
const char* const kSnoreImage = "textures/sleep/zzz.png";
const char* const kLullaby = "sleep/lullaby";
// The text names the length of the hold, but the real limit is kWakePressMs, taken from
// IconButton; a change there must be matched here.
const char* const kHint = "Press and hold for 3 seconds to wake up";
constexpr int kSleeperZ = 2;

// Design points: the boy in the middle of the canvas, the hint low on it.
constexpr float kSleeperY = 760.f;
constexpr float kHintY = 330.f;
constexpr float kHintWidth = 640.f;
// Slow breathing, and the "z" that rises from the boy every few seconds.
constexpr float kBreathSeconds = 2.2f;
constexpr float kBreathScale = 1.035f;
constexpr float kSnoreSeconds = 3.f;
constexpr float kSnoreRise = 160.f;
constexpr uint8_t kHintOpacity = 110;

}  // namespace

SleepScene::SleepScene() : BaseLayer(SlideFrom::Bottom, CloseSounds::Loops) {}

SleepScene* SleepScene::create() { return createScreen<SleepScene>(); }

engine::Scene* SleepScene::createScene() { return createScreenScene<SleepScene>(); }

bool SleepScene::init() {
    if (!BaseLayer::init()) return false;
    const float g = ViewSettings::getGuiScale();
    const float middle = ViewSettings::getScreenSize().width * 0.5f;
    placeScreenLayer(this);
    addScreenBackground(this, kNightSkin);

    sleeper = engine::Sprite::create(kSleeperImage);
    sleeper->setScale(g);
    sleeper->setPosition(middle, kSleeperY * g);
    addChild(sleeper, kSleeperZ);
    // Both targets are absolute scales, so the breathing can't drift. One full breath is 2.2
    // seconds up to 1.035 times the size and 2.2 seconds back.
    sleeper->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(kBreathSeconds, g * kBreathScale)),
        engine::EaseExponentialInOut::create(engine::ScaleTo::create(kBreathSeconds, g)))));

    engine::Sprite* snore = engine::Sprite::create(kSnoreImage);
    const engine::Vec2 snoreFrom(middle + 150.f * g, (kSleeperY + 120.f) * g);
    snore->setScale(g);
    snore->setPosition(snoreFrom);
    snore->setOpacity(0);
    addChild(snore, kSleeperZ + 1);
    // Each round starts by putting the picture back, because MoveBy is relative and would
    // otherwise climb further every time. A round takes 4 seconds: a 3-second rise, with 0.9
    // seconds of fading in and 2.1 of fading out, then a 1-second pause.
    snore->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::CallFunc::create([snore, snoreFrom] { snore->setPosition(snoreFrom); }),
        engine::Spawn::create(engine::MoveBy::create(kSnoreSeconds, engine::Vec2(40.f * g, kSnoreRise * g)),
                              engine::Sequence::create(engine::FadeTo::create(kSnoreSeconds * 0.3f, 220),
                                                       engine::FadeTo::create(kSnoreSeconds * 0.7f, 0))),
        engine::DelayTime::create(1.f))));

    // For the grown-up: faint, so the screen stays calm.
    LocLabel* hint = LocLabel::createWithSystemFont(kHint, TextureManager::shared()->getSystemFontName(MainFont), 30.f);
    // The width stays in design units because setScale below enlarges the whole label.
    hint->setDimensions(kHintWidth, 0.f);
    hint->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    hint->setScale(g);
    hint->setPosition(middle, kHintY * g);
    hint->setOpacity(kHintOpacity);
    addChild(hint, kSleeperZ);

    setTouchEnabled(true);
    setSwallowsTouches(true);
    return true;
}

// Started here and not in init, so that merely building the screen makes no sound.
void SleepScene::onShown() { lullaby.playOnce(kLullaby); }

// Every touch is taken, so nothing beneath hears it; only a long enough one wakes the phone.
bool SleepScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A finger that heldTouch refuses is still claimed, but it leaves pressStart alone and so
    // can't restart the count of the finger already held.
    if (!heldTouch.take(touch)) return true;
    pressStart = engine::Clock::nowMillis();
    return true;
}

void SleepScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!heldTouch.release(touch)) return;
    // The time is checked when the finger lifts, so holding on doesn't wake the phone by itself. A
    // hold of exactly kWakePressMs counts.
    if (engine::Clock::nowMillis() - pressStart >= kWakePressMs) wake();
}

// A cancelled touch frees the slot for the next finger but never wakes the phone, however long it
// lasted.
void SleepScene::onTouchCancelled(engine::Touch* touch, engine::Event*) { heldTouch.release(touch); }

void SleepScene::wake() {
    // Without this check, a press ending while the screen is not active would still start a new
    // period.
    if (!isActive()) return;
    PlayClock::shared()->startNewPeriod();
    close();
}

}  // namespace Game
