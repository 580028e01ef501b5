#pragma once
// The ringing screen: an incoming call, a missed-call notice, or an outgoing
// call to a contact or a dialled number that connects by itself. Answering or
// connecting replaces it by the call screen of the same character.
#include <string>
#include <vector>

#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"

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
class LocLabel;

enum RingerType : int { IncomingCall = 0, MissedCall = 1, CallingContact = 2, CallingNumber = 3 };

// Each a slot of the calling skeleton.
enum RingerTouchType : int { RingerTouchNone = 0, RingerTouchAlertClose = 1, RingerTouchCall = 2, RingerTouchReject = 3 };

class RingerScene : public BaseLayer {
public:
    // characterIndex -1 picks a random character.
    static engine::Scene* createScene(RingerType type, int characterIndex, const std::string& number);
    static RingerScene* create(RingerType type, int characterIndex, const std::string& number);

    using BaseLayer::init;
    virtual bool init(RingerType type, int characterIndex, const std::string& number);

    RingerTouchType getTouchResult(engine::Touch* touch) const;
    void onButtonTap(RingerTouchType button);
    // Replaces this screen by the call screen of the character.
    void continueCall();

    RingerScene();
    void backAction() override { close(); }
    void update(float dt) override;

    // The calling skeleton's skin of each character, in roster order.
    static const std::vector<std::string>& characterSkins();

    RingerType getType() const { return type; }
    int getCharacterIndex() const { return characterIndex; }
    const std::string& getNumber() const { return number; }
    skeleton::SkeletonNode* getCallingSkeleton() const { return callingSkeleton; }
    LocLabel* getMissedCallLabel() const { return missedCallLabel; }
    engine::Label* getNumberLabel() const { return numberLabel; }
    IconButton* getBackButton() const { return backButton; }
    unsigned getRingSound() const { return ringSound.id(); }

private:
    void setCharacterSkin();
    void buildMissedCall();
    void buildNumber();

    RingerType type = CallingNumber;
    int characterIndex = 0;
    std::string number;
    LocLabel* missedCallLabel = nullptr;
    skeleton::SkeletonNode* callingSkeleton = nullptr;
    LoopingSound ringSound{this};

    engine::Label* numberLabel = nullptr;
    IconButton* backButton = nullptr;
};

}  // namespace Game
