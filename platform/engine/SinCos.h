#pragma once
// Sine and cosine of a node's rotation, in degrees, for the frame walk: inline
// and in single precision, where the library call costs as much again in
// calls and spills. The angle is first brought exactly to within 45 degrees of
// a quarter turn, so quarter turns give exact 0 and +-1 and the error elsewhere
// stays near 1e-7 for any angle (a float radian argument loses that for big ones).
#include <cmath>
#include <limits>

#include "engine/FloatVectors.h"

namespace engine {

// The matrix columns of a clockwise turn by `degrees`: {cos, -sin, sin, cos}.
inline void turnColumns(float degrees, float columns[4]) {
    if (!(std::fabs(degrees) < 8388608.f)) {  // 2^23 and beyond, infinities and NaN
        if (!std::isfinite(degrees)) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            columns[0] = columns[1] = columns[2] = columns[3] = nan;
            return;
        }
        degrees = std::fmod(degrees, 360.f);  // exact
    }
    // The nearest whole number of quarter turns: adding and taking away 1.5 * 2^23 rounds to it.
    const float quarters = (degrees * (1.f / 90.f) + 12582912.f) - 12582912.f;
    // Exact: quarters * 90 is below 2^24 and within a factor of two of degrees when not 0.
    const float x = (degrees - quarters * 90.f) * 0.017453292519943295f;
    const float x2 = x * x;
    // Minimax polynomials on [-pi/4, pi/4], sine and cosine side by side: sin x = x * (1 + x2 * ...),
    // cos x = 1 + x2 * (-1/2 + ...); approximation errors 4e-9 and 1e-10.
    Float2 p = Float2{0.f, 2.4438379114e-5f};
    p = p * x2 + Float2{-0.00019515216991f, -0.0013887366513f};
    p = p * x2 + Float2{0.0083321603015f, 0.041666645557f};
    p = p * x2 + Float2{-0.16666655242f, -0.5f};
    p = p * x2 + Float2{1.f, 1.f};
    const Float2 sc = p * Float2{x, 1.f};
    // A quarter turn on, (sin, cos) becomes (cos, -sin); 0 - v, not -v, so quarter turns give +0.
    // Picked in registers: read back from memory at an offset, the values would wait for the
    // stores that wrote them.
    const int k = int(quarters) & 3;
    const float sinK = k & 1 ? sc[1] : sc[0], cosK = k & 1 ? sc[0] : sc[1];
    const float sine = k & 2 ? 0.f - sinK : sinK, minusSine = k & 2 ? sinK : 0.f - sinK;
    const float cosine = (k + 1) & 2 ? 0.f - cosK : cosK;
    columns[0] = cosine;
    columns[1] = minusSine;
    columns[2] = sine;
    columns[3] = cosine;
}

inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    float columns[4];
    turnColumns(degrees, columns);
    sine = columns[2];
    cosine = columns[0];
}

}  // namespace engine
