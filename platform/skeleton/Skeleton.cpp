/*
 * Builds a posable skeleton from its data and turns local poses into world transforms. Bones,
 * slots, draw order and constraints are tied together by pointers into vectors that keep their
 * size after construction. In each update the bones are computed parents first from their local
 * pose, then each constraint adjusts rotationIK and the bones it affects are computed again before
 * the next one runs. Attachments are looked up in the current skin first and then in the default
 * skin, both for the setup pose and for changes by name. The data is held by reference and must
 * outlive the skeleton.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>

namespace skeleton {

Slot::Slot(const SlotData& d, Bone& b) : data(d), bone(b), color(d.color) {}

void Slot::setAttachment(Attachment* attachment) {
    if (attachment == attachment_) return;
    attachment_ = attachment;
    attachmentVertices.clear();
}

void Slot::setToSetupPose() {
    color = data.color;
    setAttachment(data.attachmentName.empty() ? nullptr
                                              : bone.skeleton.getAttachment(data.index, data.attachmentName));
    // setAttachment keeps them when the attachment stays the same.
    attachmentVertices.clear();
}

Skeleton::Skeleton(const SkeletonData& data) : data_(data) {
    // Reserved up front because children, slots and constraints keep pointers or references to the
    // bones, which a reallocation would break.
    bones_.reserve(data.bones.size());
    for (const BoneData& b : data.bones) {
        // Only a bone already built can be a parent, so parents must come before their children in
        // the data; any other index makes the bone a root.
        Bone* parent = b.parent >= 0 && b.parent < int(bones_.size()) ? &bones_[std::size_t(b.parent)] : nullptr;
        bones_.emplace_back(b, *this, parent);
    }
    slots_.reserve(data.slots.size());
    for (const SlotData& s : data.slots) slots_.emplace_back(s, bones_[std::size_t(s.bone)]);
    // The draw order points into slots_, so it is filled only after the last slot is in place.
    drawOrder_.reserve(slots_.size());
    for (Slot& s : slots_) drawOrder_.push_back(&s);

    ik_.reserve(data.ikConstraints.size());
    for (const IkConstraintData& c : data.ikConstraints) {
        ik_.emplace_back(c, *this);
        std::vector<bool> affected(bones_.size(), false);
        for (int i : c.bones) affected[std::size_t(i)] = true;
        std::vector<Bone*> list;
        // One pass is enough because parents come first: in a chain 0, 1, 2 with bone 1
        // constrained, 1 is marked already and 2 follows through its parent. The list keeps this
        // order, which the update relies on.
        for (std::size_t i = 0; i < bones_.size(); ++i) {
            const int parent = data.bones[i].parent;
            if (parent >= 0 && affected[std::size_t(parent)]) affected[i] = true;
            if (affected[i]) list.push_back(&bones_[i]);
        }
        ikAffected_.push_back(std::move(list));
    }

    // Sized for the largest attachment of all skins, so getBounds needs no allocation.
    std::size_t most = 0;
    for (const auto& skin : data.skins)
        for (const Skin::Entry& e : skin->entries())
            most = std::max(most, std::size_t(worldVertexFloats(e.attachment)));
    scratch_.resize(most);

    // Comes last, as it needs the bones, slots, draw order and constraints in place.
    setToSetupPose();
}

Bone* Skeleton::findBone(const std::string& name) {
    const int i = data_.findBoneIndex(name);
    return i < 0 ? nullptr : &bones_[std::size_t(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    const int i = data_.findSlotIndex(name);
    return i < 0 ? nullptr : &slots_[std::size_t(i)];
}

IkConstraint* Skeleton::findIkConstraint(const std::string& name) {
    const int i = data_.findIkConstraintIndex(name);
    return i < 0 ? nullptr : &ik_[std::size_t(i)];
}

// Here rather than with the rest of Bone, so that the skeleton's per-frame loop inlines it.
inline void Bone::updateLocalRotation() {
    // The cache starts out as 0 degrees with cosine 1 and sine 0, so it is valid before the first
    // call.
    if (rotationIK != cachedRotation_) {
        const float radians = engine::degreesToRadians(rotationIK);
        cachedCos_ = std::cos(radians);
        cachedSin_ = std::sin(radians);
        cachedRotation_ = rotationIK;
    }
}

inline void Bone::computeWorldTransform() {
    updateLocalRotation();
    computeWorldFromLocal();
}

// Needs the cached cosine and sine to match rotationIK and the parent's world values to be
// current.
inline void Bone::computeWorldFromLocal() {
    if (parent) {
        // The position goes through the parent's full matrix even when the bone inherits neither
        // rotation nor scale.
        worldX = x * parent->m00 + y * parent->m01 + parent->worldX;
        worldY = x * parent->m10 + y * parent->m11 + parent->worldY;
        if (data.inheritScale) {
            worldScaleX = parent->worldScaleX * scaleX;
            worldScaleY = parent->worldScaleY * scaleY;
        } else {
            worldScaleX = scaleX;
            worldScaleY = scaleY;
        }
        worldRotation = data.inheritRotation ? parent->worldRotation + rotationIK : rotationIK;
        // Unequal works as exclusive or, so a flip on both the parent and the bone cancels out.
        worldFlipX = parent->worldFlipX != flipX;
        worldFlipY = parent->worldFlipY != flipY;
    } else {
        worldX = skeleton.flipX ? -x : x;
        worldY = skeleton.flipY ? -y : y;
        worldScaleX = scaleX;
        worldScaleY = scaleY;
        worldRotation = rotationIK;
        worldFlipX = skeleton.flipX != flipX;
        worldFlipY = skeleton.flipY != flipY;
    }
    // The world rotation's cosine and sine come from the parent's and the bone's own, so a sine
    // is taken only where a bone's local rotation changed, not below every animated bone.
    float c = cachedCos_, s = cachedSin_;
    if (parent && data.inheritRotation) {
        const float pc = parent->worldCos_, ps = parent->worldSin_;
        // Angle sum formulas: a parent at 30 and a bone at 60 degrees give cosine 0.866 * 0.5 -
        // 0.5 * 0.866 = 0 and sine 1. wc is kept apart because the sine still needs the old c.
        const float wc = pc * c - ps * s;
        s = ps * c + pc * s;
        c = wc;
    }
    worldCos_ = c;
    worldSin_ = s;
    m00 = c * worldScaleX;
    m01 = -s * worldScaleY;
    m10 = s * worldScaleX;
    m11 = c * worldScaleY;
    // A flip negates a whole matrix row, which mirrors the result along that world axis;
    // worldRotation itself stays unmirrored.
    if (worldFlipX) {
        m00 = -m00;
        m01 = -m01;
    }
    if (worldFlipY) {
        m10 = -m10;
        m11 = -m11;
    }
}

// Updates this bone alone, not its children, and takes rotationIK as it stands, so a change to
// rotation by itself has no effect here.
void Bone::updateWorldTransform() { computeWorldTransform(); }

void Skeleton::updateWorldTransform() {
    // The sines first: apart, they do not wait on each other, and the walk down the bones, where
    // each waits on its parent, has no calls that would spill its values.
    for (Bone& b : bones_) {
        // Drops the previous update's IK result, so constraints start from the posed rotation.
        b.rotationIK = b.rotation;
        b.updateLocalRotation();
    }
    for (Bone& b : bones_) b.computeWorldFromLocal();
    // The order matters: a later constraint sees the world transforms that earlier ones produced,
    // for its target as well.
    for (std::size_t i = 0; i < ik_.size(); ++i) {
        ik_[i].apply();
        for (Bone* b : ikAffected_[i]) b->computeWorldTransform();
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
    // Mix and bend direction are reset along with the bones, not with the slots.
    for (IkConstraint& c : ik_) {
        c.mix = c.data.mix;
        c.bendDirection = c.data.bendDirection;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // Restores the slot order; drawOrder_ must still have one entry per slot.
        drawOrder_[i] = &slots_[i];
        slots_[i].setToSetupPose();
    }
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = data_.findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(const Skin* skin) {
    // A null skin only clears skin_; the slots keep showing what they have.
    if (skin) {
        if (skin_) {
            for (const Skin::Entry& e : skin_->entries()) {
                Slot& slot = slots_[std::size_t(e.slotIndex)];
                // A slot showing something else was changed on purpose or by another skin and is
                // left alone; without a match in the new skin the old attachment also stays.
                if (slot.getAttachment() != e.attachment) continue;
                if (Attachment* replacement = skin->getAttachment(e.slotIndex, e.name))
                    slot.setAttachment(replacement);
            }
        } else {
            for (Slot& slot : slots_) {
                if (slot.data.attachmentName.empty()) continue;
                if (Attachment* a = skin->getAttachment(slot.data.index, slot.data.attachmentName))
                    slot.setAttachment(a);
            }
        }
    }
    skin_ = skin;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (skin_)
        if (Attachment* a = skin_->getAttachment(slotIndex, name)) return a;
    // Without a default skin the lookup ends in null.
    return data_.defaultSkin ? data_.defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& name) const {
    return getAttachment(data_.findSlotIndex(slotName), name);
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    Attachment* a = getAttachment(slot->data.index, attachmentName);
    // A failed lookup leaves the slot's current attachment in place.
    if (!a) return false;
    slot->setAttachment(a);
    return true;
}

// The four outputs are written only if some vertex is found; when the result is false they keep
// their old values.
bool Skeleton::getBounds(float& minX, float& minY, float& maxX, float& maxY) const {
    bool any = false;
    for (const Slot* slot : drawOrder_) {
        const int n = computeWorldVertices(*slot, scratch_.data(), int(scratch_.size()));
        for (int i = 0; i + 1 < n; i += 2) {
            const float vx = scratch_[std::size_t(i)], vy = scratch_[std::size_t(i) + 1];
            // The first vertex starts the box, so it needs no initial limits and callers need not
            // set the outputs.
            if (!any) {
                minX = maxX = vx;
                minY = maxY = vy;
                any = true;
                continue;
            }
            minX = std::min(minX, vx);
            maxX = std::max(maxX, vx);
            minY = std::min(minY, vy);
            maxY = std::max(maxY, vy);
        }
    }
    return any;
}

}  // namespace skeleton
