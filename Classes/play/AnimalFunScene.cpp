/*
 * Runs a screen where one animal answers taps and swipes with an animation and a sound. Taps and
 * the play button walk through a shuffled list of reactions by way of showCurrentAnim, while a
 * swipe goes straight to the reaction of its direction and leaves the list where it is. The busy
 * flag is set when a reaction starts and cleared by reactionEnded, and while it is set new touches
 * on the animal are refused and the play button is hidden. The animal's skeleton name also forms
 * the names of its background and its sounds.
 */
#include "play/AnimalFunScene.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "Controls.h"
#include "engine/Button.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "services/SoundManager.h"
#include "shell/ScreenFlow.h"
#include "shell/SkeletonLoading.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

namespace {

// Each name serves both as the animation to play and as the base of the sound file, so it must
// match the skeleton and the sound folder.
struct AnimalReactions {
    AnimalType animal;
    std::vector<std::string> taps;  // before the four swipe reactions
};

const std::vector<AnimalReactions> kReactions = {
    {Elephant, {"leg_tap", "head_tap"}},
    {Kangaroo, {"leg_tap", "body_tap", "head_tap"}},
    {Monkey, {"head_tap", "body_tap", "leg_tap"}},
    {Lion, {"body_tap", "leg_tap", "head_tap"}},
    {Parrot, {"head_tap", "leg_tap", "body_tap"}},
    {Rabbit, {"head_tap", "body_tap"}},
    {Giraffe, {"body_tap", "leg_tap"}},
    {Tiger, {"body_tap"}},
    {Fish, {"body_tap"}},
    {Octopus, {"body_tap"}},
};
// These are appended to every animal's list, so a plain tap can also bring up a swipe reaction.
const std::vector<std::string> kSwipeReactions = {"left_swipe", "right_swipe", "top_swipe", "bottom_swipe"};

// The reaction of each swipe, by SwipeResult; NoSwipe has none.
const std::pair<SwipeResult, const char*> kSwipeAnimations[] = {
    {SwipeLeft, "left_swipe"}, {SwipeRight, "right_swipe"}, {SwipeDown, "bottom_swipe"}, {SwipeUp, "top_swipe"}};

// Sound files named otherwise than their reaction.
const std::pair<const char*, const char*> kSoundNames[] = {{"bottom_swipe", "down_swipe"}};

const std::string kIdleAnimation = "default";
const std::string kIdleSound = "default";
const std::string kPlayButtonImage = "textures/play_button.webp";
// On the ground under the animal's feet (design units), clear of its face and its shadow.
const engine::Vec2 kPlayButtonAt(400.f, 240.f);

}  // namespace

AnimalFunScene* AnimalFunScene::create(AnimalType animal) { return createScreen<AnimalFunScene>(animal); }

engine::Scene* AnimalFunScene::createScene(AnimalType animal) { return createScreenScene<AnimalFunScene>(animal); }

AnimalFunScene::AnimalFunScene() : BaseLayer(SlideFrom::Left, CloseSounds::AllEffects) {}

AnimalFunScene::~AnimalFunScene() = default;

// An elephant gets its two taps and the four swipes, six in all. An animal with no row in the
// table still gets the four swipes, so the list is never empty.
std::vector<std::string> AnimalFunScene::reactionsOf(AnimalType animal) {
    std::vector<std::string> names;
    for (const AnimalReactions& entry : kReactions) {
        if (entry.animal == animal) names = entry.taps;
    }
    names.insert(names.end(), kSwipeReactions.begin(), kSwipeReactions.end());
    return names;
}

bool AnimalFunScene::init(AnimalType type) {
    if (!BaseLayer::init()) return false;
    // initTaps and the names built below read animal and skeletonName, so both are set first.
    animal = type;
    skeletonName = getAnimalSpineName(animal);
    placeScreenLayer(this);
    const float g = ViewSettings::getGuiScale();

    addScreenBackground(this, "boy_" + skeletonName + "_bg");
    addScreenHeader(this);

    animalSkeleton = createNamedSkeleton(skeletonName, g);
    addChild(animalSkeleton);
    animalSkeleton->setAnimation(0, kIdleAnimation, true);

    initTaps();

    playButton = engine::Button::create(kPlayButtonImage);
    playButton->setScale(g);
    playButton->setPosition(kPlayButtonAt * g);
    // The button needs no bounds or busy check of its own, because startReaction hides it until
    // the reaction is over.
    playButton->addClickEventListener([this](engine::Ref*) { showCurrentAnim(); });
    addChild(playButton);

    addHomeButton(this, [this] { close(); });

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return touchBegan(touch); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { touchMoved(touch); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { touchEnded(touch); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) { touchCancelled(touch); };
    // Tied to this node, so the listener follows its place in the scene and goes away with it.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    playIdleSound();
    return true;
}

void AnimalFunScene::initTaps() {
    taps.clear();
    for (const std::string& name : reactionsOf(animal)) taps.push_back(TapData{name});
    shuffleTaps();
}

// A Fisher-Yates shuffle: each entry swaps with a random one at or before its own place. The i + 1
// lets an entry stay where it is, which keeps all orders possible.
void AnimalFunScene::shuffleTaps() {
    for (std::size_t i = 1; i < taps.size(); ++i) {
        const std::size_t j = static_cast<std::size_t>(lrand48() % static_cast<long>(i + 1));
        std::swap(taps[i], taps[j]);
    }
}

// The point arrives in window coordinates and is converted first, because the skeleton's box is in
// those of the screen layer.
bool AnimalFunScene::checkTapBounds(const engine::Point& point) const {
    return animalSkeleton->getBoundingBox().containsPoint(ViewSettings::toScreenLayer(point));
}

// One direction must be more than three times the other and also longer than 80 units times g. At
// g = 1, a move of 90 across and 20 up is a right swipe (90 > 60 and 90 > 80), while 90 across and
// 40 up is none, since 90 is not above 120. Larger y is upward.
SwipeResult AnimalFunScene::classifySwipe(const engine::Point& start, const engine::Point& end, float g) {
    const float dx = std::fabs(end.x - start.x);
    const float dy = std::fabs(end.y - start.y);
    const float threshold = kSwipeDistance * g;
    if (dx > kSwipeSlope * dy && dx > threshold) return end.x > start.x ? SwipeRight : SwipeLeft;
    if (dy > kSwipeSlope * dx && dy > threshold) return end.y > start.y ? SwipeUp : SwipeDown;
    return NoSwipe;
}

SwipeResult AnimalFunScene::checkSwipe(const engine::Point& start, const engine::Point& end) const {
    return classifySwipe(start, end, ViewSettings::getGuiScale());
}

bool AnimalFunScene::touchBegan(engine::Touch* touch) {
    // Returning false leaves the touch to whatever else listens, so only the first finger on an
    // idle animal is followed.
    if (!heldTouch.isFree() || busy || !checkTapBounds(touch->getLocation())) return false;
    return heldTouch.take(touch);
}

void AnimalFunScene::touchMoved(engine::Touch* touch) {
    if (!heldTouch.holds(touch)) return;
    // Measured from where the finger first landed, so a slow drag adds up to a swipe.
    const SwipeResult result = checkSwipe(touch->getStartLocation(), touch->getLocation());
    if (result == NoSwipe) return;
    // Letting go of the touch here makes touchEnded ignore the same finger later; otherwise a
    // swipe would also count as a tap.
    heldTouch.release(touch);
    showSwipeAnimation(result);
}

void AnimalFunScene::touchEnded(engine::Touch* touch) {
    if (!heldTouch.release(touch)) return;
    // A drag too short or too slanted for a swipe still counts as a tap if it starts and ends on
    // the animal.
    if (checkTapBounds(touch->getStartLocation()) && checkTapBounds(touch->getLocation())) showCurrentAnim();
}

void AnimalFunScene::touchCancelled(engine::Touch* touch) {
    // A touch taken away (the window lost focus) must not leave the animal deaf to every later one.
    heldTouch.release(touch);
}

void AnimalFunScene::showSwipeAnimation(SwipeResult result) {
    for (const auto& [swipe, name] : kSwipeAnimations) {
        if (swipe == result) showAnimalAnimation(name);
    }
}

void AnimalFunScene::startReaction() {
    busy = true;
    playButton->setVisible(false);
}

// With setDefault the idle animation is set here; without it, the caller has already queued it
// behind the reaction.
void AnimalFunScene::reactionEnded(bool setDefault) {
    if (setDefault) animalSkeleton->setAnimation(0, kIdleAnimation, true);
    busy = false;
    playButton->setVisible(true);
    playIdleSound();
}

void AnimalFunScene::showAnimalAnimation(const std::string& name) {
    skeleton::TrackEntry* entry = animalSkeleton->setAnimation(0, name, false);
    if (!entry) return;  // the runtime has logged the missing animation; stay idle
    startReaction();
    animalSkeleton->setTrackCompleteListener(entry, [this](int, int) { reactionEnded(false); });
    animalSkeleton->addAnimation(0, kIdleAnimation, true);
    playSound(name);
}

void AnimalFunScene::showCurrentAnim() {
    // An index outside the list plays nothing and puts the screen back to idle.
    if (nextReaction < 0 || static_cast<std::size_t>(nextReaction) >= taps.size()) {
        reactionEnded(true);
        return;
    }
    const std::string name = taps[static_cast<std::size_t>(nextReaction)].name;
    skeleton::TrackEntry* entry = animalSkeleton->setAnimation(0, name, false);
    if (!entry) {
        // With no such animation the animal idles and stays ready for touches; the index still
        // moves on below, so one missing name can't block the rest.
        animalSkeleton->setAnimation(0, kIdleAnimation, true);
    } else {
        startReaction();
    }
    playSound(name);
    // The list is shuffled again only after its last entry, so each reaction comes once per round.
    // With six, the index runs from 0 to 5 and then returns to 0. The last of one round may also
    // be the first of the next.
    if (static_cast<std::size_t>(++nextReaction) >= taps.size()) {
        nextReaction = 0;
        shuffleTaps();
    }
    if (entry) animalSkeleton->setTrackCompleteListener(entry, [this](int, int) { reactionEnded(true); });
}

void AnimalFunScene::playIdleSound() { idleSound.play("game/" + skeletonName + "/" + kIdleSound); }

unsigned AnimalFunScene::playSound(const std::string& name) {
    idleSound.stop();
    std::string file = "game/" + skeletonName + "/" + name;
    // For bottom_swipe the file becomes down_swipe in the animal's folder; other names are used
    // unchanged.
    for (const auto& [reaction, sound] : kSoundNames) {
        if (name == reaction) file = "game/" + skeletonName + "/" + sound;
    }
    return SoundManager::shared()->playEffectByName(file, false);
}

}  // namespace Game
