#pragma once
// A call in progress: the character greets the child, then keeps talking
// until the child hangs up, goes back, or 30 seconds have passed.
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"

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
    CallerScene();
    void backAction() override { close(); }

    int getCharacterIndex() const { return characterIndex; }
    skeleton::SkeletonNode* getFrameSkeleton() const { return frameSkeleton; }
    skeleton::SkeletonNode* getCharacterSkeleton() const { return characterSkeleton; }
    IconButton* getBackButton() const { return backButton; }

private:
    void endByItself();

    int characterIndex = 0;
    skeleton::SkeletonNode* frameSkeleton = nullptr;
    skeleton::SkeletonNode* characterSkeleton = nullptr;

    IconButton* backButton = nullptr;
    // Once the greeting has ended.
    LoopingSound talk{this};
};

}  // namespace Game
