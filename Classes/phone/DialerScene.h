#pragma once
// The number pad: twelve keys, delete, call and change-theme over a
// background, the dialled number above them, five themes cycled by the
// theme key or by swiping.
#include <string>

#include "engine/Ref.h"
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
#include "ui/HeldTouch.h"

namespace engine {
class Label;
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class IconButton;
class SwipeRecogniser;

// 1..9 the digits, 10 zero, 11 star, 12 hash, then the three action keys.
enum DialerTouchType : int {
    DialerTouchNone = 0,
    DialerTouchZero = 10,
    DialerTouchStar = 11,
    DialerTouchHash = 12,
    DialerTouchDelete = 13,
    DialerTouchCall = 14,
    DialerTouchChangeTheme = 15,
};

class DialerScene : public BaseLayer {
public:
    static constexpr int kThemes = 5;
    static constexpr std::size_t kMaxDigits = 10;

    static engine::Scene* createScene(int themeIndex, const std::string& number);
    static DialerScene* create(int themeIndex, const std::string& number);

    DialerScene();
    void backAction() override { close(); }
    ~DialerScene() override;

    using BaseLayer::init;
    virtual bool init(int themeIndex, const std::string& number);

    DialerTouchType getTouchResult(engine::Touch* touch) const;
    void onButtonTap(DialerTouchType key);
    void changeTheme(bool previous);
    void playButtonTap();

    // The skin and animation style of a theme index.
    static int styleOf(int themeIndex);

    int getThemeIndex() const { return themeIndex; }
    const std::string& getNumber() const { return number; }
    engine::Label* getNumberLabel() const { return numberLabel; }
    skeleton::SkeletonNode* getKeypadSkeleton() const { return keypadSkeleton; }
    skeleton::SkeletonNode* getBackgroundSkeleton() const { return backgroundSkeleton; }
    IconButton* getBackButton() const { return backButton; }
    unsigned getScreenSound() const { return screenSound.id(); }

private:
    void trimAndShowNumber();
    void onShown() override;

    skeleton::SkeletonNode* backgroundSkeleton = nullptr;
    skeleton::SkeletonNode* keypadSkeleton = nullptr;
    int themeIndex = 0;
    std::string number;
    engine::Label* numberLabel = nullptr;
    engine::RefPtr<SwipeRecogniser> swipeRecogniser;
    DialerTouchType pressedKey = DialerTouchNone;
    HeldTouch heldTouch;
    bool tapToggle = true;
    LoopingSound screenSound{this};

    IconButton* backButton = nullptr;
};

}  // namespace Game
