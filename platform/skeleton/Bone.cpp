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

void Bone::updateWorldTransform() {
    if (parent) {
        worldX = x * parent->m00 + y * parent->m01 + parent->worldX;
        worldY = x * parent->m10 + y * parent->m11 + parent->worldY;
        if (data.inheritScale) {
            worldScaleX = parent->worldScaleX * scaleX;
            worldScaleY = parent->worldScaleY * scaleY;
        } else {
            worldScaleX = scaleX;
            worldScaleY = scaleY;
        }
        worldRotation = data.inheritRotation ? parent->worldRotation + rotationIK : rotationIK;
        worldFlipX = parent->worldFlipX != flipX;
        worldFlipY = parent->worldFlipY != flipY;
    } else {
        worldX = skeleton.flipX ? -x : x;
        worldY = skeleton.flipY ? -y : y;
        worldScaleX = scaleX;
        worldScaleY = scaleY;
        worldRotation = rotationIK;
        worldFlipX = skeleton.flipX != flipX;
        worldFlipY = skeleton.flipY != flipY;
    }
    if (worldRotation != cachedRotation_) {
        const float radians = engine::degreesToRadians(worldRotation);
        cachedCos_ = std::cos(radians);
        cachedSin_ = std::sin(radians);
        cachedRotation_ = worldRotation;
    }
    const float c = cachedCos_, s = cachedSin_;
    m00 = c * worldScaleX;
    m01 = -s * worldScaleY;
    m10 = s * worldScaleX;
    m11 = c * worldScaleY;
    if (worldFlipX) {
        m00 = -m00;
        m01 = -m01;
    }
    if (worldFlipY) {
        m10 = -m10;
        m11 = -m11;
    }
}

void Bone::worldToLocal(float wx, float wy, float& lx, float& ly) const {
    const float det = m00 * m11 - m01 * m10;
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
