#pragma once
// Two and four floats in one register through the compiler's vector extension (SSE on x86, NEON on
// ARM, plain code elsewhere, from one source), for the per-frame arithmetic of the node walk and
// the skeletons. Lane-wise operations round exactly like the scalar ones: where they stand in for
// scalar formulas they keep the same products and sums in the same order, so the results are the
// same.
#include <cstdint>
#include <cstring>

#include "engine/Types.h"

namespace engine {

using Float2 = float __attribute__((vector_size(8)));
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

inline Float2 loadFloat2(const float* p) {
    Float2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeFloat2(float* p, Float2 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 loadFloat4(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storeFloat4(float* p, const Float4& v) { std::memcpy(p, &v, sizeof v); }

// Lanes picked by index from one vector.
template <int A, int B, int C, int D, class V>
inline V shuffle4(const V& v) {
#if defined(__clang__)
    return __builtin_shufflevector(v, v, A, B, C, D);
#else
    return __builtin_shuffle(v, Int4{A, B, C, D});
#endif
}

// Whether t neither turns nor scales (a = d = 1, b = c = 0, -0 counting as 0): four comparisons in one.
inline bool movesOnly(const AffineTransform& t) {
    const Int4 same = loadFloat4(&t.a) == Float4{1.f, 0.f, 0.f, 1.f};
    uint64_t halves[2];
    std::memcpy(halves, &same, sizeof halves);
    return (halves[0] & halves[1]) == ~uint64_t(0);
}

}  // namespace engine
