#pragma once
// Text atlas: pages (one image each) holding named rectangular regions.
//
// A rotated region is stored turned a quarter turn counter-clockwise in its
// page: the image's top edge runs up the left side of its footprint, which is
// `size` with width and height swapped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace skeleton {

enum class AtlasFilter { Nearest, Linear, MipMap, MipMapNearestNearest, MipMapLinearNearest, MipMapNearestLinear, MipMapLinearLinear };
enum class AtlasWrap { ClampToEdge, Repeat };

struct AtlasPage {
    std::string name;      // image file name as written in the atlas
    std::string path;      // the atlas folder joined with the name
    int width = 0;         // from `size:`, else from the loaded texture
    int height = 0;
    std::string format = "RGBA8888";
    AtlasFilter minFilter = AtlasFilter::Nearest;
    AtlasFilter magFilter = AtlasFilter::Nearest;
    AtlasWrap uWrap = AtlasWrap::ClampToEdge;
    AtlasWrap vWrap = AtlasWrap::ClampToEdge;
    engine::RefPtr<engine::Texture2D> texture;  // null when the image could not be loaded
};

struct AtlasRegion {
    std::string name;
    const AtlasPage* page = nullptr;
    int x = 0, y = 0;                  // top-left corner in the page, pixels
    int width = 0, height = 0;         // packed size, unrotated
    int originalWidth = 0, originalHeight = 0;  // size before whitespace was stripped
    float offsetX = 0.f, offsetY = 0.f;         // of the packed image inside the original
    int index = -1;
    bool rotate = false;
    int splits[4] = {0, 0, 0, 0};
    int pads[4] = {0, 0, 0, 0};
    bool hasSplits = false;
    bool hasPads = false;
    // Texture coordinates of the footprint, v down from the page's top row.
    float u = 0.f, v = 0.f, u2 = 0.f, v2 = 0.f;
};

class Atlas {
public:
    // Loads a page image given its full path; may return null (the page then draws nothing).
    using TextureLoader = std::function<engine::Texture2D*(const std::string& fullPath)>;

    // Parses atlas text. `folder` is prefixed to page names (with a '/' between when not empty).
    // Malformed lines are logged (naming `source` when given) and skipped; never fails.
    static std::shared_ptr<Atlas> parse(const std::string& text, const std::string& folder,
                                        const TextureLoader& loader, const std::string& source = "");

    const AtlasRegion* findRegion(const std::string& name) const;
    const std::vector<std::unique_ptr<AtlasPage>>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    // Lines ignored and pages without a size, each logged by parse.
    int getProblemCount() const { return problems_; }

private:
    std::vector<std::unique_ptr<AtlasPage>> pages_;
    std::vector<AtlasRegion> regions_;
    int problems_ = 0;
};

}  // namespace skeleton
