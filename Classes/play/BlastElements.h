#pragma once
// The things that fly up in the popping game: balloons, which ride their own
// skeleton animation, and bubbles, which rise by a few points every frame and
// may carry an animal picture. A touch pops one with a burst and a sound.
#include <string>

#include "engine/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace Game {

enum BlastElementType : int { Balloons = 0, Bubbles = 1 };

class BaseElement : public engine::Node {
public:
    ~BaseElement() override;
    // Moves a rising element up by its speed; also removes it once it has left the window.
    void update(float dt) override;
    // Loads the skeleton chosen by the kind and starts the flight; false when it cannot be loaded.
    bool init() override;
    // Pops the element: burst animation, sound, removal when the burst is over.
    virtual void onTouch();

    // Whether a touch (window point) lies on the element's skeleton; never for a popped one.
    bool getTouched(engine::Touch* touch) const;
    bool isTouched(const engine::Point& windowPoint) const;

    const std::string& getSkeletonName() const { return skeletonName; }
    skeleton::SkeletonNode* getSkeleton() const { return skeleton; }
    bool isPopped() const { return popped; }
    bool hasAnimatedFlight() const { return animatedFlight; }
    float getRiseSpeed() const { return riseSpeed; }

protected:
    BaseElement() = default;
    // Where the burst is shown: the pop slot's bone, raised by the offset.
    void startBurst(float heightOffset);
    void playPopSound();
    // Removes the element 0.1 s from now.
    void removeSoon();

    std::string skeletonName;
    std::string popSlotName;
    skeleton::SkeletonNode* skeleton = nullptr;
    float popHeightOffset = 0.f;
    float riseSpeed = 0.f;
    bool popped = false;
    std::string soundPrefix;
    bool animatedFlight = true;
    std::string popSound;
};

class Balloon : public BaseElement {
public:
    static Balloon* create();
    bool init() override;
};

class Bubble : public BaseElement {
public:
    static Bubble* create();
    // Keeps the animal picture on the bubble's "animal" bone, then rises.
    void update(float dt) override;
    bool init() override;
    void onTouch() override;

    bool getHasAnimal() const { return hasAnimal; }
    engine::Sprite* getAnimalPicture() const { return animalPicture; }
    const std::string& getPopSound() const { return popSound; }

private:
    void placeAnimalPicture();

    bool hasAnimal = false;
    engine::Sprite* animalPicture = nullptr;
};

class BlastElementsFactory {
public:
    // A new autoreleased element of the kind, or null when it cannot be made.
    static BaseElement* create(BlastElementType type);
};

// A random fraction in [0, 1): lrand48() x 2^-31 in single precision.
float randomFraction();

}  // namespace Game
