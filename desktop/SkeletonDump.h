#pragma once
// --dump-skeleton: what a skeleton file holds, as one JSON object, so that
// asset authors and tests can check names without opening a window.
#include <string>

namespace skeleton {
class SkeletonNode;
}

namespace host {

// {"bones":[{name,parent}], "slots":[{name,bone,attachment}], "skins":[{name,attachments:{slot:[names]}}],
//  "animations":[{name,duration}], "events":[names], "bounds":{x,y,width,height} or null}.
// Bounds are of the setup pose of a node loaded at scale 1, with `skin` when given, else with the
// default skin, else with the first skin that shows anything. False with `why` for an unknown skin.
bool dumpSkeleton(skeleton::SkeletonNode& node, const std::string& skin, std::string& json, std::string& why);

}  // namespace host
