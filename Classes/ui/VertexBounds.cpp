/*
 * Computes the hit-test boxes in one pass over the scaled pairs, leaving `out` untouched when it
 * returns false.
 */
#include "ui/VertexBounds.h"

#include <algorithm>

namespace Game {

engine::Rect emptyHitRect(const engine::Point& origin) {
    return engine::Rect(origin.x, origin.y, -1.f, -1.f);
}

bool scaledVertexBounds(const float* xy, int floatCount, float sx, float sy, engine::Rect& out) {
    if (!xy || floatCount < 2) {
        return false;
    }
    float minX = sx * xy[0], maxX = minX;
    float minY = sy * xy[1], maxY = minY;
    // The first pair seeds the limits. Testing i + 1 skips a trailing lone float: five floats give
    // two pairs.
    for (int i = 2; i + 1 < floatCount; i += 2) {
        const float x = sx * xy[i];
        const float y = sy * xy[i + 1];
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    out = engine::Rect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

}  // namespace Game
