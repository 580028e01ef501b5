#pragma once
// The address book: the ten characters on a tall skeleton inside a vertical
// scroll view; tapping one (without scrolling) calls it.
#include "shell/BaseLayer.h"
#include "ui/HeldTouch.h"

namespace engine {
class ScrollView;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class IconButton;
class VerticalScrollBar;

class ContactsListScene : public BaseLayer {
public:
    static constexpr unsigned kNoSound = 0xFFFFFF;
    // A tap that moved the list this far, or the finger this far, was a scroll.
    static constexpr float kMaxScroll = 40.f;
    static constexpr float kMaxFingerTravel = 30.f;

    // Null when the initialisation fails.
    static ContactsListScene* create();
    bool init() override;

    // The contact under the touch, or -1.
    int getTouchedPersIndex(engine::Touch* touch) const;
    void selectCharacter(int index);
    void backAction() override;

    void onEnter() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // The contact skeleton's bone of each character, in roster order.
    static const char* contactBone(int index);

    skeleton::SkeletonNode* getContactSkeleton() const { return contactSkeleton; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    VerticalScrollBar* getScrollBar() const { return scrollBar; }
    IconButton* getBackButton() const { return backButton; }
    unsigned getListSound() const { return listSound; }
    bool isBusy() const { return busy; }

private:
    void leave();
    void playOpeningSounds();
    void stopListSound();

    skeleton::SkeletonNode* contactSkeleton = nullptr;
    engine::ScrollView* scrollView = nullptr;
    float scrollStartY = 0.f;
    int touchedContact = -1;
    HeldTouch heldTouch;
    bool firstEntry = true;
    unsigned listSound = kNoSound;
    bool busy = false;

    VerticalScrollBar* scrollBar = nullptr;
    IconButton* backButton = nullptr;
};

}  // namespace Game
