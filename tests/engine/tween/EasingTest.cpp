/*
 * Checks engine::ease, which maps a time from 0 to 1 onto an eased fraction for a chosen Ease, and
 * the text names of the curves. One table compares points along the curves with fixed numbers,
 * while loops up to kEaseCount hold the curves to shared rules: exact ends, clamped time and a
 * name that reads back. The loops cast plain ints to Ease, so the enumerators have to run from 0
 * without gaps.
 */
#include "engine/tween/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Ease;
using engine::ease;

namespace {

// One point on a curve. Apart from Back, an in-out curve is the in curve at double speed and half
// height up to the middle: EaseInExpo at 0.5 is 2^-5 = 0.03125, so EaseInOutExpo at 0.25 is
// 0.015625.
struct EaseCase {
    Ease easing;
    float t;
    float expected;
};

// Reference values worked out by hand from the Penner equations.
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::EaseInQuad, 0.5f, 0.25f},
    {Ease::EaseInQuad, 0.25f, 0.0625f},
    {Ease::EaseOutQuad, 0.5f, 0.75f},
    {Ease::EaseOutQuad, 0.25f, 0.4375f},
    {Ease::EaseInOutQuad, 0.25f, 0.125f},
    {Ease::EaseInOutQuad, 0.5f, 0.5f},
    {Ease::EaseInOutQuad, 0.75f, 0.875f},
    {Ease::EaseInSine, 0.5f, 0.2928932f},
    {Ease::EaseOutSine, 0.5f, 0.7071068f},
    {Ease::EaseInOutSine, 0.25f, 0.1464466f},
    {Ease::EaseInOutSine, 0.5f, 0.5f},
    {Ease::EaseInExpo, 0.5f, 0.03125f},
    {Ease::EaseOutExpo, 0.5f, 0.96875f},
    {Ease::EaseOutExpo, 0.1f, 0.5f},
    {Ease::EaseInOutExpo, 0.25f, 0.015625f},
    {Ease::EaseInOutExpo, 0.5f, 0.5f},
    {Ease::EaseInOutExpo, 0.75f, 0.984375f},
    // The Back family dips below 0 / overshoots past 1 by design.
    {Ease::EaseInBack, 0.5f, -0.0876975f},
    {Ease::EaseOutBack, 0.5f, 1.0876975f},
    {Ease::EaseInOutBack, 0.25f, -0.0996818f},
    {Ease::EaseInOutBack, 0.5f, 0.5f},
    {Ease::EaseInOutBack, 0.75f, 1.0996818f},
};

} // namespace

TEST(Easing, MatchesReferenceValues) {
    for (const EaseCase& c : kCases) {
        EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-5f)
            << engine::easeName(c.easing) << " at t = " << c.t;
    }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(engine::easeName(e));
        // The bare Expo formula gives 2^-10, about 0.00098, at time 0, so an exact 0 needs the end
        // handled apart from it. The 0.002 allowed near the ends below leaves room for that jump.
        EXPECT_FLOAT_EQ(ease(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(ease(e, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(ease(e, -0.5f), 0.0f);
        EXPECT_FLOAT_EQ(ease(e, 1.001f), 1.0f);
        // NaN passes no range comparison, yet it must count as time 0 and not spread into the
        // result.
        EXPECT_FLOAT_EQ(ease(e, nan), 0.0f);
        // Continuous at the ends except for the Expo family's small Penner jump.
        EXPECT_NEAR(ease(e, 1e-4f), 0.0f, 2e-3f);
        EXPECT_NEAR(ease(e, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

TEST(Easing, NamesRoundTripAndUnknownNamesAreRejected) {
    for (int i = 0; i < engine::kEaseCount; ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e) << engine::easeName(e);
    }
    EXPECT_EQ(engine::easeFromName("easeOutExpo"), Ease::EaseOutExpo);
    EXPECT_EQ(engine::easeFromName("easeInOutSine"), Ease::EaseInOutSine);
    EXPECT_EQ(engine::easeFromName("linear"), Ease::Linear);
    EXPECT_FALSE(engine::easeFromName("").has_value());
    EXPECT_FALSE(engine::easeFromName("easeOutBounce").has_value());
    // Names start in lower case and the match is case-sensitive, so the enumerator's own spelling
    // is refused.
    EXPECT_FALSE(engine::easeFromName("EaseOutExpo").has_value());
}

TEST(Easing, ValueOutsideTheEnumerationFallsBackToLinear) {
    const auto bogus = static_cast<Ease>(99);
    EXPECT_FLOAT_EQ(ease(bogus, 0.3f), 0.3f);
    // The name falls back as well, so such a value written out and read again becomes Linear.
    EXPECT_EQ(engine::easeName(bogus), "linear");
}
