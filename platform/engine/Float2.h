#pragma once
// Two floats in one register for the per-node arithmetic of the frame walk
// (transform columns, vertex positions and texture coordinates). Where they stand
// in for scalar formulas they keep the same products and sums in the same order,
// so the results are the same.
#include <cstdint>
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

// Whether t neither turns nor scales (a = d = 1, b = c = 0, -0 counting as 0): four comparisons in one.
inline bool movesOnly(const AffineTransform& t) {
    using Float4 = float __attribute__((vector_size(16)));
    using Mask4 = int __attribute__((vector_size(16)));
    Float4 m;
    std::memcpy(&m, &t.a, sizeof m);
    const Mask4 same = m == Float4{1.f, 0.f, 0.f, 1.f};
    uint64_t halves[2];
    std::memcpy(halves, &same, sizeof halves);
    return (halves[0] & halves[1]) == ~uint64_t(0);
}

}  // namespace engine
