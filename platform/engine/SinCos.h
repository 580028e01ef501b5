#pragma once
// Sine and cosine of a node's rotation, in degrees, for the frame walk: inline
// and in single precision, where the library call costs as much again in
// calls and spills. The angle is first brought exactly to within 45 degrees of
// a quarter turn, so quarter turns give exact 0 and +-1 and the error elsewhere
// stays near 1e-7 for any angle (a float radian argument loses that for big ones).
#include <cmath>
#include <limits>

namespace engine {

inline void sinCosDegrees(float degrees, float& sine, float& cosine) {
    if (!(std::fabs(degrees) < 8388608.f)) {  // 2^23 and beyond, infinities and NaN
        if (!std::isfinite(degrees)) {
            sine = cosine = std::numeric_limits<float>::quiet_NaN();
            return;
        }
        degrees = std::fmod(degrees, 360.f);  // exact
    }
    // The nearest whole number of quarter turns: adding and taking away 1.5 * 2^23 rounds to it.
    const float quarters = (degrees * (1.f / 90.f) + 12582912.f) - 12582912.f;
    // Exact: quarters * 90 is below 2^24 and within a factor of two of degrees when not 0.
    const float x = (degrees - quarters * 90.f) * 0.017453292519943295f;
    const float x2 = x * x;
    // Minimax polynomials on [-pi/4, pi/4]: relative error 4e-9 (sine), absolute 1e-10 (cosine).
    const float s = x + x * x2 * (-0.16666655242f + x2 * (0.0083321603015f + x2 * -0.00019515216991f));
    const float c = 1.f - 0.5f * x2 + x2 * x2 * (0.041666645557f + x2 * (-0.0013887366513f + x2 * 2.4438379114e-5f));
    // A quarter turn on: sin -> cos -> -sin -> -cos. 0 - v, not -v, so quarter turns give +0.
    const float turn[4] = {s, c, 0.f - s, 0.f - c};
    const int q = int(quarters);
    sine = turn[q & 3];
    cosine = turn[(q + 1) & 3];
}

}  // namespace engine
