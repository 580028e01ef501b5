#pragma once
// A posable instance of a SkeletonData: bones, slots, IK constraints and draw order.
#include <cmath>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class Skeleton;

// std::fmod(x, y), bit for bit, without fmodf's loop over the exponent gap. Below 2^23 turns the
// double quotient cannot round across a whole number (x / y is never that close to one), and
// n * y and x - n * y are exact in double, so the remainder is fmod's.
inline float floatMod(float x, float y) {
    const double q = double(x) / double(y);
    if (!(std::fabs(q) < 8388608.0)) return std::fmod(x, y);
    return float(double(x) - double(static_cast<long long>(q)) * double(y));
}

// An angle difference brought into [-180, 180], so a turn goes the short way round. Inline: the
// timelines call it for every rotating bone in every frame.
inline float wrapDegrees(float degrees) {
    // Nearly every angle is already in range or one turn out; x - 360 is exact there, so these
    // paths give what fmod would, without its cost.
    if (degrees >= -180.f && degrees <= 180.f) return degrees;
    if (degrees > 180.f && degrees <= 540.f) return degrees - 360.f;
    if (degrees < -180.f && degrees >= -540.f) return degrees + 360.f;
    degrees = floatMod(degrees, 360.f);
    if (degrees > 180.f) degrees -= 360.f;
    else if (degrees < -180.f) degrees += 360.f;
    return degrees;
}

class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    const BoneData& data;
    Skeleton& skeleton;
    Bone* const parent;

    // Local pose.
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    bool flipX = false, flipY = false;
    // The rotation actually used: `rotation` unless an IK constraint moved the bone.
    float rotationIK = 0.f;

    // World transform (y up), relative to the skeleton's origin.
    float m00 = 1.f, m01 = 0.f, m10 = 0.f, m11 = 1.f;
    float worldX = 0.f, worldY = 0.f, worldRotation = 0.f, worldScaleX = 1.f, worldScaleY = 1.f;
    bool worldFlipX = false, worldFlipY = false;

    const std::string& getName() const { return data.name; }
    float getWorldX() const { return worldX; }
    float getWorldY() const { return worldY; }
    float getScaleX() const { return scaleX; }
    float getScaleY() const { return scaleY; }

    void updateWorldTransform();
    void setToSetupPose();
    // Between skeleton coordinates and this bone's space.
    void worldToLocal(float worldX, float worldY, float& localX, float& localY) const;
    void localToWorld(float localX, float localY, float& worldX, float& worldY) const;

private:
    friend class Skeleton;
    // The body of updateWorldTransform, inline so the skeleton's per-frame loop has no calls:
    // the local rotation's cosine and sine, then the world transform from the parent's.
    inline void computeWorldTransform();
    inline void updateLocalRotation();
    inline void computeWorldFromLocal();
    // Cosine and sine of the last local rotation (most bones keep theirs between frames) and of
    // the world rotation, which children build on.
    float cachedRotation_ = 0.f, cachedCos_ = 1.f, cachedSin_ = 0.f;
    float worldCos_ = 1.f, worldSin_ = 0.f;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone);

    const SlotData& data;
    Bone& bone;
    engine::Color4F color;
    // Deformed vertices from an ffd timeline; empty when the attachment is not deformed.
    std::vector<float> attachmentVertices;

    const std::string& getName() const { return data.name; }
    Bone& getBone() const { return bone; }
    Attachment* getAttachment() const { return attachment_; }
    // Drops deformed vertices when the attachment changes.
    void setAttachment(Attachment* attachment);
    void setToSetupPose();

private:
    Attachment* attachment_ = nullptr;
};

class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, Skeleton& skeleton);
    const IkConstraintData& data;
    std::vector<Bone*> bones;
    Bone* target = nullptr;
    float mix = 1.f;
    int bendDirection = 1;

    // Sets rotationIK of the constrained bones from the target's world position.
    void apply();
    static void apply(Bone& bone, float targetX, float targetY, float alpha);
    static void apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, float alpha);
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return data_; }
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    std::vector<Slot*>& getDrawOrder() { return drawOrder_; }
    const std::vector<Slot*>& getDrawOrder() const { return drawOrder_; }
    std::vector<IkConstraint>& getIkConstraints() { return ik_; }
    Bone* getRootBone() { return bones_.empty() ? nullptr : &bones_.front(); }

    Bone* findBone(const std::string& name);
    int findBoneIndex(const std::string& name) const { return data_.findBoneIndex(name); }
    Slot* findSlot(const std::string& name);
    int findSlotIndex(const std::string& name) const { return data_.findSlotIndex(name); }
    IkConstraint* findIkConstraint(const std::string& name);

    // Bones first, then each IK constraint and the bones below it.
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Setting a skin keeps what the old skin showed: each slot showing an attachment of the old
    // skin shows the new skin's attachment of the same name; with no old skin the slots take their
    // setup attachments from the new skin. Returns false (and changes nothing) for an unknown name.
    bool setSkin(const std::string& name);
    void setSkin(const Skin* skin);
    const Skin* getSkin() const { return skin_; }
    // The current skin's attachment, else the default skin's.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    Attachment* getAttachment(const std::string& slotName, const std::string& name) const;
    // An empty attachment name clears the slot. False when the slot or the attachment is unknown.
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);

    // Axis-aligned box over the world vertices of every attachment; false when there are none.
    bool getBounds(float& minX, float& minY, float& maxX, float& maxY) const;

    void update(float delta) { time += delta; }

    engine::Color4F color;
    float x = 0.f, y = 0.f;
    bool flipX = false, flipY = false;
    float time = 0.f;

private:
    const SkeletonData& data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<Slot*> drawOrder_;
    std::vector<IkConstraint> ik_;
    const Skin* skin_ = nullptr;
    // Bones moved by each IK constraint (the constrained bones and everything below them).
    std::vector<std::vector<Bone*>> ikAffected_;
    mutable std::vector<float> scratch_;
};

}  // namespace skeleton
