#pragma once
// The splash screen: the boy's opening animation with its sound, played once
// at launch. When the animation completes the home screen replaces it. It has
// no back key, no touches and no timer of its own.
#include "engine/Layer.h"

namespace skeleton {
class SkeletonNode;
}

namespace Game {

class TexturePreloader;

class SplashScene : public engine::Layer {
public:
    static SplashScene* create();
    ~SplashScene() override;
    bool init() override;

    // The hand-over at the end of the animation: sounds stop, the home screen replaces the
    // splash (first entry) without a transition.
    void onAnimationComplete();

    skeleton::SkeletonNode* getSkeleton() const { return splashSkeleton; }
    // Decodes the home screen's textures while the splash plays.
    TexturePreloader* getPreloader() const { return preloader; }

private:
    skeleton::SkeletonNode* splashSkeleton = nullptr;
    TexturePreloader* preloader = nullptr;  // retained
};

}  // namespace Game
