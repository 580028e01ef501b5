/*
 * Writes the contents of a loaded skeleton as JSON text: bones, slots, skins, animations, events
 * and the box of the setup pose. The lists are copied from the shared skeleton data, while the box
 * needs the live skeleton, which is put into a skin and posed for measuring. Measuring therefore
 * changes the node, which is left in the setup pose with the last skin tried.
 */
#include "SkeletonDump.h"

#include <json/json.h>

#include <cmath>

#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"

namespace host {

namespace {

using skeleton::Skeleton;
using skeleton::SkeletonData;

Json::Value nameOrNull(const std::string& name) { return name.empty() ? Json::Value() : Json::Value(name); }

// Rounded to a thousandth so that the output does not carry float noise.
Json::Value number(float v) { return Json::Value(std::round(double(v) * 1000.0) / 1000.0); }

// Clears the old skin before setting the new one, so that each try starts from the same state.
// When nothing has bounds, `out` is left alone, and a caller that passed a null value still holds
// null.
bool setupBounds(Skeleton& s, const skeleton::Skin* skin, Json::Value& out) {
    s.setSkin(nullptr);
    if (skin) s.setSkin(skin);
    s.setToSetupPose();
    s.updateWorldTransform();
    float minX, minY, maxX, maxY;
    if (!s.getBounds(minX, minY, maxX, maxY)) return false;
    out = Json::Value(Json::objectValue);
    out["x"] = number(minX);
    out["y"] = number(minY);
    out["width"] = number(maxX - minX);
    out["height"] = number(maxY - minY);
    return true;
}

}  // namespace

bool dumpSkeleton(skeleton::SkeletonNode& node, const std::string& skinName, std::string& json, std::string& why) {
    Skeleton* s = node.getSkeleton();
    if (!s) {
        why = "the skeleton is not loaded";
        return false;
    }
    const SkeletonData& data = s->getData();
    const skeleton::Skin* chosen = nullptr;
    // An empty name skips the lookup and leaves `chosen` null, which further down means that a
    // skin may be picked freely.
    if (!skinName.empty() && !(chosen = data.findSkin(skinName))) {
        why = "no skin " + skinName;
        return false;
    }

    Json::Value root(Json::objectValue);
    Json::Value& bones = root["bones"] = Json::Value(Json::arrayValue);
    for (const auto& b : data.bones) {
        Json::Value v(Json::objectValue);
        v["name"] = b.name;
        // A negative parent index marks a bone without a parent, written as null.
        v["parent"] = b.parent >= 0 ? Json::Value(data.bones[std::size_t(b.parent)].name) : Json::Value();
        bones.append(v);
    }
    Json::Value& slots = root["slots"] = Json::Value(Json::arrayValue);
    for (const auto& sl : data.slots) {
        Json::Value v(Json::objectValue);
        v["name"] = sl.name;
        v["bone"] = data.bones[std::size_t(sl.bone)].name;
        v["attachment"] = nameOrNull(sl.attachmentName);
        slots.append(v);
    }
    Json::Value& skins = root["skins"] = Json::Value(Json::arrayValue);
    for (const auto& skin : data.skins) {
        Json::Value v(Json::objectValue);
        v["name"] = skin->getName();
        Json::Value& bySlot = v["attachments"] = Json::Value(Json::objectValue);
        // Appending to a key that does not exist yet creates its array, so a slot appears here
        // only when the skin has an entry for it.
        for (const auto& e : skin->entries()) bySlot[data.slots[std::size_t(e.slotIndex)].name].append(e.name);
        skins.append(v);
    }
    Json::Value& animations = root["animations"] = Json::Value(Json::arrayValue);
    for (const auto& a : data.animations) {
        Json::Value v(Json::objectValue);
        v["name"] = a->getName();
        v["duration"] = number(a->getDuration());
        animations.append(v);
    }
    Json::Value& events = root["events"] = Json::Value(Json::arrayValue);
    for (const auto& e : data.events) events.append(e.name);

    Json::Value bounds;
    if (chosen) {
        // The result is not needed: a requested skin that shows nothing gives null bounds, and no
        // other skin is tried in its place.
        setupBounds(*s, chosen, bounds);
    } else if (!setupBounds(*s, nullptr, bounds)) {
        // Tries the skins in the order of the data and stops at the first with bounds; if none has
        // any, `bounds` stays null.
        for (const auto& skin : data.skins)
            if (setupBounds(*s, skin.get(), bounds)) break;
    }
    root["bounds"] = bounds;

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "  ";
    // These are significant digits, not decimals: 12.345 is written in full, 1234.567 as 1234.57.
    writer["precision"] = 6;
    json = Json::writeString(writer, root);
    return true;
}

}  // namespace host
