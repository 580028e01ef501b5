#pragma once
// The chat: the child sends picture messages from a sliding keypad of four
// pages, a character answers each one, and after 30 s of silence the phone
// sends a message for the child.
#include <string>

#include "engine/Ref.h"
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
#include "ui/HeldTouch.h"

namespace engine {
class Action;
class Event;
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

class SwipeRecogniser;

// What a touch is on: kind 0 nothing, 1 previous keypad page, 2 next keypad page, 3 a message key
// (index and page set), 4 the chat area.
struct MessageTouchResult {
    int kind = 0;
    int index = 0;
    int page = 0;
    bool operator==(const MessageTouchResult& o) const {
        return kind == o.kind && index == o.index && page == o.page;
    }
};

class MessageScene : public BaseLayer {
public:
    static constexpr int kPages = 4;

    static MessageScene* create();
    static engine::Scene* createScene();

    bool init() override;
    ~MessageScene() override;

    // One message; -1 for page or index picks at random. The child's messages are dropped while
    // a message is animating.
    void showMessage(int page, int index, bool fromUser);
    // False while a slide is running.
    bool changeKeypad(bool previous);
    MessageTouchResult getTouchResult(engine::Touch* touch) const;
    void onButtonTap(const MessageTouchResult& result);
    void updateAdditionalSound(int page, int index);
    void updateContent();
    void cleanChatSlots();

    MessageScene();
    void backAction() override { close(); }
    void update(float dt) override;

    // Messages on a page: 8 stickers on pages 0 and 3, 6 text pictures on pages 1 and 2.
    static int messagesOnPage(int page);
    // The keypad slot of a message ("key" + (8 page + index + 1)).
    static std::string keySlot(int page, int index);

    // What the tests look at.
    skeleton::SkeletonNode* getChatSkeleton() const { return chat; }
    skeleton::SkeletonNode* getKeypadSkeleton() const { return keypad; }
    skeleton::SkeletonNode* getAvatar() const { return avatar.get(); }
    engine::Node* getAnswerContent() const { return answerContent.get(); }
    engine::Node* getFirstAnswerContent() const { return firstAnswerContent.get(); }
    engine::Node* getUserContent() const { return userContent.get(); }
    engine::Node* getFirstUserContent() const { return firstUserContent.get(); }
    int getKeypadPage() const { return keypadPage; }
    bool isKeypadSliding() const { return keypadSliding; }
    bool isAnimating() const { return animating; }
    bool isAwaitingFirstAnswer() const { return awaitingFirstAnswer; }
    bool isUserMessageLifted() const { return userMessageLifted; }
    bool isAvatarInFirstPlace() const { return avatarInFirstPlace; }

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    engine::Node* createContent(int page, int index) const;
    void onUserMessageArrived();
    void onAnswerArrived(int page, int index);
    void replaceAvatar();
    void restartAutoMessage();
    void onShown() override;
    void onUncovered() override;

    skeleton::SkeletonNode* chat = nullptr;
    skeleton::SkeletonNode* keypad = nullptr;
    engine::RefPtr<skeleton::SkeletonNode> avatar;
    bool awaitingFirstAnswer = true;
    engine::RefPtr<engine::Node> answerContent;
    engine::RefPtr<engine::Node> firstAnswerContent;
    bool userMessageLifted = false;
    bool firstUserMessagePending = true;
    bool avatarInFirstPlace = true;
    engine::RefPtr<engine::Node> userContent;
    engine::RefPtr<engine::Node> firstUserContent;
    engine::RefPtr<SwipeRecogniser> swipe;
    int keypadPage = 0;
    bool keypadSliding = false;
    bool animating = false;
    HeldTouch heldTouch;
    MessageTouchResult pressedResult;
    LoopingSound screenSound{this};
    // The latest message's sound; a looping one comes back with the chat after a cover.
    LoopingSound messageSound{this};
    engine::RefPtr<engine::Action> pendingAutoMessage;
};

}  // namespace Game
