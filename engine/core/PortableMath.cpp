#include "engine/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 as two pieces of 33 bits and the rest: a whole number below 2^20 times either of
// the first two is exact, so the reduction loses nothing there.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kExactReductionLimit = 0x1.0p+20 * kHalfPi;
// ln 2 as 33 bits and the rest, for the same reason (a float's exponent times the first is
// exact).
constexpr double kLn2Hi = 0x1.62e42feep-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// x = quadrant * pi/2 + r with |r| at most a hair over pi/4.
double reduce(double x, int& quadrant) {
    // Far beyond any angle the game turns through: brought into one turn first (fmod is
    // exact), which costs accuracy in proportion to x but keeps the result bounded.
    if (std::fabs(x) >= kExactReductionLimit) x = std::fmod(x, kTwoPi);
    const double k = std::round(x * kTwoOverPi);
    quadrant = static_cast<int>(k) & 3;
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// Taylor series on |r| <= pi/4, whose first omitted terms (r^19/19!, r^20/20!) are below
// 1e-19: the error is the double rounding of the evaluation, far below a float's step.
double sinReduced(double r) {
    const double r2 = r * r;
    const double p =
        -1.0 / 6 +
        r2 * (1.0 / 120 +
              r2 * (-1.0 / 5040 +
                    r2 * (1.0 / 362880 +
                          r2 * (-1.0 / 39916800 +
                                r2 * (1.0 / 6227020800 +
                                      r2 * (-1.0 / 1307674368000 + r2 * (1.0 / 355687428096000)))))));
    return r + r * r2 * p;
}

double cosReduced(double r) {
    const double r2 = r * r;
    const double p =
        1.0 / 24 +
        r2 * (-1.0 / 720 +
              r2 * (1.0 / 40320 +
                    r2 * (-1.0 / 3628800 +
                          r2 * (1.0 / 479001600 +
                                r2 * (-1.0 / 87178291200 +
                                      r2 * (1.0 / 20922789888000 + r2 * (-1.0 / 6402373705728000)))))));
    return 1.0 - 0.5 * r2 + r2 * r2 * p;
}

// atan on [0, 1]: two halvings of the angle (atan t = 2 atan(t / (1 + sqrt(1 + t^2))))
// bring t below tan(pi/16), where the series' first omitted term is below 1e-21 of it.
double atanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double t2 = t * t;
    double p = -1.0 / 27;
    for (int k = 12; k >= 0; --k) p = ((k & 1) ? -1.0 : 1.0) / (2 * k + 1) + t2 * p;
    return 4.0 * t * p;
}

// The C library's atan2, in double, for any arguments.
double atan2Double(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<double>::quiet_NaN();
    const double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    if (std::isinf(ax) && std::isinf(ay)) a = kQuarterPi;
    else if (ay > ax) a = kHalfPi - atanUnit(ax / ay);
    else if (ax == 0) a = 0; // both zero: the signs alone decide
    else a = atanUnit(ay / ax);
    if (std::signbit(x)) a = kPi - a;
    return std::signbit(y) ? -a : a;
}

double acosDouble(double x) {
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
    // (1 - x) and (1 + x) are exact where they are small, so the ends keep their accuracy.
    return atan2Double(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

// log of a positive finite x as e ln 2 + log m with m in [sqrt(1/2), sqrt(2)], where
// log m = 2 atanh s, s = (m - 1) / (m + 1), |s| < 0.172: the series' first omitted term is
// below 1e-19 of it. The exponent comes back separately for log2.
double logMantissa(double x, int& exponent) {
    double m = std::frexp(x, &exponent);
    if (m < 0x1.6a09e667f3bcdp-1) { // sqrt(1/2)
        m *= 2;
        --exponent;
    }
    const double f = m - 1.0;
    const double s = f / (2.0 + f);
    const double s2 = s * s;
    double p = 1.0 / 27;
    for (int k = 12; k >= 0; --k) p = 1.0 / (2 * k + 1) + s2 * p;
    return 2.0 * s * p;
}

} // namespace

float PortableMath::sin(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x; // keeps the sign of zero
    int q;
    const double r = reduce(x, q);
    const double v = (q & 1) ? cosReduced(r) : sinReduced(r);
    return static_cast<float>(q & 2 ? -v : v);
}

float PortableMath::cos(float x) {
    if (!std::isfinite(x)) return kNaN;
    int q;
    const double r = reduce(x, q);
    const double v = (q & 1) ? sinReduced(r) : cosReduced(r);
    return static_cast<float>(((q + 1) & 2) ? -v : v);
}

float PortableMath::tan(float x) {
    if (!std::isfinite(x)) return kNaN;
    if (x == 0) return x;
    int q;
    const double r = reduce(x, q);
    const double s = sinReduced(r), c = cosReduced(r);
    return static_cast<float>((q & 1) ? -c / s : s / c);
}

float PortableMath::asin(float x) {
    if (!(std::fabs(x) <= 1)) return kNaN;
    return static_cast<float>(atan2Double(x, std::sqrt((1.0 - x) * (1.0 + x))));
}

float PortableMath::acos(float x) { return static_cast<float>(acosDouble(x)); }

double PortableMath::acos(double x) { return acosDouble(x); }

float PortableMath::atan2(float y, float x) { return static_cast<float>(atan2Double(y, x)); }

float PortableMath::log(float x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (std::isinf(x)) return x;
    int e;
    const double lm = logMantissa(x, e);
    return static_cast<float>(e * kLn2Hi + (e * kLn2Lo + lm));
}

float PortableMath::log2(float x) {
    if (std::isnan(x) || x < 0) return kNaN;
    if (x == 0) return -std::numeric_limits<float>::infinity();
    if (std::isinf(x)) return x;
    int e;
    const double lm = logMantissa(x, e);
    return static_cast<float>(e + lm / kLn2);
}

float PortableMath::exp2(float x) {
    if (std::isnan(x)) return x;
    // Beyond these the float result is infinite or zero anyway.
    if (x > 200) return std::numeric_limits<float>::infinity();
    if (x < -200) return 0.0f;
    const double k = std::round(x);
    const double z = (x - k) * kLn2; // |z| <= ln 2 / 2
    // Taylor series of e^z: the first omitted term, z^18/18!, is below 1e-24.
    double p = 1.0;
    for (int n = 17; n >= 1; --n) p = 1.0 + z * p / n;
    return static_cast<float>(std::ldexp(p, static_cast<int>(k)));
}

} // namespace engine
