/*
 * Computes eased progress with one closed formula per easing, and converts between easings and
 * names through a table indexed by the enumeration's value. The ends are settled before the
 * formulas run, so these see only times strictly between 0 and 1.
 */
#include "engine/tween/Easing.h"

#include "engine/core/PortableMath.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Penner's overshoot: about 10 % past the end for the Back family.
constexpr float kBack = 1.70158f;
// The in-out form halves each part, which would halve the overshoot to about 5 %; the larger
// constant brings it back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;

// Indexed by the enumeration's value; the order must follow the enumeration.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "linear",        "easeInQuad",  "easeOutQuad",   "easeInOutQuad", "easeInSine",
    "easeOutSine",   "easeInOutSine", "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInBack",    "easeOutBack", "easeInOutBack",
};

// Checks both ends, as a bad cast can give a negative value as well as one past the table.
bool valid(Ease easing) {
    const auto i = static_cast<std::int32_t>(easing);
    return i >= 0 && i < kEaseCount;
}

} // namespace

float ease(Ease easing, float t) {
    // NaN must not slip through the clamp below (comparisons with NaN are false).
    if (!(t > 0.0f)) return 0.0f;
    // Also makes the end exact where a formula falls short: EaseOutExpo would reach only 1 -
    // 2^-10, about 0.999.
    if (t >= 1.0f) return 1.0f;

    switch (easing) {
    case Ease::Linear:
        return t;
    case Ease::EaseInQuad:
        return t * t;
    case Ease::EaseOutQuad:
        return t * (2.0f - t);
    case Ease::EaseInOutQuad:
        if (t < 0.5f) return 2.0f * t * t;
        {
            const float u = -2.0f * t + 2.0f;
            // The second half mirrors the first: at t = 0.75, u is 0.5 and the result 0.875,
            // against 0.125 at t = 0.25.
            return 1.0f - u * u / 2.0f;
        }
    case Ease::EaseInSine:
        return 1.0f - PortableMath::cos(t * kPi / 2.0f);
    case Ease::EaseOutSine:
        return PortableMath::sin(t * kPi / 2.0f);
    case Ease::EaseInOutSine:
        return -(PortableMath::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::EaseInExpo:
        return PortableMath::exp2(10.0f * t - 10.0f);
    case Ease::EaseOutExpo:
        return 1.0f - PortableMath::exp2(-10.0f * t);
    case Ease::EaseInOutExpo:
        if (t < 0.5f) return PortableMath::exp2(20.0f * t - 10.0f) / 2.0f;
        return (2.0f - PortableMath::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::EaseInBack:
        // The cubic and square terms pull against each other, and the square wins early on: t =
        // 0.5 gives about -0.088.
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::EaseOutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::EaseInOutBack:
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
        } else {
            const float u = 2.0f * t - 2.0f;
            // Here u runs from -1 to 0. At t = 0.5 this gives (-1 + 2) / 2 = 0.5, which meets the
            // first half.
            return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
        }
    }
    // Reached by values outside the enumeration, since the switch has no default.
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::string_view easeName(Ease easing) {
    if (!valid(easing)) return kNames[0];
    return kNames[static_cast<std::size_t>(easing)];
}

} // namespace engine
