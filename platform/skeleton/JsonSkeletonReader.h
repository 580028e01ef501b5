#pragma once
// Internal to SkeletonJson: one read of one document.
#include <json/json.h>

#include <memory>
#include <string>

#include "skeleton/JsonFields.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

class Atlas;
class Animation;
class CurveTimeline;

class JsonSkeletonReader {
public:
    JsonSkeletonReader(const Atlas* atlas, float scale, Problems& problems)
        : atlas_(atlas), scale_(scale), problems_(problems) {}

    void read(const Json::Value& root, SkeletonData& data);

private:
    // False when `value` is absent, or (reported as "<what> should be ...") not of `kind`.
    bool given(const Json::Value& value, Json::ValueType kind, const std::string& what);
    void readBones(const Json::Value& list);
    void readIk(const Json::Value& list);
    void readSlots(const Json::Value& list);
    void readSkins(const Json::Value& skins);
    void readEvents(const Json::Value& events);
    std::unique_ptr<Attachment> readAttachment(const Json::Value& map, const std::string& key, int slotIndex);
    // The fields both mesh kinds share; false (reported) when they do not fit `vertexCount`.
    bool readMeshCommon(const Fields& f, MeshBase& mesh, int vertexCount);
    const AtlasRegion* findRegion(const std::string& path, const std::string& what);

    // Animations (SkeletonJsonAnimations.cpp).
    void readAnimations(const Json::Value& animations);
    std::unique_ptr<Animation> readAnimation(const std::string& name, const Json::Value& map);
    void readBoneTimelines(const std::string& anim, const Json::Value& bones, std::vector<std::unique_ptr<class Timeline>>& out);
    void readSlotTimelines(const std::string& anim, const Json::Value& slots, std::vector<std::unique_ptr<Timeline>>& out);
    void readIkTimelines(const std::string& anim, const Json::Value& ik, std::vector<std::unique_ptr<Timeline>>& out);
    void readFfdTimelines(const std::string& anim, const Json::Value& ffd, std::vector<std::unique_ptr<Timeline>>& out);
    void readDrawOrder(const std::string& anim, const Json::Value& keys, std::vector<std::unique_ptr<Timeline>>& out);
    void readEventKeys(const std::string& anim, const Json::Value& keys, std::vector<std::unique_ptr<Timeline>>& out);
    void readCurve(const Fields& key, CurveTimeline& timeline, int frame);
    // The key objects of a timeline sorted by time (stable); reports and skips what is not an object.
    std::vector<const Json::Value*> keysOf(const Json::Value& list, const std::string& what);

    const Atlas* atlas_;
    float scale_;
    Problems& problems_;
    SkeletonData* data_ = nullptr;
};

}  // namespace skeleton
