#pragma once
// The phone asleep when the play time is up: the boy sleeping under a night
// sky and a soft lullaby once, then silence. Taps and the back key do nothing;
// only a 3-second press (a grown-up's) wakes it for another period.
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
#include "ui/HeldTouch.h"
#include "ui/IconButton.h"

namespace engine {
class Event;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

namespace Game {

class SleepScene : public BaseLayer {
public:
    // The grown-ups' press, as long as the long-press buttons'.
    static constexpr int64_t kWakePressMs = IconButton::kLongPressMs;

    static SleepScene* create();
    static engine::Scene* createScene();

    SleepScene();
    bool init() override;
    // The back key leaves the phone asleep.
    void backAction() override {}

    engine::Sprite* getSleeper() const { return sleeper; }
    unsigned getLullabyId() const { return lullaby.id(); }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onShown() override;
    void wake();

    engine::Sprite* sleeper = nullptr;
    HeldTouch heldTouch;
    int64_t pressStart = 0;
    LoopingSound lullaby{this};
};

}  // namespace Game
