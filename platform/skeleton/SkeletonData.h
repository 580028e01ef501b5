#pragma once
// The shared, read-only description of a skeleton as loaded from its file.
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "skeleton/Attachments.h"

namespace skeleton {

class Animation;
class Atlas;

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, -1 for a root
    float length = 0.f, x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    bool inheritScale = true, inheritRotation = true, flipX = false, flipY = false;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    engine::Color4F color;
    std::string attachmentName;  // empty: no setup attachment
    bool additive = false;
};

struct IkConstraintData {
    std::string name;
    std::vector<int> bones;  // one or two, parent first
    int target = 0;
    int bendDirection = 1;
    float mix = 1.f;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

struct Event {
    const EventData* data = nullptr;
    float time = 0.f;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

// Attachments by slot and name. The skin owns its attachments.
class Skin {
public:
    struct Entry {
        int slotIndex;
        std::string name;  // the key the skin files it under
        Attachment* attachment;
    };

    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const { return name_; }
    // Replaces an attachment already filed under the same slot and name.
    void addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // In the order they were added.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::string name_;
    std::vector<Entry> entries_;
    std::vector<std::vector<int>> bySlot_;  // slot index -> entry indices
    std::vector<std::unique_ptr<Attachment>> owned_;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    std::string hash, version;
    float width = 0.f, height = 0.f;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<EventData> events;
    std::vector<std::unique_ptr<Animation>> animations;
    std::vector<IkConstraintData> ikConstraints;
    // Keeps the regions the attachments point at alive.
    std::shared_ptr<const Atlas> atlas;

    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const BoneData* findBone(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    Animation* findAnimation(const std::string& name) const;
    int findIkConstraintIndex(const std::string& name) const;
};

}  // namespace skeleton
