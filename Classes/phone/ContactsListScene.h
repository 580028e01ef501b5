#pragma once
// The address book: the ten characters on a tall skeleton inside a vertical
// scroll view; tapping one (without scrolling) calls it.
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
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
    // A tap that moved the list this far, or the finger this far, was a scroll.
    static constexpr float kMaxScroll = 40.f;
    static constexpr float kMaxFingerTravel = 30.f;

    // Null when the initialisation fails.
    static ContactsListScene* create();
    ContactsListScene();
    void backAction() override { close(); }
    bool init() override;

    // The contact under the touch, or -1.
    int getTouchedPersIndex(engine::Touch* touch) const;
    void selectCharacter(int index);

    // The contact skeleton's bone of each character, in roster order.
    static const char* contactBone(int index);

    skeleton::SkeletonNode* getContactSkeleton() const { return contactSkeleton; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    VerticalScrollBar* getScrollBar() const { return scrollBar; }
    IconButton* getBackButton() const { return backButton; }
    unsigned getListSound() const { return listSound.id(); }

private:
    // Started on entering rather than when built: a list that is built and never shown (the home
    // screen makes one ahead) stays silent.
    void onShown() override;

    skeleton::SkeletonNode* contactSkeleton = nullptr;
    engine::ScrollView* scrollView = nullptr;
    float scrollStartY = 0.f;
    int touchedContact = -1;
    HeldTouch heldTouch;
    LoopingSound listSound{this};

    VerticalScrollBar* scrollBar = nullptr;
    IconButton* backButton = nullptr;
};

}  // namespace Game
