#pragma once
// Small skeletons for the hit tests, built from JSON text in the tests.
#include <memory>
#include <string>

#include "data/DataUtils.h"
#include "engine/FileUtils.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkeletonNode.h"

namespace uitest {

// Bones "key" at (100, 200), "turned" at (400, 300) turned by 30 degrees, "pair" at (700, 100)
// scaled (1.5, 0.5) carrying slots "left" and "right", "lonely" without slots. Slot "key" shows
// an 80 x 40 region, "turned" a 100 x 40 region, "box" a big bounding box on bone "key",
// "bare" nothing, "mesh" a triangle (500, 500), (600, 500), (550, 650).
inline const char* kHitSkeleton = R"({
 "skeleton": {"spine": "2.1.27", "width": 800, "height": 800},
 "bones": [
  {"name": "root"},
  {"name": "key", "parent": "root", "x": 100, "y": 200},
  {"name": "turned", "parent": "root", "x": 400, "y": 300, "rotation": 30},
  {"name": "pair", "parent": "root", "x": 700, "y": 100, "scaleX": 1.5, "scaleY": 0.5},
  {"name": "lonely", "parent": "root", "x": 300, "y": 600}
 ],
 "slots": [
  {"name": "key", "bone": "key", "attachment": "key"},
  {"name": "turned", "bone": "turned", "attachment": "turned"},
  {"name": "left", "bone": "pair", "attachment": "dot"},
  {"name": "right", "bone": "pair", "attachment": "dot"},
  {"name": "box", "bone": "key", "attachment": "box"},
  {"name": "bare", "bone": "root"},
  {"name": "mesh", "bone": "root", "attachment": "mesh"}
 ],
 "skins": {"default": {
  "key": {"key": {"width": 80, "height": 40}},
  "turned": {"turned": {"width": 100, "height": 40}},
  "left": {"dot": {"x": -30, "width": 20, "height": 20}},
  "right": {"dot": {"x": 30, "width": 20, "height": 20}},
  "box": {"box": {"type": "boundingbox", "vertices": [-300, -300, 300, -300, 300, 300, -300, 300]}},
  "mesh": {"mesh": {"type": "mesh", "vertices": [500, 500, 600, 500, 550, 650],
                    "uvs": [0, 0, 1, 0, 0.5, 1], "triangles": [0, 1, 2], "hull": 3}}
 }},
 "animations": {}
})";

inline std::shared_ptr<skeleton::SkeletonData> loadSkeleton(const std::string& json, float scale = 1.f) {
    skeleton::SkeletonJson reader(nullptr);
    reader.setScale(scale);
    return reader.readSkeletonData(json, "fixture");
}

inline skeleton::SkeletonNode* hitSkeletonNode(float scale = 1.f) {
    return skeleton::SkeletonNode::createWithData(loadSkeleton(kHitSkeleton, scale));
}

// Writes `json` scrambled with the build's key and an empty atlas as dir/animations/<name>.json
// and .atlas, the way the app ships its skeletons. `name` may hold folders.
inline void writeScrambledSkeleton(const std::string& dir, const std::string& name, std::string json) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string file = dir + "animations/" + name;
    files->createDirectory(file.substr(0, file.find_last_of('/')));
    encryptDecrypt(reinterpret_cast<unsigned char*>(json.data()), int(json.size()));
    files->writeStringToFile(json, dir + "animations/" + name + ".json");
    files->writeStringToFile("", dir + "animations/" + name + ".atlas");
}

}  // namespace uitest
