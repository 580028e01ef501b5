/*
 * Creates the balloons and bubbles that cross the screen and can be popped. A subclass's init
 * fills in the skeleton, slot and sound names and the kind of flight, and then calls
 * BaseElement::init, which depends on them. Balloons are carried by their skeleton's own animation
 * and leave when it completes; bubbles are moved by update and leave above the top edge. A pop
 * sets popped, which ends both hit testing and rising, and removal follows shortly after. onTouch
 * doesn't test for a hit itself, so callers ask getTouched or isTouched first.
 */
#include "play/BlastElements.h"

#include <cstdlib>
#include <vector>

#include "Controls.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/SkeletonLoading.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

namespace {

const std::vector<std::string> kBalloonSkeletons = {"balloon_blue", "balloon_green", "balloon_orange",
                                                    "balloon_pink", "balloon_purple", "balloon_yellow",
                                                    "balloon_red"};
const std::vector<std::string> kBubbleSkeletons = {"bubble_animal1", "bubble_animal2", "bubble_animal3"};
// A bubble's animal: its picture "textures/animal_images/<name>.webp", its sound "animal_sound/<name>".
const std::vector<std::string> kBubbleAnimals = {"cat", "cow", "dog", "elephant", "frog",
                                                 "peacock", "kangaroo", "lion", "monkey", "owl",
                                                 "parrot", "rabbit", "rooster", "tiger", "zebra"};

// Design units, multiplied by the GUI scale.
constexpr float kSideMargin = 180.f;
constexpr float kStartBelow = 180.f;
constexpr float kBalloonPopOffset = -120.f;

constexpr float kAnimalChance = 0.7f;  // a bubble has an animal when the fraction is above this
constexpr long kMinRiseSpeed = 5;      // points a frame, 5 to 9
constexpr long kRiseSpeedChoices = 5;
constexpr float kMinTimeScale = 0.5f;
constexpr int kBlastSounds = 3;

constexpr float kRemoveDelay = 0.1f;
constexpr float kAnimalShowSeconds = 0.5f;
constexpr float kAnimalFadeSeconds = 0.2f;

const std::string kFlightAnimation = "default";
const std::string kHitAnimation = "hit";
const std::string kBubbleSlot = "bubble";
const std::string kAnimalSlot = "animal";

// The list must not be empty, since its size is the divisor.
const std::string& pick(const std::vector<std::string>& names) {
    return names[static_cast<std::size_t>(lrand48() % static_cast<long>(names.size()))];
}

}  // namespace

// lrand48 gives 0 to 2147483647, and dividing by 2^31 brings that to the range 0 to 1. The very
// largest values round up to exactly 1 as a float, so don't use the result as an index without a
// check.
float randomFraction() { return static_cast<float>(lrand48()) * (1.f / 2147483648.f); }

BaseElement::~BaseElement() = default;

bool BaseElement::init() {
    if (!Node::init()) return false;
    const float g = ViewSettings::getGuiScale();
    skeleton = createNamedSkeleton(skeletonName, g);
    if (!skeleton || !skeleton->isLoaded()) {
        engine::log("BaseElement: no skeleton %s", skeletonName.c_str());
        // Cleared so that isTouched, which tests for null, can't use a skeleton that failed to
        // load.
        skeleton = nullptr;
        return false;
    }
    addChild(skeleton);
    // The speed of the animation varies from 0.5 to 1.5 times normal, so elements of one kind
    // don't move in step.
    skeleton->setTimeScale(randomFraction() + kMinTimeScale);

    const float width = ViewSettings::getScreenSize().width;
    const long span = static_cast<long>(width - 2.f * kSideMargin * g);
    // In a window 1000 wide at g = 1, the span is 640 and x falls between 180 and 819. A window
    // too narrow for both margins gives no span, and the check then avoids a division by zero and
    // uses the left margin.
    const long offset = span > 0 ? lrand48() % span : 0;
    skeleton->setPosition(static_cast<float>(offset) + kSideMargin * g, -kStartBelow * g);

    // A flight that carries the element plays once, because its completion is the signal to remove
    // it; a rising element loops its animation until it is popped or gone.
    skeleton::TrackEntry* flight = skeleton->setAnimation(0, kFlightAnimation, !animatedFlight);
    if (animatedFlight) {
        if (flight) {
            skeleton->setTrackCompleteListener(flight, [this](int, int) { removeSoon(); });
        } else {
            removeSoon();  // nothing would ever carry it away
        }
    } else {
        riseSpeed = static_cast<float>(lrand48() % kRiseSpeedChoices + kMinRiseSpeed);
        // Only rising elements ask for updates; the others have nothing to move from frame to
        // frame.
        scheduleUpdate();
    }
    return true;
}

void BaseElement::update(float) {
    if (popped) return;
    setPositionY(getPositionY() + riseSpeed);
    // Gone once the whole skeleton is above the top edge of the window, whatever the
    // origin offset of the screen.
    const engine::Rect box = skeleton->getBoundingBox();
    const float bottom = convertToWorldSpace(engine::Vec2(box.getMinX(), box.getMinY())).y;
    if (bottom > engine::Director::getInstance()->getWinSize().height) {
        // removeFromParent may drop the last reference to this element, so one is held until the
        // method has finished.
        engine::RefPtr<BaseElement> keep(this);
        unscheduleUpdate();
        removeFromParent();
    }
}

bool BaseElement::getTouched(engine::Touch* touch) const { return touch && isTouched(touch->getLocation()); }

bool BaseElement::isTouched(const engine::Point& windowPoint) const {
    if (popped || !skeleton) return false;
    engine::Point at = ViewSettings::toScreenLayer(windowPoint);
    // A rising element moves itself; its skeleton stays put inside it.
    if (!animatedFlight) at.y -= getPositionY();
    return skeleton->getBoundingBox().containsPoint(at);
}

// Marks the element as popped, plays the hit animation once and schedules the removal for its end,
// or at once if the skeleton has no such animation.
void BaseElement::startBurst(float heightOffset) {
    popped = true;
    skeleton::TrackEntry* hit = skeleton->setAnimation(0, kHitAnimation, false);
    // Undoes what the flight animation left on the slots, so the burst starts from their setup
    // state.
    skeleton->setSlotsToSetupPose();
    if (hit) {
        skeleton->setTrackCompleteListener(hit, [this](int, int) { removeSoon(); });
    } else {
        removeSoon();
    }
    // Moves the skeleton to the height of the slot's bone plus the offset; without that slot it
    // bursts where it stands.
    if (skeleton::Slot* slot = skeleton->findSlot(popSlotName)) {
        skeleton->setPositionY(slot->getBone().getWorldY() + heightOffset);
    }
}

// A sound set by the subclass wins. Otherwise one of three numbered blasts is picked, for example
// game/balloon_blast_2.
void BaseElement::playPopSound() {
    if (!popSound.empty()) {
        SoundManager::shared()->playEffectByName(popSound, false);
        return;
    }
    const long which = lrand48() % kBlastSounds + 1;
    SoundManager::shared()->playEffectByName("game/" + soundPrefix + "_blast_" + std::to_string(which), false);
}

void BaseElement::onTouch() {
    startBurst(popHeightOffset);
    playPopSound();
}

// Also called from the skeleton's completion listeners, so the short delay keeps the skeleton from
// being destroyed inside its own callback.
void BaseElement::removeSoon() {
    runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay), engine::RemoveSelf::create(true)));
}

Balloon* Balloon::create() { return engine::createAutoreleased<Balloon>(); }

bool Balloon::init() {
    skeletonName = pick(kBalloonSkeletons);
    // Each balloon skeleton is expected to have a slot of the same name as itself, which
    // startBurst looks up.
    popSlotName = skeletonName;
    popHeightOffset = kBalloonPopOffset * ViewSettings::getGuiScale();
    soundPrefix = "balloon";
    animatedFlight = true;
    return BaseElement::init();
}

Bubble* Bubble::create() { return engine::createAutoreleased<Bubble>(); }

bool Bubble::init() {
    skeletonName = pick(kBubbleSkeletons);
    popSlotName = kBubbleSlot;
    popHeightOffset = 0.f;
    soundPrefix = "bubble";
    animatedFlight = false;
    // The fraction has to exceed 0.7, so about three bubbles in ten carry an animal.
    hasAnimal = randomFraction() > kAnimalChance;
    if (hasAnimal) {
        const std::string& animal = pick(kBubbleAnimals);
        popSound = "animal_sound/" + animal;
        animalPicture = engine::Sprite::create("textures/animal_images/" + animal + ".webp");
        addChild(animalPicture);
    }
    // The picture can be placed only after this call, because its position comes from the skeleton
    // created there.
    if (!BaseElement::init()) return false;
    placeAnimalPicture();  // on its bone from the first frame drawn
    return true;
}

// Moves the picture to the animal slot and adds the skeleton's own x. The downward shift matches
// the skeleton's starting depth below the node, and it stops at the pop because onTouch then gives
// the skeleton a new height.
void Bubble::placeAnimalPicture() {
    if (!hasAnimal || !animalPicture) return;
    // A skeleton without an animal slot gives the picture no place, so it is hidden.
    if (!skeleton->findSlot(kAnimalSlot)) {
        animalPicture->setVisible(false);
        return;
    }
    updateNodeWithSlot(animalPicture, skeleton, kAnimalSlot);
    animalPicture->setPositionX(animalPicture->getPositionX() + skeleton->getPositionX());
    if (!popped) animalPicture->setPositionY(animalPicture->getPositionY() - kStartBelow * ViewSettings::getGuiScale());
}

void Bubble::update(float dt) {
    // Must come first: the base update may remove this bubble once it is above the window, and its
    // members must not be touched after that.
    placeAnimalPicture();
    BaseElement::update(dt);
}

// An empty bubble pops like any other element. One with an animal plays that animal's sound in
// place of a blast, and its hit animation gets no completion listener because the picture's fade
// decides when it goes.
void Bubble::onTouch() {
    if (!hasAnimal) {
        BaseElement::onTouch();
        return;
    }
    popped = true;
    skeleton->setAnimation(0, kHitAnimation, false);
    skeleton->setSlotsToSetupPose();
    if (skeleton::Slot* slot = skeleton->findSlot(kBubbleSlot)) {
        skeleton->setPositionY(slot->getBone().getWorldY());
    }
    SoundManager::shared()->playEffectByName(popSound, false);
    // With no picture there is no fade to end the bubble, so it is removed the ordinary way.
    if (!animalPicture) {
        removeSoon();
        return;
    }
    // The picture lingers a moment after the burst; its fade carries the bubble away.
    animalPicture->runAction(engine::Sequence::create(engine::DelayTime::create(kAnimalShowSeconds),
                                                      engine::FadeOut::create(kAnimalFadeSeconds),
                                                      engine::CallFunc::create([this] {
                                                          // Removing the bubble can also release the picture
                                                          // whose action is running this callback, so a
                                                          // reference keeps both until it returns. This comes
                                                          // 0.7 seconds after the pop: 0.5 of showing and 0.2
                                                          // of fading.
                                                          engine::RefPtr<Bubble> keep(this);
                                                          removeFromParent();
                                                      })));
}

// An unknown kind is logged and gives null, so callers must check the result before using it.
BaseElement* BlastElementsFactory::create(BlastElementType type) {
    switch (type) {
        case Balloons:
            return Balloon::create();
        case Bubbles:
            return Bubble::create();
    }
    engine::log("BlastElementsFactory: no element kind %d", static_cast<int>(type));
    return nullptr;
}

}  // namespace Game
