#pragma once
// A call in progress: the character greets the child, then keeps talking
// until the child hangs up, goes back, or 30 seconds have passed.
#include "shell/BaseLayer.h"
#include "ui/HeldTouch.h"

namespace engine {
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class IconButton;

enum CallerTouchType : int { CallerTouchNone = 0, CallerTouchHangUp = 1 };

class CallerScene : public BaseLayer {
public:
    static constexpr float kCallSeconds = 30.f;

    static engine::Scene* createScene(int characterIndex);
    static CallerScene* create(int characterIndex);

    using BaseLayer::init;
    virtual bool init(int characterIndex);

    void createCharacter(int characterIndex);
    CallerTouchType getTouchResult(engine::Touch* touch) const;
    void onButtonTap(CallerTouchType area);
    void close();
    void backAction() override;
    void onEnter() override;
    void onExitTransitionDidStart() override;

    int getCharacterIndex() const { return characterIndex; }
    skeleton::SkeletonNode* getFrameSkeleton() const { return frameSkeleton; }
    skeleton::SkeletonNode* getCharacterSkeleton() const { return characterSkeleton; }
    IconButton* getBackButton() const { return backButton; }

private:
    int characterIndex = 0;
    skeleton::SkeletonNode* frameSkeleton = nullptr;
    skeleton::SkeletonNode* characterSkeleton = nullptr;
    CallerTouchType pressedArea = CallerTouchNone;
    HeldTouch heldTouch;

    IconButton* backButton = nullptr;
    // Set by the first close(): the timer, the hang-up area and the back key may all end the call
    // in one frame, and each further pop would take a screen below with it.
    bool closing = false;
    // The talking loop, once it has started; covered by another screen (the charger) it stops,
    // and it starts again when the call comes back.
    unsigned talkSound = 0xFFFFFF;
    bool covered = false;
};

}  // namespace Game
