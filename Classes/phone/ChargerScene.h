#pragma once
// The low-battery interruption: the child charges the phone by pressing the
// plug. One second of charging fills the battery and closes the screen; every
// press also leaves a little charging credit, so quick taps charge it too.
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
#include "ui/HeldTouch.h"

namespace engine {
class Event;
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class ChargerScene : public BaseLayer {
public:
    static constexpr float kCreditPerPress = 0.467f;
    static constexpr float kChargeNeeded = 1.0f;
    static constexpr float kIndicatorDelay = 0.5f;

    static ChargerScene* create();
    static engine::Scene* createScene();

    ChargerScene();
    void backAction() override { close(); }
    bool init() override;

    // Enters or leaves the charging state after pressing or the credit changed.
    void updateState();
    void stopSound();

    void update(float dt) override;

    // What the tests look at.
    skeleton::SkeletonNode* getBatterySkeleton() const { return battery; }
    skeleton::SkeletonNode* getBatteryIndicator() const { return indicator; }
    bool isPressing() const { return pressing; }
    bool isCharging() const { return charging; }
    float getChargeProgress() const { return chargeProgress; }
    float getChargeCredit() const { return chargeCredit; }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    bool onButton(engine::Touch* touch) const;
    void showIndicator();
    void onCovered() override;

    skeleton::SkeletonNode* battery = nullptr;
    skeleton::SkeletonNode* indicator = nullptr;
    bool pressing = false;
    HeldTouch heldTouch;
    float chargeProgress = 0.f;
    float chargeCredit = 0.f;
    LoopingSound chargingSound{this};
    LoopingSound screenSound{this};
    bool charging = false;
};

}  // namespace Game
