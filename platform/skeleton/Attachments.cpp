/*
 * Places attachments in skeleton coordinates and maps their texture coordinates onto the atlas
 * page. setRegion and updateUVs prepare the data for a region; the computeWorldVertices functions
 * then combine it with the bones' current transforms, so those must be up to date first. Regions
 * and plain meshes follow the slot's one bone, while skinned meshes blend several. The free
 * computeWorldVertices picks the kind for a slot and checks the output's capacity, which the
 * methods themselves do not.
 */
#include "skeleton/Attachments.h"

#include <cmath>

#include "skeleton/Atlas.h"
#include "engine/FloatVectors.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

using engine::Float4;
using engine::loadFloat4;
using engine::shuffle4;
using engine::storeFloat4;

// Bone transform plus the skeleton's position, read once: the output floats could alias the
// bone's, so reading them per point would reload them after every store.
struct PointTransform {
    explicit PointTransform(const Bone& bone)
        : m00(bone.m00), m01(bone.m01), m10(bone.m10), m11(bone.m11), worldX(bone.worldX), worldY(bone.worldY),
          skeletonX(bone.skeleton.x), skeletonY(bone.skeleton.y) {}
    void apply(const float* in, float* out, std::size_t floats) const {
        // An odd last float is ignored, since points are read as x,y pairs.
        for (std::size_t i = 0; i + 1 < floats; i += 2) {
            const float x = in[i], y = in[i + 1];
            out[i] = x * m00 + y * m01 + worldX + skeletonX;
            out[i + 1] = x * m10 + y * m11 + worldY + skeletonY;
        }
    }
    float m00, m01, m10, m11, worldX, worldY, skeletonX, skeletonY;
};

// The four corners of a region, two points to a vector, in the scalar loop's order of operations
// so the result is the same to the bit.
[[gnu::always_inline]] inline void regionWorldVertices(const float* offset, const Bone& bone, float* out) {
    const float sx = bone.skeleton.x, sy = bone.skeleton.y;
    const Float4 mx = {bone.m00, bone.m10, bone.m00, bone.m10}, my = {bone.m01, bone.m11, bone.m01, bone.m11};
    const Float4 w = {bone.worldX, bone.worldY, bone.worldX, bone.worldY}, k = {sx, sy, sx, sy};
    for (int half = 0; half < 2; ++half) {
        // From p = (x0, y0, x1, y1) come x = (x0, x0, x1, x1) and y = (y0, y0, y1, y1). Lanes 0
        // and 2 use m00 and m01, lanes 1 and 3 use m10 and m11, so the sum is two finished x,y
        // pairs.
        const Float4 p = loadFloat4(offset + 4 * half);
        const Float4 x = shuffle4<0, 0, 2, 2>(p), y = shuffle4<1, 1, 3, 3>(p);
        storeFloat4(out + 4 * half, x * mx + y * my + w + k);
    }
}

// Page coordinates of region-relative uvs; rotated regions swap the axes and flip v.
void regionUVsToPage(const AtlasRegion* region, const std::vector<float>& regionUVs, std::vector<float>& uvs) {
    uvs.resize(regionUVs.size());
    const float u = region ? region->u : 0.f, v = region ? region->v : 0.f;
    const float w = region ? region->u2 - u : 1.f, h = region ? region->v2 - v : 1.f;
    const bool rotate = region && region->rotate;
    for (std::size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        if (rotate) {
            // In a rectangle of u 0.5 to 0.55 and v 0.5 to 0.8, the image's top-left (0, 0) lands
            // at (0.5, 0.8) and its top-right (1, 0) at (0.5, 0.5).
            uvs[i] = u + regionUVs[i + 1] * w;
            uvs[i + 1] = v + h - regionUVs[i] * h;
        } else {
            uvs[i] = u + regionUVs[i] * w;
            uvs[i + 1] = v + regionUVs[i + 1] * h;
        }
    }
}

}  // namespace

// Set the size, scale, rotation and position before this call, since they go into `offset` at its
// end; after a later change, call updateOffset again.
void RegionAttachment::setRegion(const AtlasRegion* region) {
    part.region = region;
    if (region) {
        regionOffsetX = region->offsetX;
        regionOffsetY = region->offsetY;
        regionWidth = float(region->width);
        regionHeight = float(region->height);
        regionOriginalWidth = float(region->originalWidth);
        regionOriginalHeight = float(region->originalHeight);
        const float u = region->u, v = region->v, u2 = region->u2, v2 = region->v2;
        if (region->rotate) {
            const float r[8] = {u2, v2, u, v2, u, v, u2, v};
            for (int i = 0; i < 8; ++i) uvs[i] = r[i];
        } else {
            const float r[8] = {u, v2, u, v, u2, v, u2, v2};
            for (int i = 0; i < 8; ++i) uvs[i] = r[i];
        }
    } else {
        // Without a region the attachment still has its own size, for hit tests and bounds.
        regionOffsetX = regionOffsetY = 0.f;
        regionWidth = regionOriginalWidth = width;
        regionHeight = regionOriginalHeight = height;
        const float r[8] = {0.f, 1.f, 0.f, 0.f, 1.f, 0.f, 1.f, 1.f};
        for (int i = 0; i < 8; ++i) uvs[i] = r[i];
    }
    updateOffset();
}

void RegionAttachment::updateOffset() {
    // With width 100, original width 50, region offset 5, packed width 40 and scale 1, the factor
    // is 2, left is -50 + 10 = -40 and right is -40 + 80 = 40. An original size of zero gives
    // factor 0, so the quad has no area and nothing is divided by zero.
    const float factorX = regionOriginalWidth != 0.f ? width / regionOriginalWidth * scaleX : 0.f;
    const float factorY = regionOriginalHeight != 0.f ? height / regionOriginalHeight * scaleY : 0.f;
    const float left = -width / 2.f * scaleX + regionOffsetX * factorX;
    const float bottom = -height / 2.f * scaleY + regionOffsetY * factorY;
    const float right = left + regionWidth * factorX;
    const float top = bottom + regionHeight * factorY;
    const float radians = engine::degreesToRadians(rotation);
    const float c = std::cos(radians), s = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 8; i += 2) {
        // Rotates about the attachment's own origin and then moves by x, y, so the position itself
        // is not rotated.
        offset[i] = corners[i] * c - corners[i + 1] * s + x;
        offset[i + 1] = corners[i] * s + corners[i + 1] * c + y;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    regionWorldVertices(offset, bone, out);
}

// `out` needs room for vertices.size() floats. The free computeWorldVertices writes nothing for
// bounding boxes, so this has to be called directly.
void BoundingBoxAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    PointTransform(bone).apply(vertices.data(), out, vertices.size());
}

// Must run again after the region or regionUVs change. It also sizes `uvs`, from which a skinned
// mesh takes its vertex count.
void MeshBase::updateUVs() { regionUVsToPage(part.region, regionUVs, uvs); }

void MeshAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    // Slot vertices replace the mesh's own here, whereas for a skinned mesh they are offsets to
    // add.
    const std::vector<float>& source =
        slot.attachmentVertices.size() == vertices.size() ? slot.attachmentVertices : vertices;
    PointTransform(slot.bone).apply(source.data(), out, source.size());
}

// Reads the influences of each vertex in step from its arrays. With bones = {2, 0, 3, 1, 4},
// vertex 0 blends bones 0 and 3 and vertex 1 follows bone 4; b ends at 5, w at 9 and f at 6. The
// arrays must agree with the size of `uvs`, and bone indices must be valid in the skeleton's list.
void SkinnedMeshAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    const std::vector<Bone>& skeletonBones = slot.bone.skeleton.getBones();
    // Nine weight floats mean three influences, so six deform floats are expected; with another
    // count the mesh stays undeformed.
    const float* deform =
        slot.attachmentVertices.size() == weights.size() / 3 * 2 && !slot.attachmentVertices.empty()
            ? slot.attachmentVertices.data()
            : nullptr;
    const float sx = slot.bone.skeleton.x, sy = slot.bone.skeleton.y;
    std::size_t b = 0, w = 0, f = 0;
    for (std::size_t v = 0; v + 1 < uvs.size(); v += 2) {
        float wx = 0.f, wy = 0.f;
        const int count = bones[b++];
        for (int k = 0; k < count; ++k, ++b, w += 3, f += 2) {
            const Bone& bone = skeletonBones[std::size_t(bones[b])];
            float vx = weights[w], vy = weights[w + 1];
            if (deform) {
                vx += deform[f];
                vy += deform[f + 1];
            }
            const float weight = weights[w + 2];
            wx += (vx * bone.m00 + vy * bone.m01 + bone.worldX) * weight;
            wy += (vx * bone.m10 + vy * bone.m11 + bone.worldY) * weight;
        }
        // The skeleton's position is added once, after the blend, so the weights do not scale it.
        out[v] = wx + sx;
        out[v + 1] = wy + sy;
    }
}

int worldVertexFloats(const Attachment* attachment) {
    if (!attachment) return 0;
    switch (attachment->getType()) {
        case AttachmentType::Region: return 8;
        case AttachmentType::Mesh: return static_cast<const MeshAttachment*>(attachment)->worldVertexFloats();
        case AttachmentType::SkinnedMesh:
            return static_cast<const SkinnedMeshAttachment*>(attachment)->worldVertexFloats();
        case AttachmentType::BoundingBox: return 0;
    }
    return 0;
}

int computeWorldVertices(const Slot& slot, float* out, int capacity) {
    const Attachment* a = slot.getAttachment();
    if (a && a->getType() == AttachmentType::Region) {  // the usual attachment, without the general checks
        if (capacity < 8) return 0;
        regionWorldVertices(static_cast<const RegionAttachment*>(a)->offset, slot.bone, out);
        return 8;
    }
    const int n = worldVertexFloats(a);
    // A null attachment also gives 0, so `a` can be dereferenced below. When the vertices do not
    // fit, `out` is left untouched rather than partly filled.
    if (n == 0 || n > capacity) return 0;
    switch (a->getType()) {
        case AttachmentType::Region:
            static_cast<const RegionAttachment*>(a)->computeWorldVertices(slot.bone, out);
            break;
        case AttachmentType::Mesh: static_cast<const MeshAttachment*>(a)->computeWorldVertices(slot, out); break;
        case AttachmentType::SkinnedMesh:
            static_cast<const SkinnedMeshAttachment*>(a)->computeWorldVertices(slot, out);
            break;
        case AttachmentType::BoundingBox: return 0;
    }
    return n;
}

}  // namespace skeleton
