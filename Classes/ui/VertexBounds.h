#pragma once
// Boxes around flat vertex lists (x0, y0, x1, y1, ...), the geometry under the
// skeleton hit tests.
#include "engine/Types.h"

namespace Game {

// A rectangle that contains no point (negative size), at `origin`.
engine::Rect emptyHitRect(const engine::Point& origin);

// Box around the (x, y) pairs of `xy` after multiplying x by sx and y by sy. Minima and maxima
// are taken after scaling, so a mirrored node still gets a non-negative size. False when
// there is no pair.
bool scaledVertexBounds(const float* xy, int floatCount, float sx, float sy, engine::Rect& out);

}  // namespace Game
