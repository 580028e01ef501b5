#pragma once
// Rectangles around what a skeleton's slots show, for hit-testing touches.
#include <string>

#include "engine/Types.h"
#include "ui/VertexBounds.h"

namespace engine {
class Node;
}
namespace skeleton {
class SkeletonNode;
class Slot;
}  // namespace skeleton

namespace Game {

// Scratch capacity of the hit tests; bigger attachments get a buffer of their own.
constexpr int kSlotScratchFloats = 1000;

// Box around the world vertices of the slot's current attachment (skeleton coordinates) scaled
// by (sx, sy). False without attachment and for kinds that draw nothing (bounding boxes).
bool slotWorldBounds(const skeleton::Slot& slot, float sx, float sy, engine::Rect& out);

// Skeleton-space rectangles (no node scale, no node position).
engine::Rect spRegionAttachment_getRect(skeleton::Slot* slot);
engine::Rect spMeshAttachment_getRect(skeleton::Slot* slot);
// Skinned meshes are not measured: always the zero rectangle.
engine::Rect spSkinnedMeshAttachment_getRect(skeleton::Slot* slot);
// By attachment kind; bounding boxes and a slot without attachment give the zero rectangle.
engine::Rect spAttachment_getRect(skeleton::Slot* slot);
// The origin moved from the node's space to world space; the size is kept.
engine::Rect spAttachment_convertRectToWorldSpace(const engine::Rect& rect, engine::Node* skeletonNode);
// The point, converted into the space of the node's parent, inside the slot's skeleton-space
// rectangle (the node's own position plays no part). False for an unknown slot.
bool doesSlotContainPoint(skeleton::SkeletonNode* skeletonNode, const std::string& slotName,
                          const engine::Point& point);

}  // namespace Game
