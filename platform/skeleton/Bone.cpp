/*
 * Gives a bone its setup pose and converts points between world space and the bone's own space,
 * using the matrix and world position left by the last world transform update.
 */
#include <cmath>

#include "skeleton/Skeleton.h"

namespace skeleton {

Bone::Bone(const BoneData& d, Skeleton& s, Bone* p) : data(d), skeleton(s), parent(p) { setToSetupPose(); }

void Bone::setToSetupPose() {
    x = data.x;
    y = data.y;
    rotation = data.rotation;
    rotationIK = rotation;
    scaleX = data.scaleX;
    scaleY = data.scaleY;
    flipX = data.flipX;
    flipY = data.flipY;
}

void Bone::worldToLocal(float wx, float wy, float& lx, float& ly) const {
    const float det = m00 * m11 - m01 * m10;
    // A zero scale on either axis flattens the matrix, so no inverse exists and the local origin
    // is returned.
    if (det == 0.f) {
        lx = ly = 0.f;
        return;
    }
    const float dx = wx - worldX, dy = wy - worldY;
    lx = (m11 * dx - m01 * dy) / det;
    ly = (m00 * dy - m10 * dx) / det;
}

void Bone::localToWorld(float lx, float ly, float& wx, float& wy) const {
    wx = lx * m00 + ly * m01 + worldX;
    wy = lx * m10 + ly * m11 + worldY;
}

}  // namespace skeleton
