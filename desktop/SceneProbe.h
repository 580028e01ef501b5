#pragma once
// Looks into the running scene for the script: the screen's class and the
// window position of a slot or bone of any skeleton node in it.
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
namespace skeleton {
class SkeletonNode;
}

namespace host {

// The scene being shown, or during a transition the scene coming in.
engine::Scene* shownScene();

// The screen layer (the child after the camera) of shownScene(); null without one.
engine::Node* shownScreen();
// The class of shownScreen(); "" without one.
std::string runningScreenClass();

// Every skeleton node below `root` loaded from a file with that base name ("home_screen"), in
// drawing order (parents before children, children by z-order).
std::vector<skeleton::SkeletonNode*> findSkeletonNodes(engine::Node* root, const std::string& baseName);

// Centre of the slot's current attachment in window points; false with `why` when the slot is
// missing or shows nothing.
bool slotCentreInWindow(const skeleton::SkeletonNode& node, const std::string& slot, engine::Vec2& out,
                        std::string& why);
// Centre of the first slot on the bone (setup order) that shows something: where a tap hits the bone.
bool boneCentreInWindow(const skeleton::SkeletonNode& node, const std::string& bone, engine::Vec2& out,
                        std::string& why);

// Names of the slots whose shown box holds a window point, the one drawn last first.
std::vector<std::string> slotsAt(const skeleton::SkeletonNode& node, const engine::Vec2& windowPoint);

// Searches shownScene() for a node from `skeletonName` that has the part (slot or bone).
bool partCentre(const std::string& skeletonName, const std::string& part, bool isBone, engine::Vec2& out,
                std::string& why);

}  // namespace host
