#pragma once
// The splash screen: the boy's opening animation with its sound, played once
// at launch. When the animation completes the screen the app names (the home
// screen) replaces it. It has no back key, no touches and no timer of its own.
#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {
class Scene;
}

namespace skeleton {
class SkeletonNode;
}

namespace Game {

class TexturePreloader;

class SplashScene : public engine::Layer {
public:
    // What comes after the splash; the app, which knows the screens, says.
    struct NextScreen {
        std::vector<std::string> atlases;              // decoded while the splash plays
        std::function<engine::Scene*()> createScene;  // built at the hand-over
    };

    static SplashScene* create(NextScreen next);
    ~SplashScene() override;
    bool init(NextScreen next);

    // The hand-over at the end of the animation: sounds stop, the next screen replaces the
    // splash without a transition.
    void onAnimationComplete();

    skeleton::SkeletonNode* getSkeleton() const { return splashSkeleton; }
    // Decodes the next screen's textures while the splash plays.
    TexturePreloader* getPreloader() const { return preloader; }

private:
    using engine::Layer::init;

    skeleton::SkeletonNode* splashSkeleton = nullptr;
    TexturePreloader* preloader = nullptr;  // retained
    std::function<engine::Scene*()> createNext;
};

}  // namespace Game
