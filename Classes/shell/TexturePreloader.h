#pragma once
// Decodes images on a worker thread while a screen plays, so that the next
// screen finds its textures in the cache instead of decoding them in the frame
// that first shows it. The decoded textures are put into the texture cache on
// the main thread and kept until the preloader goes.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Texture2D;
}

namespace Game {

class TexturePreloader : public engine::Ref {
public:
    // Starts decoding the pages of the atlases (asset paths, e.g. "animations/bg.atlas") and the
    // images. Files that are missing are left to the screen that needs them. Autoreleased.
    static TexturePreloader* create(const std::vector<std::string>& atlases, const std::vector<std::string>& images);
    ~TexturePreloader() override;

    // True once every texture is in the cache (or given up).
    bool isDone() const { return done; }

    // The page images of a text atlas, as asset paths beside it; empty when it cannot be read.
    static std::vector<std::string> atlasPages(const std::string& atlasPath);

private:
    struct Job;
    TexturePreloader() = default;
    void start(std::vector<std::string> images);

    std::shared_ptr<Job> job;
    std::thread worker;
    std::vector<engine::Texture2D*> kept;  // retained
    bool done = false;
};

}  // namespace Game
