/*
 * Plays a low-battery screen that closes itself once enough charging time has built up. Touches
 * set two inputs: whether the button is held, and a credit in seconds that a press adds to.
 * updateState turns these into the low or the charging look and sound, while update counts
 * progress as long as either input is on and closes the screen at kChargeNeeded. A change that may
 * switch charging on or off must be followed by updateState, or picture and sound fall out of step
 * with the counting.
 */
#include "phone/ChargerScene.h"

#include <algorithm>
#include <string>

#include "Controls.h"
#include "engine/Actions.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"

namespace Game {

namespace {

constexpr int kBatteryZ = 0;

const char* const kButtonBone = "charge_button";
const char* const kLowAnimation = "default";
const char* const kChargingAnimation = "charging";
const char* const kIndicatorEntry = "entry";
const char* const kIndicatorLoop = "default";

const char* const kAlertSound = "low_battery/low_battery_sound";
const char* const kLowLoop = "low_battery/low_battery_default";
const char* const kChargingLoop = "low_battery/battery_charging";
const char* const kChargedSound = "low_battery/battery_charged";

}  // namespace

ChargerScene::ChargerScene() : BaseLayer(SlideFrom::Bottom, CloseSounds::Loops) {}

ChargerScene* ChargerScene::create() { return createScreen<ChargerScene>(); }

engine::Scene* ChargerScene::createScene() { return createScreenScene<ChargerScene>(); }

bool ChargerScene::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    const float g = ViewSettings::getGuiScale();
    placeScreenLayer(this);

    addScreenBackground(this, "boy_home");

    addScreenHeader(this);

    runAction(engine::Sequence::create(engine::DelayTime::create(kIndicatorDelay),
                                       engine::CallFunc::create([this] { showIndicator(); })));

    battery = createNamedSkeleton("low_battery_screen", g);
    battery->setSkin("boy");
    battery->setAnimation(0, kLowAnimation, true);
    addChild(battery, kBatteryZ);

    addHomeButton(this, [this] { close(); });

    setTouchEnabled(true);

    std::shared_ptr<SoundManager> sound = SoundManager::shared();
    sound->playEffectByName(kAlertSound, false);
    screenSound.play(kLowLoop);

    scheduleUpdate();
    return true;
}

void ChargerScene::showIndicator() {
    indicator = createNamedSkeleton("battery_indicator", ViewSettings::getGuiScale());
    addChild(indicator, kBatteryZ);
    indicator->setAnimation(0, kIndicatorEntry, false);
    indicator->addAnimation(0, kIndicatorLoop, true, 0.f);
}

bool ChargerScene::onButton(engine::Touch* touch) const {
    return getBoneContainsPoint(battery, kButtonBone, touch->getLocation());
}

// The finger that pressed the button is the one followed; others change nothing meanwhile.
bool ChargerScene::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!heldTouch.isFree()) return false;
    pressing = onButton(touch);
    if (pressing) {
        // Credit lets the charging run on after the finger lifts. Quick presses add up, since what
        // is left from the last one is kept.
        chargeCredit += kCreditPerPress;
        heldTouch.take(touch);
    }
    updateState();
    return pressing;
}

void ChargerScene::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Sliding off ends the press but the touch stays held, so sliding back does not resume it and
    // no other finger can press until this one lifts.
    if (heldTouch.holds(touch) && pressing && !onButton(touch)) {
        pressing = false;
        updateState();
    }
}

void ChargerScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!heldTouch.release(touch)) return;
    // Already false if the finger slid off the button first, and then no effect plays.
    if (pressing) {
        playPressEffectByBone(this, battery, kButtonBone, 1.f);
    }
    pressing = false;
    updateState();
}

// A cancelled touch lets go of the button without the press sparkle.
void ChargerScene::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    if (!heldTouch.release(touch)) return;
    pressing = false;
    updateState();
}

void ChargerScene::updateState() {
    const bool active = pressing || chargeCredit > 0.f;
    // Acts only on a change of state, so a second press during charging neither restarts the
    // animation nor resets the progress.
    if (active && !charging) {
        // A lapse loses what was gained: the next charge counts from zero again.
        chargeProgress = 0.f;
        battery->setAnimation(0, kChargingAnimation, false);
        chargingSound.play(kChargingLoop);
        charging = true;
    } else if (!active && charging) {
        battery->setAnimation(0, kLowAnimation, true);
        // Changing the animation does not by itself put back the slots that the charging animation
        // altered.
        battery->setSlotsToSetupPose();
        stopSound();
        charging = false;
    }
}

// Stops the charging loop alone; the low-battery loop runs in screenSound and is not touched here.
void ChargerScene::stopSound() { chargingSound.stop(); }

void ChargerScene::update(float dt) {
    if (!isActive() || !(pressing || chargeCredit > 0.f)) {
        return;
    }
    chargeProgress += dt;
    if (chargeProgress >= kChargeNeeded) {
        // Refused while another change waits for this frame: the full charge tries again next frame.
        close();
        // Returns before the credit is drained below, so waiting for the close uses none of it up.
        if (!isLeaving()) return;
        unscheduleUpdate();
        SoundManager::shared()->playEffectByName(kChargedSound, false);
        return;
    }
    // Credit drains even while the button is held. With 0.01 left and a frame of 0.016 it stops at
    // 0, not at -0.006.
    chargeCredit = std::max(chargeCredit - dt, 0.f);
    if (chargeCredit <= 0.f && !pressing) {
        updateState();
    }
}

// Covered by another screen (an incoming call), the charger goes back to the low state; the
// low-battery loop comes back with the screen.
void ChargerScene::onCovered() {
    pressing = false;
    chargeCredit = 0.f;
    // With both inputs cleared, this takes the stopping branch if charging was on and does nothing
    // otherwise.
    updateState();
}

}  // namespace Game
