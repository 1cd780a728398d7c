// The portable functions return the float nearest the true value, even where the C
// libraries round the other way, keep the C library's answers at the edges, and stay within
// a float's step of the true value over the ranges the game uses.
#include "engine/core/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <cstdio>
#include <string>

using engine::PortableMath;

namespace {

// The tests hold PortableMath against three references: floats worked out beforehand, the C
// library's double functions, and a table of special arguments. Closeness is mostly counted in
// float steps instead of a fixed tolerance, because the results span many orders of magnitude. The
// helpers turn a float into its bits, into a distance from another float, or into exact text for
// comparisons and failure messages.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The literal rounds to the float nearest pi. Halving and quartering it are exact, so kPi / 2 and
// kPi / 4 are also the nearest floats to their true values.
constexpr float kPi = 3.14159265f;

std::int32_t bits(float f) {
    std::int32_t i;
    // Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// Floats between a and b (0 for the same float; the signed zeros are one apart).
std::int64_t steps(float a, float b) {
    // Positive floats already sort like their bits, while negative ones grow in magnitude as their
    // bits grow, so those are mirrored below zero: +0 gives 0, -0 gives -1 and the smallest
    // negative subnormal -2. The 64-bit type is needed because the distance between two large
    // floats of opposite sign overflows 32 bits.
    auto ordered = [](float f) -> std::int64_t {
        const std::int32_t i = bits(f);
        return i < 0 ? -static_cast<std::int64_t>(i & 0x7fffffff) - 1 : i;
    };
    return std::llabs(ordered(a) - ordered(b));
}

std::string hex(float f) {
    char s[32];
    // The %a format writes the value exactly in hexadecimal, so equal text means the same number
    // and the two zeros still differ.
    std::snprintf(s, sizeof s, "%a", static_cast<double>(f));
    return s;
}

struct NearestCase {
    const char* function;
    // One signature for all functions lets them share a table; the lambdas capture nothing and so
    // convert to plain function pointers.
    float (*portable)(float, float);
    // For atan2 the field x carries the first argument, the ordinate, and y the abscissa, as the
    // parameter names of its lambda show.
    float x, y;     // y only for atan2
    float nearest;  // the float nearest the true value (worked out to 200 bits)
};

} // namespace

TEST(PortableMathTest, ReturnsTheNearestFloatWhereTheCLibrariesRoundTheOtherWay) {
    // At each of these glibc's float function (2.36) returns the float one step away.
    const NearestCase cases[] = {
        {"sin", [](float x, float) { return PortableMath::sin(x); }, -0x1.6a53e8p+1f, 0, -0x1.3943b2p-2f},
        {"cos", [](float x, float) { return PortableMath::cos(x); }, 0x1.2be428p+1f, 0, -0x1.65319ep-1f},
        {"tan", [](float x, float) { return PortableMath::tan(x); }, 0x1.6549acp-1f, 0, 0x1.ad5a96p-1f},
        {"asin", [](float x, float) { return PortableMath::asin(x); }, -0x1.b6f2bcp-1f, 0, -0x1.07b0d6p+0f},
        {"acos", [](float x, float) { return PortableMath::acos(x); }, -0x1.3fb9p-2f, 0, 0x1.e369eap+0f},
        {"atan2", [](float y, float x) { return PortableMath::atan2(y, x); }, 0x1.7b9338p+2f, -0x1.412d64p+1f, 0x1.f895c4p+0f},
        {"log", [](float x, float) { return PortableMath::log(x); }, 0x1.f83bcp-1f, 0, -0x1.f4defep-7f},
        {"log2", [](float x, float) { return PortableMath::log2(x); }, 0x1.d5b614p-1f, 0, -0x1.fd6b12p-4f},
        {"exp2", [](float x, float) { return PortableMath::exp2(x); }, 0x1.0ea4p+2f, 0, 0x1.2bfcdcp+4f},
    };
    for (const NearestCase& c : cases)
        EXPECT_EQ(hex(c.portable(c.x, c.y)), hex(c.nearest)) << c.function << "(" << hex(c.x) << ", " << hex(c.y) << ")";
}

TEST(PortableMathTest, StaysWithinAStepOfTheTrueValueOverTheGamesRanges) {
    // The C library's double functions, rounded to float, stand in for the true value. Angles
    // as the game turns through (a camera's orbit runs for minutes), arguments of every size
    // for the rest.
    struct Worst {
        const char* function;
        std::int64_t steps = 0;
        float at = 0;
    };
    // The order matters: the numbers passed to take below are indices into this array.
    Worst worst[9] = {{"sin"}, {"cos"}, {"tan"}, {"asin"}, {"acos"}, {"atan2"}, {"log"}, {"log2"}, {"exp2"}};
    auto take = [&](int f, float portable, double reference, float x) {
        // The reference is rounded to float before measuring, so a distance of 0 means the same
        // float. A NaN on one side only counts as a distance far above the limit of 1.
        const std::int64_t s = steps(portable, static_cast<float>(reference));
        // The strict comparison keeps the first argument at which the largest distance was seen.
        if (s > worst[f].steps) worst[f] = {worst[f].function, s, x};
    };
    for (int i = -100000; i <= 100000; ++i) {
        // The product is rounded to float and then widened, so both functions receive exactly the
        // same angle; otherwise the rounding of the argument would be counted as an error of the
        // result. The other arguments below are made the same way.
        const double a = static_cast<float>(i) * 0.0097f; // -970 .. 970 radians
        take(0, PortableMath::sin(static_cast<float>(a)), std::sin(a), static_cast<float>(a));
        take(1, PortableMath::cos(static_cast<float>(a)), std::cos(a), static_cast<float>(a));
        // Samples close to the poles are left out, where the cosine nears zero and the tangent
        // becomes huge and steep.
        if (std::fabs(std::cos(a)) > 1e-3) take(2, PortableMath::tan(static_cast<float>(a)), std::tan(a), static_cast<float>(a));
        const double u = static_cast<float>(i) / 100000.0f; // -1 .. 1
        take(3, PortableMath::asin(static_cast<float>(u)), std::asin(u), static_cast<float>(u));
        take(4, PortableMath::acos(static_cast<float>(u)), std::acos(u), static_cast<float>(u));
        // Multiples of three are negative, the rest positive. The remainder takes the sign of i,
        // so exponents run from -59 to 59, and the low ten bits of i spread the factor from 1 to
        // just below 2.
        const double y = std::ldexp(i % 3 ? 1.0f : -1.0f, i % 60) * (1.0f + static_cast<float>(i & 1023) / 1024.0f);
        take(5, PortableMath::atan2(static_cast<float>(y), static_cast<float>(a)), std::atan2(y, a), static_cast<float>(y));
        // For negative i the remainder is negative as well, so exponents go down to -374. A float
        // ldexp then yields subnormals and finally zero, where both logarithms are minus infinity
        // and the distance is 0.
        const double p = std::ldexp(1.0f + static_cast<float>(i & 4095) / 4096.0f, i % 250 - 125); // 2^-125 .. 2^125
        take(6, PortableMath::log(static_cast<float>(p)), std::log(p), static_cast<float>(p));
        take(7, PortableMath::log2(static_cast<float>(p)), std::log2(p), static_cast<float>(p));
        const double e = static_cast<float>(i) * 0.0012f; // -120 .. 120
        take(8, PortableMath::exp2(static_cast<float>(e)), std::exp2(e), static_cast<float>(e));
    }
    for (const Worst& w : worst) EXPECT_LE(w.steps, 1) << w.function << " at " << hex(w.at);
}

TEST(PortableMathTest, KeepsTheCLibrarysAnswersAtTheEdges) {
    // Any NaN matches any other, since sign and payload may differ. Everything else must agree bit
    // for bit, so +0 does not pass for -0.
    auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || bits(a) == bits(b); };
    struct Edge {
        const char* what;
        float got, expected;
    };
    // Signs of zero count: atan2(+0, -0) is pi and atan2(-0, -0) is -pi. For exp2, -149 gives the
    // smallest subnormal, while 2^-151 is less than half of it and rounds to 0. The argument
    // 1.0000001f is the next float above 1, so the arcsine must reject it without any margin.
    const Edge edges[] = {
        {"sin(-0)", PortableMath::sin(-0.0f), -0.0f},
        {"sin(inf)", PortableMath::sin(kInf), kNaN},
        {"sin(NaN)", PortableMath::sin(kNaN), kNaN},
        {"cos(-0)", PortableMath::cos(-0.0f), 1.0f},
        {"cos(-inf)", PortableMath::cos(-kInf), kNaN},
        {"tan(-0)", PortableMath::tan(-0.0f), -0.0f},
        {"tan(inf)", PortableMath::tan(kInf), kNaN},
        {"asin(-0)", PortableMath::asin(-0.0f), -0.0f},
        {"asin(1)", PortableMath::asin(1.0f), kPi / 2},
        {"asin(-1)", PortableMath::asin(-1.0f), -kPi / 2},
        {"asin(1.0000001)", PortableMath::asin(1.0000001f), kNaN},
        {"acos(1)", PortableMath::acos(1.0f), 0.0f},
        {"acos(-1)", PortableMath::acos(-1.0f), kPi},
        {"acos(0)", PortableMath::acos(0.0f), kPi / 2},
        {"acos(-1.5)", PortableMath::acos(-1.5f), kNaN},
        {"acos(NaN)", PortableMath::acos(kNaN), kNaN},
        {"atan2(+0, +0)", PortableMath::atan2(0.0f, 0.0f), 0.0f},
        {"atan2(-0, +0)", PortableMath::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(+0, -0)", PortableMath::atan2(0.0f, -0.0f), kPi},
        {"atan2(-0, -0)", PortableMath::atan2(-0.0f, -0.0f), -kPi},
        {"atan2(+0, -1)", PortableMath::atan2(0.0f, -1.0f), kPi},
        {"atan2(-0, 1)", PortableMath::atan2(-0.0f, 1.0f), -0.0f},
        {"atan2(1, 0)", PortableMath::atan2(1.0f, 0.0f), kPi / 2},
        {"atan2(-1, -0)", PortableMath::atan2(-1.0f, -0.0f), -kPi / 2},
        {"atan2(inf, inf)", PortableMath::atan2(kInf, kInf), kPi / 4},
        {"atan2(-inf, -inf)", PortableMath::atan2(-kInf, -kInf), -0x1.2d97c8p+1f},
        {"atan2(1, -inf)", PortableMath::atan2(1.0f, -kInf), kPi},
        {"atan2(-1, inf)", PortableMath::atan2(-1.0f, kInf), -0.0f},
        {"atan2(inf, -1)", PortableMath::atan2(kInf, -1.0f), kPi / 2},
        {"atan2(NaN, 1)", PortableMath::atan2(kNaN, 1.0f), kNaN},
        {"log(1)", PortableMath::log(1.0f), 0.0f},
        {"log(0)", PortableMath::log(0.0f), -kInf},
        {"log(-0)", PortableMath::log(-0.0f), -kInf},
        {"log(-1)", PortableMath::log(-1.0f), kNaN},
        {"log(inf)", PortableMath::log(kInf), kInf},
        {"log(smallest subnormal)", PortableMath::log(0x1p-149f), -0x1.9d1da0p+6f},
        {"log2(2^-149)", PortableMath::log2(0x1p-149f), -149.0f},
        {"log2(2^127)", PortableMath::log2(0x1p127f), 127.0f},
        {"log2(-0.5)", PortableMath::log2(-0.5f), kNaN},
        {"exp2(-149)", PortableMath::exp2(-149.0f), 0x1p-149f},
        {"exp2(-151)", PortableMath::exp2(-151.0f), 0.0f},
        {"exp2(127)", PortableMath::exp2(127.0f), 0x1p127f},
        {"exp2(128)", PortableMath::exp2(128.0f), kInf},
        {"exp2(-inf)", PortableMath::exp2(-kInf), 0.0f},
        {"exp2(inf)", PortableMath::exp2(kInf), kInf},
        {"exp2(NaN)", PortableMath::exp2(kNaN), kNaN},
    };
    for (const Edge& e : edges) EXPECT_TRUE(same(e.got, e.expected)) << e.what << ": " << hex(e.got) << ", not " << hex(e.expected);
    // Powers of two and whole exponents are exact.
    for (int k = -149; k <= 127; ++k) {
        // From -149 to -127 the argument is subnormal, so its exponent field alone does not give
        // the logarithm; the range covers every power of two a float can hold.
        EXPECT_EQ(PortableMath::log2(std::ldexp(1.0f, k)), static_cast<float>(k)) << k;
        EXPECT_EQ(PortableMath::exp2(static_cast<float>(k)), std::ldexp(1.0f, k)) << k;
    }
}

// The closing check uses 1.5e6, a whole number that float holds exactly, so both sines get the
// same angle. It lies under 0x1.8p20, which is 1572864.
TEST(PortableMathTest, AnglesBeyondExactReductionStayOnTheCircle) {
    // Reduced less accurately up there, but still sines and cosines: never above 1, never NaN.
    for (float x : {0x1.8p20f, 1e7f, 123456789.0f, 1e20f, -3e38f, std::numeric_limits<float>::max()}) {
        const float s = PortableMath::sin(x), c = PortableMath::cos(x);
        EXPECT_LE(std::fabs(s), 1.0f) << hex(x);
        EXPECT_LE(std::fabs(c), 1.0f) << hex(x);
        // The squares add up to 1 only if sine and cosine belong to the same angle, which the two
        // bounds above would not reveal.
        EXPECT_NEAR(s * s + c * c, 1.0f, 1e-5f) << hex(x);
    }
    // Just below the limit the reduction is still exact: a whole number of turns away from a
    // small angle gives that angle's sine.
    EXPECT_EQ(steps(PortableMath::sin(1.5e6f), static_cast<float>(std::sin(1.5e6))), 0);
}

// Double arguments select the double overload. The tolerance of 1e-15 is about two steps of a
// double near pi, far finer than a float result could meet.
TEST(PortableMathTest, DoubleArccosineKeepsDoublePrecision) {
    for (double x : {-1.0, -0.75, -1e-9, 0.0, 0.3, 0.999999999, 1.0})
        EXPECT_NEAR(PortableMath::acos(x), std::acos(x), 1e-15) << x;
    // This excess over 1 exists only in double: rounded to float the argument would be exactly 1
    // and the answer 0 instead of NaN.
    EXPECT_TRUE(std::isnan(PortableMath::acos(1.0000000001)));
}
