#pragma once
// --view-skeleton: an application that shows one skeleton, centred in the
// window at the game's GUI scale (window width / 800), with an optional skin
// and animation; a click logs the slots under the finger. It stands in for
// the game until the game's start-up exists.
#include <string>

#include "engine/Application.h"

namespace skeleton {
class SkeletonNode;
}

namespace host {

struct ViewerOptions {
    std::string name;  // e.g. "animations/home_screen"
    std::string skin;
    std::string animation;
    bool loop = false;
    // Without skin or animation: the first named skin and the first animation, looping.
    bool showcase = false;
};

class SkeletonViewer : public engine::Application {
public:
    explicit SkeletonViewer(ViewerOptions options) : options_(std::move(options)) {}
    // Runs the viewer's scene; false with error() set when the skeleton, skin or animation is unknown.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    const std::string& error() const { return error_; }
    skeleton::SkeletonNode* node() const { return node_; }

private:
    ViewerOptions options_;
    std::string error_;
    skeleton::SkeletonNode* node_ = nullptr;  // owned by the scene
};

}  // namespace host
