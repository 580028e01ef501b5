#pragma once
// Two floats in one register for the per-node arithmetic of the frame walk
// (transform columns, vertex positions and texture coordinates). Written with the
// same products and sums, in the same order, as the scalar formulas they replace.
#include <cstring>

#include "engine/Types.h"

namespace engine {

using Float2 = float __attribute__((vector_size(8)));

inline Float2 loadFloat2(const float* p) {
    Float2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeFloat2(float* p, Float2 v) { std::memcpy(p, &v, sizeof v); }

}  // namespace engine
