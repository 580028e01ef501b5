/*
 * Files a skin's attachments by slot and name, and finds the parts of a loaded skeleton by name.
 * The name lookups scan from the front, so the first of several equal names wins. A miss gives -1
 * or null. The pointers returned for bones, slots and events aim into vectors, so they hold just
 * until that vector grows.
 */
#include "skeleton/SkeletonData.h"

#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"

namespace skeleton {

void Skin::addAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
    if (slotIndex < 0 || !attachment) return;
    if (std::size_t(slotIndex) >= bySlot_.size()) bySlot_.resize(std::size_t(slotIndex) + 1);
    for (int i : bySlot_[std::size_t(slotIndex)]) {
        if (entries_[std::size_t(i)].name == name) {
            // The entry keeps its place in the order and takes the new pointer. The old attachment
            // stays in owned_, so pointers handed out earlier do not dangle while the skin lives.
            entries_[std::size_t(i)].attachment = attachment.get();
            owned_.push_back(std::move(attachment));
            return;
        }
    }
    // Taken before the push below, the size is the position the new entry will get: with three
    // entries there, 3 is stored.
    bySlot_[std::size_t(slotIndex)].push_back(int(entries_.size()));
    entries_.push_back({slotIndex, name, attachment.get()});
    owned_.push_back(std::move(attachment));
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    if (slotIndex < 0 || std::size_t(slotIndex) >= bySlot_.size()) return nullptr;
    for (int i : bySlot_[std::size_t(slotIndex)])
        if (entries_[std::size_t(i)].name == name) return entries_[std::size_t(i)].attachment;
    return nullptr;
}

// Defined here because destroying the unique_ptr<Animation> elements needs the full Animation
// type, which the header merely declares.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {
template <class List>
int indexByName(const List& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return int(i);
    return -1;
}
}  // namespace

int SkeletonData::findBoneIndex(const std::string& name) const { return indexByName(bones, name); }
int SkeletonData::findSlotIndex(const std::string& name) const { return indexByName(slots, name); }
int SkeletonData::findIkConstraintIndex(const std::string& name) const { return indexByName(ikConstraints, name); }

const BoneData* SkeletonData::findBone(const std::string& name) const {
    const int i = findBoneIndex(name);
    return i < 0 ? nullptr : &bones[std::size_t(i)];
}

const SlotData* SkeletonData::findSlot(const std::string& name) const {
    const int i = findSlotIndex(name);
    return i < 0 ? nullptr : &slots[std::size_t(i)];
}

Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s->getName() == name) return s.get();
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    const int i = indexByName(events, name);
    return i < 0 ? nullptr : &events[std::size_t(i)];
}

Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : animations)
        if (a->getName() == name) return a.get();
    return nullptr;
}

}  // namespace skeleton
