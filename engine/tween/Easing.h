#pragma once
// Easing curves of the tween facility: each maps the normalised time of a tween (0 at its
// start, 1 at its end) to its normalised progress. They follow the classic Penner
// equations, so values typed by designers behave as in any other tool; the Back family
// overshoots (below 0 or above 1) on purpose. Scenes name an easing by its lower-camel
// name ("easeOutExpo", "easeInOutSine"), hence the name table.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : std::int32_t {
    Linear = 0,
    EaseInQuad = 1,
    EaseOutQuad = 2,
    EaseInOutQuad = 3,
    EaseInSine = 4,
    EaseOutSine = 5,
    EaseInOutSine = 6,
    EaseInExpo = 7,
    EaseOutExpo = 8,
    EaseInOutExpo = 9,
    EaseInBack = 10,
    EaseOutBack = 11,
    EaseInOutBack = 12,
};

inline constexpr int kEaseCount = 13;

// What a tween uses when it names no easing.
inline constexpr Ease kDefaultEase = Ease::EaseOutExpo;

// t is clamped to 0 .. 1 first, so a tween that oversteps its duration by a fraction of a
// frame lands exactly on its end value. ease(e, 0) is 0 and ease(e, 1) is 1 for every e.
// An easing value outside the enumeration (a bad cast from scene data) behaves as Linear.
float ease(Ease easing, float t);

// Exact, case-sensitive lower-camel names: "linear", "easeInQuad", ..., "easeInOutBack".
std::optional<Ease> easeFromName(std::string_view name);

// The name easeFromName accepts; "linear" for a value outside the enumeration.
std::string_view easeName(Ease easing);

} // namespace engine
