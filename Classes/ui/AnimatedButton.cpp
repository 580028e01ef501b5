/*
 * Builds a touchable button from a looping skeleton animation and a localized caption, both
 * configured by one row of a settings table. init() copies the row into members, places the
 * skeleton and hangs the caption in a holder node. On each update() the followed slot's bone turns
 * the holder and shifts the caption, so the text rides along with the animation. A touch listener
 * drives the rest: onTouchBegan() claims the touch and stamps pressStart, and onTouchEnded()
 * compares that stamp with the clock to choose between tapCallback and shortPressCallback.
 */
#include "ui/AnimatedButton.h"

#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include "services/LocLabel.h"
#include "services/TextureManager.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

namespace {

struct AnimatedButtonSettings {
    AnimatedButtonType type;
    const char* skeletonFile;
    const char* atlasFile;
    // Doubles as the touch area: isInside() tests against this size, not against what the skeleton
    // draws.
    engine::Size contentSize;
    // Where the skeleton's origin sits, from the centre of the touch area.
    engine::Vec2 skeletonFromCentre;
    const char* captionKey;
    engine::Color3B captionColor;
    float captionFontSize;
    float captionWidth;
    // y is measured from the button's bottom edge; x is the starting point of the sideways slide
    // in update().
    engine::Point captionOffset;
    float captionRotation;
    // An empty name keeps init() from scheduling update(), so the caption stays where init() put
    // it.
    const char* followedSlot;
    bool followBoneHeight;
    bool followBoneRotation;
    bool needsLongPress;
    // How far the caption slides sideways per degree of the bone's turn (0: not at all).
    float slidePerDegree;
};

const AnimatedButtonSettings kSettings[] = {
    {AnimatedButtonType::NewGame, "animations/common/new_game.json", "animations/common/new_game.atlas",
     engine::Size(276.f, 172.f), engine::Vec2(-1194.f, -95.f), "New game", engine::Color3B(255, 255, 0), 45.f,
     230.f, engine::Point(151.f, 94.f), -3.f, "new game/back", false, true, true, 1.5f},
};

// A type without a row gets the first one, so the result can be used unchecked. The table is
// static, so the reference stays valid.
const AnimatedButtonSettings& settingsOf(AnimatedButtonType type) {
    for (const AnimatedButtonSettings& s : kSettings) {
        if (s.type == type) return s;
    }
    return kSettings[0];
}

constexpr float kCaptionHolderHeight = 150.f;
const engine::Point kCaptionHolderPosition(96.f, kCaptionHolderHeight);
const char* const kSkin = "boy";
const char* const kIdleAnimation = "default";

}  // namespace

AnimatedButton* AnimatedButton::create(AnimatedButtonType type) {
    return engine::createAutoreleased<AnimatedButton>(type);
}

AnimatedButton::~AnimatedButton() = default;

bool AnimatedButton::init(AnimatedButtonType buttonType) {
    if (!engine::Node::init()) {
        return false;
    }
    type = buttonType;
    const AnimatedButtonSettings& s = settingsOf(type);
    captionOffset = s.captionOffset;
    captionRotation = s.captionRotation;
    followBoneHeight = s.followBoneHeight;
    followBoneRotation = s.followBoneRotation;
    followedSlotName = s.followedSlot;
    needLongPress = s.needsLongPress;

    setContentSize(s.contentSize);
    // From the button's corner to its centre, then on to the skeleton's origin: for the New game
    // row x is 138 - 1194 = -1056 and y is 86 - 95 = -9.
    skeletonPosition = engine::Point(s.contentSize.width * 0.5f + s.skeletonFromCentre.x,
                                     s.contentSize.height * 0.5f + s.skeletonFromCentre.y);
    skeletonNode = createScrambledSkeleton(s.skeletonFile, s.atlasFile, 1.f);
    addChild(skeletonNode);
    skeletonNode->setAnimation(0, kIdleAnimation, true);
    skeletonNode->setPosition(skeletonPosition);

    caption = LocLabel::createWithSystemFont("", TextureManager::shared()->getSystemFontName(MainFont),
                                             s.captionFontSize);
    skeletonNode->setSkin(kSkin);

    captionHolderHeight = kCaptionHolderHeight;
    captionHolder = engine::Node::create();
    captionHolder->setPosition(kCaptionHolderPosition);
    captionHolder->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    addChild(captionHolder);
    captionHolder->addChild(caption);

    caption->setColor(s.captionColor);
    // The holder already sits 150 up, so its height is taken off again: an offset of 94 becomes
    // -56 inside the holder, which is 94 above the button's bottom edge.
    caption->setPosition(0.f, captionOffset.y - captionHolderHeight);
    caption->setRotation(captionRotation);
    caption->setKey(s.captionKey);
    // The alignment set next needs a box to centre the text in: the width comes from the row, the
    // height from the label as it stands after setKey().
    caption->setDimensions(s.captionWidth, caption->getContentSize().height);
    caption->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The lambdas capture this without retaining it, so the listener must not outlive the button
    // it is registered for.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    if (!followedSlotName.empty()) {
        scheduleUpdate();
    }
    return true;
}

void AnimatedButton::update(float) {
    skeleton::Slot* slot = skeletonNode->findSlot(followedSlotName);
    if (!slot) {
        return;
    }
    const skeleton::Bone& bone = slot->getBone();
    if (followBoneHeight) {
        // The bone's height counts from the skeleton's origin, so skeletonPosition.y brings it
        // into the button's space before the holder's height is taken off.
        caption->setPositionY(captionOffset.y + skeletonPosition.y + bone.y - captionHolderHeight);
    }
    if (followBoneRotation) {
        // The bone's angle is subtracted: with a caption rotation of -3, a bone turned by 10 sets
        // the holder to -13.
        captionHolder->setRotation(captionRotation - bone.rotation);
        const float slide = settingsOf(type).slidePerDegree;
        if (slide != 0.f) {
            // At 1.5 per degree, a bone turned by 10 moves the caption 15 to the left, from 151 to
            // 136.
            caption->setPositionX(captionOffset.x - slide * bone.rotation);
        }
    }
}

// Converting the touch into node space first lets the same box work wherever the button is placed
// and however it is scaled.
bool AnimatedButton::isInside(engine::Touch* touch) const {
    const engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    return engine::Rect(0.f, 0.f, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool AnimatedButton::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isInside(touch)) {
        return false;
    }
    event->stopPropagation();
    // Stamped only for a claimed touch; the release measures the hold from here.
    pressStart = engine::Clock::nowMillis();
    return true;
}

void AnimatedButton::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!isInside(touch) || !tapCallback) {
        return;
    }
    // The limit itself counts as long: a press begun at 10000 is short when released at 12999 and
    // long at 13000.
    const bool longEnough = !needLongPress || engine::Clock::nowMillis() >= pressStart + kLongPressMs;
    // A copy, with the button kept: the callback may take the button off the screen.
    engine::RefPtr<AnimatedButton> keep(this);
    // shortPressCallback is optional, hence the second check before the call.
    const std::function<void()> callback = longEnough ? tapCallback : shortPressCallback;
    if (callback) {
        callback();
    }
}

}  // namespace Game
