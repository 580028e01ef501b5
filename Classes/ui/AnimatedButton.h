#pragma once
// A button drawn by a skeleton, with a localized caption riding one bone of
// that skeleton. It handles its touches itself.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class LocLabel;

enum class AnimatedButtonType { NewGame };

class AnimatedButton : public engine::Node {
public:
    static constexpr int64_t kLongPressMs = 3000;

    static AnimatedButton* create(AnimatedButtonType type);
    ~AnimatedButton() override;
    using engine::Node::init;
    virtual bool init(AnimatedButtonType type);
    // Turns (and for some types moves) the caption with the followed slot's bone.
    void update(float dt) override;

    skeleton::SkeletonNode* getSkeleton() const { return skeletonNode; }
    engine::Node* getCaptionHolder() const { return captionHolder; }
    LocLabel* getCaption() const { return caption; }
    bool needsLongPress() const { return needLongPress; }

    // Set by the owner. Without tapCallback a release does nothing at all.
    std::function<void()> tapCallback;
    // Called instead of tapCallback when a long-press button is let go too early.
    std::function<void()> shortPressCallback;

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool isInside(engine::Touch* touch) const;

    skeleton::SkeletonNode* skeletonNode = nullptr;
    engine::Node* captionHolder = nullptr;
    LocLabel* caption = nullptr;
    AnimatedButtonType type = AnimatedButtonType::NewGame;
    engine::Point skeletonPosition;
    engine::Point captionOffset;
    float captionRotation = 0.f;
    bool followBoneHeight = false;
    bool followBoneRotation = false;
    std::string followedSlotName;
    int64_t pressStart = 0;
    float captionHolderHeight = 150.f;
    bool needLongPress = false;
};

}  // namespace Game
