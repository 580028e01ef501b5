#pragma once
// Four floats at a time through the compiler's vector extension: one source for SSE on x86, NEON
// on ARM and plain code elsewhere. Lane-wise operations round exactly like the scalar ones.
#include <cstring>

namespace skeleton {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int __attribute__((vector_size(16)));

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

}  // namespace skeleton
