#pragma once
// The toolkit's controls: hit tests on skeleton slots and bones, the press
// sparkle, nodes that ride a slot, and every reusable control of the screens.
#include <string>
#include <vector>

#include "data/GameTables.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Types.h"
#include "shell/PressSparkle.h"
#include "shell/SkeletonLoading.h"
#include "shell/ViewSettings.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonNode.h"
#include "ui/AnimatedButton.h"
#include "ui/ButtonWithTransparency.h"
#include "ui/Header.h"
#include "ui/IconButton.h"
#include "ui/ModalLayer.h"
#include "ui/ScreenHeader.h"
#include "ui/ScrollableButton.h"
#include "ui/SkeletonRects.h"
#include "ui/Spinwheel.h"
#include "ui/SwipeRecogniser.h"
#include "ui/Toast.h"
#include "ui/VerticalScrollBar.h"
#include "ui/WarningMessageBox.h"

// Rectangle around what the slot shows, in the space of the skeleton node's parent: the world
// vertices scaled by the node's scale and moved by its position (anchor, rotation and the
// parent's transform play no part). An unknown slot or one without attachment gives the zero
// rectangle; a bounding-box slot a rectangle that contains no point.
inline engine::Rect getSlotBoundingBox(skeleton::SkeletonNode* skeletonNode, const std::string& slotName) {
    const float sx = skeletonNode->getScaleX();
    const float sy = skeletonNode->getScaleY();
    skeleton::Slot* slot = skeletonNode->findSlot(slotName);
    if (!slot || !slot->getAttachment()) {
        return engine::Rect::ZERO;
    }
    const engine::Point position = skeletonNode->getPosition();
    engine::Rect rect;
    if (!Game::slotWorldBounds(*slot, sx, sy, rect)) {
        return Game::emptyHitRect(position);
    }
    rect.origin += position;
    return rect;
}

// Screen layers sit where the view rule places the canvas, so a world touch is moved by that
// offset into the layer, whose direct children the skeleton nodes are.
inline engine::Point touchToScreenLayer(const engine::Point& worldPoint) {
    return Game::ViewSettings::toScreenLayer(worldPoint);
}

// True at the first listed slot whose rectangle contains the touch (world coordinates).
inline bool getSlotContainsPoint(skeleton::SkeletonNode* skeletonNode, const std::vector<std::string>& slotNames,
                                 const engine::Point& point) {
    const engine::Point local = touchToScreenLayer(point);
    for (const std::string& name : slotNames) {
        if (getSlotBoundingBox(skeletonNode, name).containsPoint(local)) {
            return true;
        }
    }
    return false;
}

// True when any slot hanging on the bone contains the touch (world coordinates).
inline bool getBoneContainsPoint(skeleton::SkeletonNode* skeletonNode, const std::string& boneName,
                                 const engine::Point& point) {
    skeleton::Bone* bone = skeletonNode->findBone(boneName);
    if (!bone) {
        return false;
    }
    const engine::Point local = touchToScreenLayer(point);
    for (const skeleton::Slot& slot : skeletonNode->getSkeleton()->getSlots()) {
        if (&slot.getBone() == bone && getSlotBoundingBox(skeletonNode, slot.getName()).containsPoint(local)) {
            return true;
        }
    }
    return false;
}

// The standard press sparkle at `position` (the parent's space); it removes itself 0.2 s after
// its animation ends, and goes with the parent if that is removed first.
inline void playPressEffect(engine::Node* parent, const engine::Point& position, float scale) {
    Game::showPressSparkle(parent, position, scale, 2);
}

inline void playPressEffectByBone(engine::Node* parent, skeleton::SkeletonNode* skeletonNode,
                                  const std::string& boneName, float scale) {
    skeleton::Bone* bone = skeletonNode->findBone(boneName);
    if (!bone) {
        engine::log("playPressEffectByBone: no bone %s", boneName.c_str());
        return;
    }
    playPressEffect(parent, engine::Point(bone->getWorldX(), bone->getWorldY()), scale);
}

inline void playPressEffectBySlot(engine::Node* parent, skeleton::SkeletonNode* skeletonNode,
                                  const std::string& slotName, float scale) {
    const engine::Rect rect = getSlotBoundingBox(skeletonNode, slotName);
    playPressEffect(parent, engine::Point(rect.getMidX(), rect.getMidY()), scale);
}

// Puts the node on the slot's bone, scaled like the bone; cheap enough for every frame.
inline void updateNodeWithSlot(engine::Node* node, skeleton::SkeletonNode* skeletonNode, const std::string& slotName) {
    skeleton::Slot* slot = skeletonNode->findSlot(slotName);
    if (!slot || !node) {
        return;
    }
    const skeleton::Bone& bone = slot->getBone();
    const float g = Game::ViewSettings::getGuiScale();
    node->setPosition(bone.getWorldX(), bone.getWorldY());
    node->setScaleX(g * bone.getScaleX());
    node->setScaleY(g * bone.getScaleY());
}

namespace Game {

// The skeleton name of each animal; an undefined value gives an empty name.
inline std::string getAnimalSpineName(AnimalType type) {
    static const char* const kNames[] = {"elephant", "kangaroo", "monkey", "lion",  "parrot",
                                         "rabbit",   "giraffe",  "tiger",  "fish",  "octopus"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0]))) {
        engine::log("getAnimalSpineName: no animal %d", index);
        return std::string();
    }
    return kNames[index];
}

}  // namespace Game
