/*
 * Turns one or two bones toward a target by writing rotationIK alone; the posed rotation stays as
 * it is. The bone count picks the solver. Both solvers read world positions and scales, so these
 * must be current before the call, and the world transforms of the moved bones and those below
 * them must be recomputed after it.
 */
#include <algorithm>
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {

constexpr float kPi = 3.14159265358979f;

// World rotation that points a bone's x axis along `angle` (degrees), given its flips.
float rotationForDirection(const Bone& bone, float angle) {
    // A flip on X mirrors the axis to 180 - rotation: to point along 30 degrees the bone needs a
    // rotation of 150.
    if (bone.worldFlipX && !bone.worldFlipY) return 180.f - angle;
    if (bone.worldFlipY && !bone.worldFlipX) return -angle;
    if (bone.worldFlipX && bone.worldFlipY) return angle - 180.f;
    return angle;
}

float parentRotation(const Bone& bone) {
    return bone.parent && bone.data.inheritRotation ? bone.parent->worldRotation : 0.f;
}

}  // namespace

IkConstraint::IkConstraint(const IkConstraintData& d, Skeleton& skeleton)
    : data(d), mix(d.mix), bendDirection(d.bendDirection) {
    // These point into the skeleton's bone vector, which must be complete by now, as growing it
    // would leave them dangling.
    for (int index : d.bones) bones.push_back(&skeleton.getBones()[std::size_t(index)]);
    target = &skeleton.getBones()[std::size_t(d.target)];
}

void IkConstraint::apply() {
    if (!target || bones.empty()) return;
    if (bones.size() == 1) apply(*bones[0], target->worldX, target->worldY, mix);
    else apply(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, mix);
}

void IkConstraint::apply(Bone& bone, float targetX, float targetY, float alpha) {
    const float angle = std::atan2(targetY - bone.worldY, targetX - bone.worldX) * 180.f / kPi;
    const float wanted = rotationForDirection(bone, angle) - parentRotation(bone);
    // Wrapping takes the short way round: from 170 to -170 the difference of -340 becomes 20, so
    // an alpha of 0.5 gives 180.
    bone.rotationIK = bone.rotation + wrapDegrees(wanted - bone.rotation) * alpha;
}

// Law of cosines in world space; flips are not taken into account for the pair.
void IkConstraint::apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDir, float alpha) {
    if (alpha == 0.f) {
        parent.rotationIK = parent.rotation;
        child.rotationIK = child.rotation;
        return;
    }
    float cx = child.x, cy = child.y;
    // With other bones in between, the child's position goes through world space to reach the
    // parent's space.
    if (child.parent != &parent && child.parent) {
        float wx, wy;
        child.parent->localToWorld(child.x, child.y, wx, wy);
        parent.worldToLocal(wx, wy, cx, cy);
    }
    const float lx = cx * parent.worldScaleX, ly = cy * parent.worldScaleY;
    const float len1 = std::sqrt(lx * lx + ly * ly);
    const float len2 = child.data.length * child.worldScaleX;
    // A segment of almost no length would make the cosine below divide by nearly zero, so only the
    // child is aimed.
    if (len1 * len2 < 1e-4f) {
        apply(child, targetX, targetY, alpha);
        return;
    }
    const float offset = std::atan2(ly, lx);
    const float dx = targetX - parent.worldX, dy = targetY - parent.worldY;
    // Lengths 3 and 4 with a distance of 5 give cosine 0, a bend of 90 degrees. A target out of
    // reach is clamped, which leaves the pair straight or fully folded and keeps acos in its
    // domain.
    const float cosBend = std::clamp((dx * dx + dy * dy - len1 * len1 - len2 * len2) / (2.f * len1 * len2), -1.f, 1.f);
    const float bend = std::acos(cosBend) * (bendDir < 0 ? -1.f : 1.f);
    const float towardTarget = std::atan2(dy, dx);
    const float parentDirection = towardTarget - std::atan2(len2 * std::sin(bend), len1 + len2 * std::cos(bend));
    const float toDegrees = 180.f / kPi;

    // The child may sit off the parent's x axis; offset is that angle, taken out here and added
    // back for the child.
    const float parentWorld = (parentDirection - offset) * toDegrees;
    const float parentLocal = parentWorld - parentRotation(parent);
    float childLocal = (bend + offset) * toDegrees;
    if (!child.data.inheritRotation) childLocal = (parentDirection + bend) * toDegrees;
    else if (child.parent != &parent && child.parent)
        childLocal = (parentDirection + bend) * toDegrees -
                     (child.parent->worldRotation + parentWorld - parent.worldRotation);

    parent.rotationIK = parent.rotation + wrapDegrees(parentLocal - parent.rotation) * alpha;
    child.rotationIK = child.rotation + wrapDegrees(childLocal - child.rotation) * alpha;
}

}  // namespace skeleton
