// Timelines: curves, bone and slot keys, draw order, events.
#include <cmath>
#include <vector>

#include "SkeletonTestSupport.h"
#include "skeleton/Animation.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;
using skeleton_test::load;

namespace {

// The exact cubic from (0,0) to (1,1): y at the x = progress, by bisection on t.
float bezierAt(float cx1, float cy1, float cx2, float cy2, float progress) {
    // One coordinate of the cubic with its end points fixed at 0 and 1, which is why the t * t * t
    // term has no control value.
    auto coord = [](float t, float c1, float c2) {
        const float u = 1 - t;
        return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
    };
    float lo = 0, hi = 1;
    // Halves the range of t until float precision is used up. This needs x to rise steadily with
    // t, as it does for control x values within 0..1.
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (coord(mid, cx1, cx2) < progress ? lo : hi) = mid;
    }
    return coord((lo + hi) / 2, cy1, cy2);
}

// The setup pose is deliberately not neutral: rotation 10, x 1 and scaleX 2 show whether a key is
// added to the setup value or multiplied with it. Slot names are single letters so that a draw
// order can be read as a word.
const char* kBones = R"({
  "bones": [{"name": "root", "rotation": 10, "x": 1, "scaleX": 2}],
  "slots": [{"name": "a", "bone": "root", "attachment": "one"}, {"name": "b", "bone": "root"},
            {"name": "c", "bone": "root"}, {"name": "d", "bone": "root"}],
  "skins": {"default": {"a": {"one": {}, "two": {}}}},
  "events": {"step": {"int": 7, "string": "left"}},
  "animations": {
    "curves": {"bones": {"root": {
        "translate": [{"time": 0, "x": 0, "curve": [0.25, 0, 0.75, 1]}, {"time": 2, "x": 100}],
        "scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"}, {"time": 1, "x": 3, "y": 0.5}],
        "rotate": [{"time": 0, "angle": 170}, {"time": 1, "angle": -170}]}}},
    "slots": {"slots": {"a": {
        "color": [{"time": 0, "color": "ff000000"}, {"time": 1, "color": "0000ffff"}],
        "attachment": [{"time": 0, "name": "two"}, {"time": 0.5, "name": null}]}}},
    "order": {"drawOrder": [{"time": 0, "offsets": [{"slot": "a", "offset": 2}]}, {"time": 1}]},
    "steps": {"events": [{"time": 0, "name": "step"}, {"time": 0.5, "name": "step", "int": 9},
                         {"time": 1, "name": "step"}]}}})";

}  // namespace

TEST(SkeletonAnimation, BezierKeyFollowsTheCurve) {
    auto data = load(kBones);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& a = *data->findAnimation("curves");
    // The longest timeline decides: translate ends at 2 while scale and rotate end at 1.
    EXPECT_FLOAT_EQ(a.getDuration(), 2);
    // The translate keys lie 2 s apart, so time t is progress t / 2. The result is the setup x of
    // 1 plus 100 times the curve's value.
    for (float t : {0.2f, 0.5f, 1.0f, 1.3f, 1.9f}) {
        SCOPED_TRACE(t);
        a.apply(skeleton, -1, t, false, nullptr);
        // Ten straight segments stay within a hundredth of the true curve here.
        EXPECT_NEAR(skeleton.getBones()[0].x, 1 + 100 * bezierAt(0.25f, 0, 0.75f, 1, t / 2), 1.0f);
    }
    a.apply(skeleton, -1, 0.5f, false, nullptr);
    EXPECT_LT(skeleton.getBones()[0].x, 1 + 25);  // eases in: behind the linear value
}

TEST(SkeletonAnimation, CurvePercentTable) {
    struct Case {
        const char* name;
        int curve;  // 0 linear, 1 stepped, 2 bezier
        float in, out;
    };
    const Case cases[] = {
        {"linear", 0, 0.3f, 0.3f},       {"stepped holds", 1, 0.99f, 0.f},
        {"bezier ends", 2, 1.f, 1.f},    {"bezier start", 2, 0.f, 0.f},
        {"bezier middle", 2, 0.5f, bezierAt(0.1f, 0.9f, 0.2f, 1.f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two keys have one curve between them, at index 0. With neither setter called it stays
        // linear.
        RotateTimeline t(2, 0);
        if (c.curve == 1) t.setStepped(0);
        if (c.curve == 2) t.setCurve(0, 0.1f, 0.9f, 0.2f, 1.f);
        // The tolerance leaves room for the difference between the timeline's straight segments
        // and the exact cubic.
        EXPECT_NEAR(t.getCurvePercent(0, c.in), c.out, 0.02f);
    }
}

TEST(SkeletonAnimation, BoneKeysRotateTheShortWayScaleAndStep) {
    auto data = load(kBones);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& a = *data->findAnimation("curves");
    // A reference into the skeleton, so it shows the pose left by the latest apply().
    const Bone& root = skeleton.getBones()[0];
    a.apply(skeleton, -1, 0.5f, false, nullptr);
    // From 170 to -170 through 180, added to the setup rotation of 10.
    EXPECT_NEAR(std::fabs(std::remainder(root.rotation - 190.f, 360.f)), 0, 1e-3f);
    EXPECT_FLOAT_EQ(root.scaleX, 2);  // stepped: still the first key, times the setup scale
    a.apply(skeleton, -1, 1.5f, false, nullptr);
    // At 1.5 the last scale key, at 1, holds: 3 times the setup 2 is 6, and 0.5 times the setup 1
    // is 0.5.
    EXPECT_FLOAT_EQ(root.scaleX, 6);
    EXPECT_FLOAT_EQ(root.scaleY, 0.5f);
    EXPECT_NEAR(std::fabs(std::remainder(root.rotation - (10.f - 170.f), 360.f)), 0, 1e-3f);
}

TEST(SkeletonAnimation, SlotKeysSetColourAndAttachment) {
    auto data = load(kBones);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& a = *data->findAnimation("slots");
    Slot& slot = skeleton.getSlots()[0];
    a.apply(skeleton, -1, 0.25f, false, nullptr);
    // A quarter of the way from ff000000 to 0000ffff: red falls from 1 to 0.75, while blue and
    // alpha rise from 0 to 0.25.
    EXPECT_NEAR(slot.color.r, 0.75f, 1e-4f);
    EXPECT_NEAR(slot.color.b, 0.25f, 1e-4f);
    EXPECT_NEAR(slot.color.a, 0.25f, 1e-4f);
    ASSERT_NE(slot.getAttachment(), nullptr);
    EXPECT_EQ(slot.getAttachment()->getName(), "two");

    // A key changes the slot only when it is reached: a hand-made change sticks in between.
    slot.setAttachment(nullptr);
    a.apply(skeleton, 0.25f, 0.3f, false, nullptr);
    EXPECT_EQ(slot.getAttachment(), nullptr);
    skeleton.setAttachment("a", "one");
    // The step from 0.3 to 0.6 passes the key at 0.5, whose name is null.
    a.apply(skeleton, 0.3f, 0.6f, false, nullptr);  // the null key clears the slot
    EXPECT_EQ(slot.getAttachment(), nullptr);
}

TEST(SkeletonAnimation, DrawOrderMovesListedSlotsAndRestores) {
    auto data = load(kBones);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& a = *data->findAnimation("order");
    auto names = [&] {
        std::string s;
        for (const Slot* slot : skeleton.getDrawOrder()) s += slot->getName();
        return s;
    };
    // Slot a moves from place 0 to place 2, and the unlisted slots fill the remaining places in
    // their setup order: b, c, then d after a.
    a.apply(skeleton, -1, 0.5f, false, nullptr);
    EXPECT_EQ(names(), "bcad");
    // The key at 1 has no offsets, which means the setup order.
    a.apply(skeleton, 0.5f, 1.f, false, nullptr);
    EXPECT_EQ(names(), "abcd");
}

TEST(SkeletonAnimation, EventsFireOncePerKeyAcrossLoops) {
    auto data = load(kBones);
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& a = *data->findAnimation("steps");
    std::vector<Event> events;
    // A last time of -1 lies before the first key, so the key at 0 counts as newly reached. This
    // key states no values of its own and takes 7 and "left" from the event's definition.
    a.apply(skeleton, -1, 0.f, false, &events);  // the first apply includes a key at 0
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].intValue, 7);
    EXPECT_EQ(events[0].stringValue, "left");
    events.clear();
    // The last time itself is excluded: the key at 0 does not fire again, and only the one at 0.5
    // does, with its own int of 9.
    a.apply(skeleton, 0.f, 0.6f, false, &events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].intValue, 9);
    events.clear();
    // Looping from 0.9 to 1.2 of a 1 s animation: the key at 1 and, in the next loop, the key at 0.
    a.apply(skeleton, 0.9f, 1.2f, true, &events);
    EXPECT_EQ(events.size(), 2u);
    events.clear();
    a.collectEvents(0.6f, 0.9f, true, events);
    EXPECT_TRUE(events.empty());
}

TEST(SkeletonAnimation, IkKeysBlendTheMixAndStepTheBend) {
    auto data = load(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 5}, {"name": "goal", "x": 9}],
      "ik": [{"name": "aim", "bones": ["arm"], "target": "goal", "mix": 0.3}],
      "animations": {"reach": {"ik": {"aim": [
          {"time": 0, "mix": 0, "bendPositive": false}, {"time": 2, "mix": 1}]}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(*data);
    const Animation& a = *data->findAnimation("reach");
    IkConstraint& ik = skeleton.getIkConstraints()[0];
    a.apply(skeleton, -1, 0.5f, false, nullptr);
    // 0.5 s into a 2 s span from 0 to 1 gives a mix of 0.25.
    EXPECT_NEAR(ik.mix, 0.25f, 1e-5f);
    EXPECT_EQ(ik.bendDirection, -1);  // the key in effect, not a blend of -1 and 1
    // At 2.5 the last key holds with a mix of 1. Blending by 0.5 from the current 0.25 gives 0.25
    // + 0.75 * 0.5 = 0.625. That key leaves out bendPositive, which then counts as true.
    a.mix(skeleton, -1, 2.5f, false, nullptr, 0.5f);
    EXPECT_NEAR(ik.mix, 0.625f, 1e-5f);  // halfway from 0.25 to the last key
    EXPECT_EQ(ik.bendDirection, 1);
}

TEST(SkeletonAnimation, FloatModIsFmodBitForBit) {
    // Floats right beside a multiple of 360 are where a rounded quotient can land on the wrong
    // whole number and leave a result one full turn out.
    const float below720 = std::nextafter(720.f, 0.f), above1080 = std::nextafter(1080.f, 2000.f);
    const struct {
        float x, y;
    } cases[] = {
        {-697.268188f, 360.f}, {1000.37f, 360.f}, {below720, 360.f}, {above1080, 360.f}, {720.f, 360.f},
        {-1e7f + 0.5f, 360.f}, {3.0e9f, 360.f},   {5.0e9f, 360.f},   {59999.98f, 1.2333f},
        {1e-30f, 360.f},       {7.f, -2.5f},      {-7.f, -2.5f},     {0.3f, 0.1f},
        {std::nextafter(3.f, 0.f), 0.1f},         {1e30f, 3.f},      {-0.f, 360.f},
    };
    for (const auto& c : cases) {
        const float want = std::fmod(c.x, c.y), got = floatMod(c.x, c.y);
        // Negative zero equals zero in a comparison, so the sign bit is compared separately.
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << c.x << " mod " << c.y;
        EXPECT_EQ(got, want) << c.x << " mod " << c.y;
    }
    // NaN never equals itself, so these inputs cannot go through the table above.
    EXPECT_TRUE(std::isnan(floatMod(std::nanf(""), 360.f)));
    EXPECT_TRUE(std::isnan(floatMod(INFINITY, 360.f)));
    EXPECT_TRUE(std::isnan(floatMod(5.f, 0.f)));
}

TEST(SkeletonAnimation, WrapDegreesKeepsFmodsResultAtAnyTurnCount) {
    // The remainder lies strictly between -360 and 360, so one correction is enough. Exactly 180
    // and -180 stay as they are: 540 gives 180, while 540.1 gives about -179.9.
    const auto reference = [](float d) {
        d = std::fmod(d, 360.f);
        if (d > 180.f) d -= 360.f;
        else if (d < -180.f) d += 360.f;
        return d;
    };
    for (float d : {0.f, 180.f, -180.f, 180.5f, -180.5f, 539.9f, 540.f, 540.1f, -540.f, -540.1f, -697.268188f,
                    1000.37f, -1259.99f, 4000.25f, 123456.7f, -3e9f, 1e20f})
        EXPECT_EQ(wrapDegrees(d), reference(d)) << d;
}

TEST(SkeletonAnimation, LoopAtLargeTimesPosesAsAtTheWrappedTime) {
    auto data = load(kBones);
    ASSERT_TRUE(data);
    const Animation& a = *data->findAnimation("curves");
    Skeleton wrappedPose(*data), loopPose(*data);
    // Alternating times: a remembered wrap of one time must not answer for another. Then frame
    // by frame over loop ends, and jumps of several loops forwards and back, where the wrap starts
    // from the loops counted for the time before.
    std::vector<float> times = {10000.3f, 12345.67f, 10000.3f, 3.25f, 86399.9f};
    // The animation lasts 2 s, so this covers four loops, or 8 s, in steps of a sixtieth of a
    // second.
    for (float time = 0.f; time < 4.f * a.getDuration(); time += 1.f / 60.f) times.push_back(time);
    for (float time : {7.5f * a.getDuration(), 2.25f * a.getDuration(), 3.f * a.getDuration(), 1e6f, 0.f})
        times.push_back(time);
    for (float time : times) {
        SCOPED_TRACE(time);
        a.apply(loopPose, -1, time, true, nullptr);
        // The reference pose wraps the time itself and applies without looping. Both poses must
        // then match exactly, hence EXPECT_EQ on floats.
        a.apply(wrappedPose, -1, std::fmod(time, a.getDuration()), false, nullptr);
        const Bone &got = loopPose.getBones()[0], &want = wrappedPose.getBones()[0];
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.rotation, want.rotation);
        EXPECT_EQ(got.scaleX, want.scaleX);
    }
}

// Ten straight segments through the sampled curve; the first segment whose end is at or past the
// progress gives the value, also where control points outside 0..1 make x turn back.
TEST(SkeletonAnimation, BezierSegmentsAreTheFirstThatReachTheProgress) {
    const auto reference = [](float cx1, float cy1, float cx2, float cy2, float percent) {
        float prevX = 0.f, prevY = 0.f;
        for (int i = 1; i <= 10; ++i) {
            const float t = float(i) / 10.f, u = 1.f - t;
            const float a = 3.f * u * u * t, b = 3.f * u * t * t, d = t * t * t;
            // The tenth point is set to exactly (1, 1) rather than computed, so rounding cannot
            // leave the last segment short of a progress of 1.
            const float x = i < 10 ? a * cx1 + b * cx2 + d : 1.f, y = i < 10 ? a * cy1 + b * cy2 + d : 1.f;
            // Interpolates between the two samples around the progress. A segment that does not
            // advance in x gives its end value, which avoids a division by zero.
            if (x >= percent) return x - prevX > 0.f ? prevY + (y - prevY) * (percent - prevX) / (x - prevX) : y;
            prevX = x;
            prevY = y;
        }
        // Reached when the progress is beyond the last point, as with 1.5.
        return 1.f;
    };
    const struct {
        const char* name;
        float cx1, cy1, cx2, cy2;
    } curves[] = {{"ease", 0.25f, 0.f, 0.75f, 1.f},
                  {"steep start", 0.f, 1.f, 0.1f, 1.f},
                  {"x turns back", 1.8f, 0.2f, -0.9f, 0.8f},
                  {"flat x at the start", 0.f, 0.5f, 0.f, 0.5f}};
    for (const auto& c : curves) {
        RotateTimeline t(2, 0);
        t.setCurve(0, c.cx1, c.cy1, c.cx2, c.cy2);
        // For "x turns back" at 0.5, the sampled x is about 0.41 and then 0.61, so the second
        // segment answers, although x later falls below 0.5 and rises past it again.
        for (float p : {0.f, 0.001f, 0.05f, 0.1f, 0.27f, 0.5f, 0.73f, 0.9f, 0.999f, 1.f, 1.5f}) {
            EXPECT_NEAR(t.getCurvePercent(0, p), reference(c.cx1, c.cy1, c.cx2, c.cy2, p), 1e-6f)
                << c.name << " at " << p;
        }
    }
}
