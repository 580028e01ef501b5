#pragma once
// One big animal that reacts to the child: a tap on it (or on the play button)
// plays the next of its reactions, a swipe across it the reaction of that
// direction. Between reactions it idles with a looping animation and sound.
#include <string>
#include <vector>

#include "data/GameTables.h"
#include "engine/Types.h"
#include "shell/BaseLayer.h"
#include "shell/LoopingSound.h"
#include "ui/HeldTouch.h"
#include "ui/SwipeRecogniser.h"

namespace engine {
class Button;
class Scene;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

struct TapData {
    std::string name;  // the reaction's animation, and the base of its sound
};

class AnimalFunScene : public BaseLayer {
public:
    // In design units; multiplied by the GUI scale.
    static constexpr float kSwipeDistance = 80.f;
    static constexpr float kSwipeSlope = 3.f;

    static AnimalFunScene* create(AnimalType animal);
    static engine::Scene* createScene(AnimalType animal);
    AnimalFunScene();
    void backAction() override { close(); }
    ~AnimalFunScene() override;

    using BaseLayer::init;
    bool init(AnimalType animal);

    void initTaps();
    // Whether a window point lies on the animal.
    bool checkTapBounds(const engine::Point& point) const;
    SwipeResult checkSwipe(const engine::Point& start, const engine::Point& end) const;
    void showSwipeAnimation(SwipeResult result);
    void showAnimalAnimation(const std::string& name);
    void showCurrentAnim();
    // A reaction's sound, once; the idle loop stops for it.
    unsigned playSound(const std::string& name);

    // The swipe rule at GUI scale g.
    static SwipeResult classifySwipe(const engine::Point& start, const engine::Point& end, float g);
    // The reactions of an animal in their unshuffled order.
    static std::vector<std::string> reactionsOf(AnimalType animal);

    AnimalType getAnimal() const { return animal; }
    const std::vector<TapData>& getTaps() const { return taps; }
    int getNextReaction() const { return nextReaction; }
    // A reaction is playing: the animal answers no touch.
    bool isBusy() const { return busy; }
    skeleton::SkeletonNode* getAnimalSkeleton() const { return animalSkeleton; }
    engine::Button* getPlayButton() const { return playButton; }

private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    void touchCancelled(engine::Touch* touch);
    void startReaction();
    // Back to idle when a reaction's entry completes.
    void reactionEnded(bool setDefault);
    void shuffleTaps();
    void playIdleSound();

    std::vector<TapData> taps;
    AnimalType animal = Elephant;
    skeleton::SkeletonNode* animalSkeleton = nullptr;
    HeldTouch heldTouch;
    bool busy = false;
    engine::Button* playButton = nullptr;
    int nextReaction = 0;
    LoopingSound idleSound{this};
    std::string skeletonName;
};

}  // namespace Game
