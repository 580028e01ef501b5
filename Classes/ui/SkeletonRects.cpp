/*
 * Measures the box around what a skeleton's slot currently shows and tests points against it.
 * worldBounds() does the measuring; the functions for regions and meshes reach it through
 * boundsOfKind() at scale 1, and spAttachment_getRect() picks among them by attachment type.
 * doesSlotContainPoint() joins the steps: it finds the slot, converts the point and asks the
 * rectangle. A slot that cannot be measured yields false or the zero rectangle.
 */
#include "ui/SkeletonRects.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "skeleton/Attachments.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonNode.h"

namespace Game {

namespace {

// Bounds of the slot's world vertices; the scratch array serves the usual sizes and a bigger
// attachment gets a buffer of its own rather than overrunning it.
bool worldBounds(const skeleton::Slot& slot, float sx, float sy, engine::Rect& out) {
    const int needed = skeleton::worldVertexFloats(slot.getAttachment());
    if (needed <= 0) {
        return false;
    }
    float scratch[kSlotScratchFloats];
    // Declared outside the branch because buffer may point into it until the bounds are taken.
    std::vector<float> large;
    float* buffer = scratch;
    // Exactly 1000 floats still fit the scratch array; 1001 go to the vector.
    if (needed > kSlotScratchFloats) {
        large.resize(needed);
        buffer = large.data();
    }
    const int written = skeleton::computeWorldVertices(slot, buffer, needed);
    // Passing the count actually written keeps unfilled, uninitialised floats out of the bounds.
    return scaledVertexBounds(buffer, written, sx, sy, out);
}

engine::Rect boundsOfKind(skeleton::Slot* slot, skeleton::AttachmentType kind) {
    engine::Rect rect;
    // The order matters: slot and attachment are checked before the type is read, and a slot
    // showing another kind is turned away before any measuring.
    if (!slot || !slot->getAttachment() || slot->getAttachment()->getType() != kind ||
        !worldBounds(*slot, 1.f, 1.f, rect)) {
        return engine::Rect::ZERO;
    }
    return rect;
}

}  // namespace

// Unlike the rectangle functions below, this one takes a scale, accepts any attachment kind that
// has vertices and tells failure apart from an empty box.
bool slotWorldBounds(const skeleton::Slot& slot, float sx, float sy, engine::Rect& out) {
    return worldBounds(slot, sx, sy, out);
}

engine::Rect spRegionAttachment_getRect(skeleton::Slot* slot) {
    return boundsOfKind(slot, skeleton::AttachmentType::Region);
}

engine::Rect spMeshAttachment_getRect(skeleton::Slot* slot) {
    return boundsOfKind(slot, skeleton::AttachmentType::Mesh);
}

engine::Rect spSkinnedMeshAttachment_getRect(skeleton::Slot*) {
    return engine::Rect::ZERO;
}

engine::Rect spAttachment_getRect(skeleton::Slot* slot) {
    if (!slot || !slot->getAttachment()) {
        return engine::Rect::ZERO;
    }
    // Without a default case, a compiler can warn when a new attachment kind is not handled here.
    switch (slot->getAttachment()->getType()) {
        case skeleton::AttachmentType::Region: return spRegionAttachment_getRect(slot);
        case skeleton::AttachmentType::Mesh: return spMeshAttachment_getRect(slot);
        case skeleton::AttachmentType::SkinnedMesh: return spSkinnedMeshAttachment_getRect(slot);
        case skeleton::AttachmentType::BoundingBox: break;
    }
    return engine::Rect::ZERO;
}

engine::Rect spAttachment_convertRectToWorldSpace(const engine::Rect& rect, engine::Node* skeletonNode) {
    // Only a point is converted, so a scale on the node moves the origin but does not resize the
    // box.
    return engine::Rect(skeletonNode->convertToWorldSpace(rect.origin), rect.size);
}

bool doesSlotContainPoint(skeleton::SkeletonNode* skeletonNode, const std::string& slotName,
                          const engine::Point& point) {
    skeleton::Slot* slot = skeletonNode->findSlot(slotName);
    if (!slot) {
        engine::log("doesSlotContainPoint: no slot %s", slotName.c_str());
        return false;
    }
    engine::Node* parent = skeletonNode->getParent();
    // A node without a parent has no space to convert into, so the point is used as it comes.
    const engine::Point local = parent ? parent->convertToNodeSpace(point) : point;
    return spAttachment_getRect(slot).containsPoint(local);
}

}  // namespace Game
