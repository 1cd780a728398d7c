/*
 * Checks engine::AnimationCurve, a list of keys sorted by time and joined by cubic Hermite
 * segments. A key reads as time, value, in tangent, out tangent, with the tangents given as slopes
 * in value per unit of time. Evaluation holds the end values outside the keys, and between them
 * blends the two keys around the time, using the left key's out tangent and the right key's in
 * tangent. The cases go from empty and one-key curves through smooth, linear and stepped segments
 * to sorting and to rejected keys, which are reported through the log.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

using engine::AnimationCurve;
using engine::Keyframe;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Central-difference slope, to check that the tangents are slopes in value per time.
float slopeAt(const AnimationCurve& c, float t, float h = 1e-3f) {
    // Both samples have to fall inside one segment, since past an end key the value is held and
    // the slope would come out wrong. With h = 0.001 a probe at 0.01 reads 0.009 and 0.011.
    return (c.evaluate(t + h) - c.evaluate(t - h)) / (2.0f * h);
}

} // namespace

TEST(AnimationCurve, EmptyIsZeroAndOneKeyIsConstant) {
    const AnimationCurve empty;
    EXPECT_FLOAT_EQ(empty.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(empty.evaluate(5.0f), 0.0f);

    // The tangents 3 and -3 have no second key to lead to, so they must not tilt the constant 7.
    const AnimationCurve single{{2.0f, 7.0f, 3.0f, -3.0f}};
    for (float t : {-100.0f, 2.0f, 2.5f, 100.0f}) EXPECT_FLOAT_EQ(single.evaluate(t), 7.0f) << t;
}

TEST(AnimationCurve, HitsKeysExactlyAndHoldsTheEndValuesOutside) {
    const AnimationCurve c{{0.0f, 1.0f, 0.0f, 4.0f}, {1.0f, 3.0f, -2.0f, 1.0f}, {3.0f, -1.0f, 5.0f, 0.0f}};
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(c.evaluate(3.0f), -1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(-0.5f), 1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(-kInf), 1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(3.5f), -1.0f);
    EXPECT_FLOAT_EQ(c.evaluate(kInf), -1.0f);
    // NaN compares false with any time, so it needs a defined answer: the first key's value, 1.
    EXPECT_FLOAT_EQ(c.evaluate(kNan), 1.0f);
}

TEST(AnimationCurve, HermiteSegmentUsesOutTangentOfLeftAndInTangentOfRightScaledByLength) {
    // Segment of length 2 from (0, 0) leaving with slope 1 to (2, 0) arriving flat.
    // Midpoint: h10(0.5) * dt * m0 = 0.125 * 2 * 1 = 0.25. The unused tangents are wild on
    // purpose: picking the wrong tangent of a key shows up at once.
    const AnimationCurve c{{0.0f, 0.0f, 50.0f, 1.0f}, {2.0f, 0.0f, 0.0f, -50.0f}};
    EXPECT_NEAR(c.evaluate(1.0f), 0.25f, 1e-6f);
    // At s = 0.01 / 2 = 0.005 the slope is 3s² - 4s + 1 = 0.98, just inside the tolerance; leaving
    // out the segment length would halve it.
    EXPECT_NEAR(slopeAt(c, 0.01f), 1.0f, 0.02f);
    EXPECT_NEAR(slopeAt(c, 1.99f), 0.0f, 0.02f);

    // Flat tangents between 0 and 1 give smoothstep: 3s² - 2s³.
    const AnimationCurve flat{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(flat.evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(flat.evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, PicksTheSegmentAroundTheTime) {
    const AnimationCurve c{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f}, {2.0f, 20.0f, 0.0f, 0.0f},
                           {4.0f, 0.0f, 0.0f, 0.0f}};
    // Between flat keys the midpoint is the mean of the two values: (10 + 20) / 2 = 15 here, and
    // 10 at t = 3, the middle of the longer last segment.
    EXPECT_NEAR(c.evaluate(1.5f), 15.0f, 1e-5f);
    EXPECT_NEAR(c.evaluate(3.0f), 10.0f, 1e-5f);
    EXPECT_NEAR(c.evaluate(0.5f), 5.0f, 1e-5f);
}

TEST(AnimationCurve, LinearHelperIsExactlyALine) {
    const AnimationCurve c = AnimationCurve::linear(1.0f, 10.0f, 3.0f, 20.0f);
    for (float t : {1.0f, 1.25f, 1.5f, 2.0f, 2.9f, 3.0f}) {
        EXPECT_NEAR(c.evaluate(t), 10.0f + 5.0f * (t - 1.0f), 1e-5f) << t;
    }
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(c.evaluate(4.0f), 20.0f);

    // Reversed ends give the same line; coincident ends a jump, never NaN.
    EXPECT_NEAR(AnimationCurve::linear(3.0f, 20.0f, 1.0f, 10.0f).evaluate(2.0f), 15.0f, 1e-5f);
    // The slope would be 5 / 0, so the ends act as two keys at time 1: before it the first value
    // is held, at it the later key wins.
    const AnimationCurve jump = AnimationCurve::linear(1.0f, 0.0f, 1.0f, 5.0f);
    EXPECT_FLOAT_EQ(jump.evaluate(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(jump.evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, EaseInOutHelperIsFlatAtBothEnds) {
    const AnimationCurve c = AnimationCurve::easeInOut(0.0f, 2.0f, 2.0f, 6.0f);
    EXPECT_FLOAT_EQ(c.evaluate(0.0f), 2.0f);
    EXPECT_NEAR(c.evaluate(1.0f), 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c.evaluate(2.0f), 6.0f);
    // s = 0.005 gives a slope of 6s(1 - s) * 4 / 2 = 0.06, flat enough for the 0.1 allowed.
    EXPECT_NEAR(slopeAt(c, 0.01f), 0.0f, 0.1f);
    EXPECT_NEAR(slopeAt(c, 1.99f), 0.0f, 0.1f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheLeftValue) {
    const AnimationCurve outStep{{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(outStep.evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(outStep.evaluate(0.999f), 1.0f);
    EXPECT_FLOAT_EQ(outStep.evaluate(1.0f), 5.0f);

    // An infinite in tangent on the right key steps the segment too, here with a negative sign.
    const AnimationCurve inStep{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInf, 0.0f}, {2.0f, 9.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(inStep.evaluate(0.5f), 1.0f);
    // The step ends at its right key; the next segment is smooth again.
    EXPECT_NEAR(inStep.evaluate(1.5f), 7.0f, 1e-5f);
}

TEST(AnimationCurve, SortsKeysAndKeepsOrderOfEqualTimes) {
    AnimationCurve c{{2.0f, 20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f},
                     {1.0f, 30.0f, 0.0f, 0.0f}};
    ASSERT_EQ(c.length(), 4u);
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.keys()[3].time, 2.0f);
    // A jump at t = 1: approaching from the left reaches 10, from t = 1 on the later key's 30.
    EXPECT_NEAR(c.evaluate(0.9999f), 10.0f, 1e-2f);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 30.0f);
    EXPECT_NEAR(c.evaluate(1.5f), 25.0f, 1e-5f);

    // The keys are at 0, 1, 1 and 2, so a new one at 1 goes after its equals, at index 3, and
    // decides the value there. The index holds only until the next insertion: the key added at -1
    // moves this one to 4.
    EXPECT_EQ(c.addKey({1.0f, 40.0f, 0.0f, 0.0f}), 3);
    EXPECT_EQ(c.addKey({-1.0f, 5.0f, 0.0f, 0.0f}), 0);
    EXPECT_FLOAT_EQ(c.evaluate(1.0f), 40.0f);
    EXPECT_FLOAT_EQ(c.evaluate(-2.0f), 5.0f);
}

TEST(AnimationCurve, DropsKeysThatHaveNoPlaceInTimeWithAWarning) {
    // The capture has to exist before the curve, because the constructor already drops two keys;
    // addKey adds the third warning and returns -1 in place of an index.
    engine::LogCapture log;
    AnimationCurve c{{kNan, 100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {kInf, 100.0f, 0.0f, 0.0f},
                     {1.0f, 1.0f, 1.0f, 1.0f}};
    EXPECT_EQ(c.length(), 2u);
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_EQ(c.addKey({kNan, 3.0f, 0.0f, 0.0f}), -1);
    EXPECT_EQ(c.length(), 2u);
    EXPECT_EQ(log.count("AnimationCurve: dropped a key"), 3u);
}
