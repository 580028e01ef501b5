/*
 * Checks a sine and cosine function that takes degrees: exact results at quarter turns, a small
 * error elsewhere, and NaN for angles that are not finite. The accuracy test compares it with a
 * double-precision reference that reduces the angle before converting to radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/SinCos.h"

using engine::sinCosDegrees;

namespace {

// Reference in double: the remainder by 360 is exact, so big angles keep their meaning.
void reference(float degrees, double& s, double& c) {
    const double r = std::fmod(double(degrees), 360.0) * (3.14159265358979323846 / 180.0);
    s = std::sin(r);
    c = std::cos(r);
}

}  // namespace

TEST(SinCosDegrees, QuarterTurnsAreExact) {
    const struct {
        float degrees, sine, cosine;
    } cases[] = {
        {0, 0, 1},     {90, 1, 0},     {180, 0, -1},    {270, -1, 0},      {360, 0, 1},
        {-90, -1, 0},  {-180, 0, -1},  {-270, 1, 0},    {450, 1, 0},       {-7200, 0, 1},
        {90000, 0, 1}, {8388360, 0, 1}, {33554250, 1, 0}, {-33554250, -1, 0}, {12079595520.f, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        // 2 is no possible sine or cosine, so a result left unwritten fails.
        float s = 2, co = 2;
        sinCosDegrees(c.degrees, s, co);
        EXPECT_EQ(s, c.sine);
        EXPECT_EQ(co, c.cosine);
    }
}

TEST(SinCosDegrees, StaysWithinAFewTenMillionthsOfTheTrueValue) {
    std::vector<float> angles;
    for (float d = -1080.f; d <= 1080.f; d += 0.0173f) angles.push_back(d);
    // Near the ends of the exact reduction and far beyond it.
    for (float d : {44.999996f, 45.f, 45.000004f, 134.99998f, 1e5f + 0.25f, 8388607.5f, 8388608.f, 8388610.f,
                    123456789.f, -987654321.f, 3e38f})
        angles.push_back(d);
    for (float d : angles) {
        float s, c;
        sinCosDegrees(d, s, c);
        double rs, rc;
        reference(d, rs, rc);
        // ASSERT stops at the first miss instead of reporting thousands of angles.
        ASSERT_NEAR(s, rs, 2e-7) << d;
        ASSERT_NEAR(c, rc, 2e-7) << d;
    }
}

TEST(SinCosDegrees, NonFiniteAnglesGiveNaN) {
    for (float d : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()}) {
        // Starting from ordinary numbers proves that the call itself writes the NaN.
        float s = 0, c = 0;
        sinCosDegrees(d, s, c);
        EXPECT_TRUE(std::isnan(s));
        EXPECT_TRUE(std::isnan(c));
    }
}
