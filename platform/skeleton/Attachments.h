#pragma once
// The four attachment kinds a slot can show, and their world vertices.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace skeleton {

struct AtlasRegion;
class Bone;
class Slot;

// Numbered as the file format numbers them; the game relies on these values.
enum class AttachmentType : int { Region = 0, BoundingBox = 1, Mesh = 2, SkinnedMesh = 3 };

class Attachment {
public:
    Attachment(std::string name, AttachmentType type) : name_(std::move(name)), type_(type) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    const std::string& getName() const { return name_; }
    AttachmentType getType() const { return type_; }

private:
    std::string name_;
    AttachmentType type_;
};

// Fields shared by the textured kinds.
struct TexturedPart {
    std::string path;                       // atlas region name
    const AtlasRegion* region = nullptr;    // null when the atlas lacks it: nothing is drawn
    engine::Color4F color;
};

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Region) {}

    // Corner order: bottom-left, top-left, top-right, bottom-right.
    enum { BLX = 0, BLY, TLX, TLY, TRX, TRY, BRX, BRY };

    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    float width = 32.f, height = 32.f;
    TexturedPart part;
    // Placement of the packed image inside the original, in pixels (from the atlas region).
    float regionOffsetX = 0.f, regionOffsetY = 0.f;
    float regionWidth = 32.f, regionHeight = 32.f;
    float regionOriginalWidth = 32.f, regionOriginalHeight = 32.f;

    float offset[8] = {};  // corners in the bone's space
    float uvs[8] = {};

    // Takes size, offsets and uvs from the region (or the attachment's own size without one).
    void setRegion(const AtlasRegion* region);
    // Recomputes `offset` from the fields above.
    void updateOffset();
    // 8 floats: corners in skeleton coordinates.
    void computeWorldVertices(const Bone& bone, float* out) const;
};

class BoundingBoxAttachment : public Attachment {
public:
    explicit BoundingBoxAttachment(std::string name) : Attachment(std::move(name), AttachmentType::BoundingBox) {}
    std::vector<float> vertices;  // bone space, x,y pairs
    void computeWorldVertices(const Bone& bone, float* out) const;
};

// What both mesh kinds share: the triangles and their texture coordinates.
class MeshBase : public Attachment {
public:
    using Attachment::Attachment;
    std::vector<float> regionUVs;    // 0..1 inside the region
    std::vector<float> uvs;          // in the page
    std::vector<uint16_t> triangles;
    std::vector<int> edges;
    int hullLength = 0;
    float width = 0.f, height = 0.f;
    TexturedPart part;

    void updateUVs();
};

class MeshAttachment : public MeshBase {
public:
    explicit MeshAttachment(std::string name) : MeshBase(std::move(name), AttachmentType::Mesh) {}
    std::vector<float> vertices;     // bone space, x,y pairs

    int worldVertexFloats() const { return int(vertices.size()); }
    // Uses the slot's deformed vertices when their count matches.
    void computeWorldVertices(const Slot& slot, float* out) const;
};

class SkinnedMeshAttachment : public MeshBase {
public:
    explicit SkinnedMeshAttachment(std::string name) : MeshBase(std::move(name), AttachmentType::SkinnedMesh) {}
    // Per vertex: the bone count n, then n bone indices.
    std::vector<int> bones;
    // Per influence: x, y in the bone's space, weight.
    std::vector<float> weights;

    int worldVertexFloats() const { return int(uvs.size()); }
    int influenceCount() const { return int(weights.size() / 3); }
    // The slot's deformed vertices, when present, hold two offsets per influence.
    void computeWorldVertices(const Slot& slot, float* out) const;
};

// Float count of the world vertices of an attachment (0 for none and bounding boxes).
int worldVertexFloats(const Attachment* attachment);
// Writes the world vertices of the slot's attachment to out (capacity floats);
// returns the float count written, 0 when none or when they do not fit.
int computeWorldVertices(const Slot& slot, float* out, int capacity);

}  // namespace skeleton
