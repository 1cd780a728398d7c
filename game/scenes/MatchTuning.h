#pragma once
// The feel of a shot: the five curves that turn a swipe into speed and elevation, and the
// depth blend's limits. Inputs are the swipe's length over the screen diagonal (positive for
// an upward swipe, negative for a downward one, up to 1.5 for a spike).
//
// Intent, for a phone in landscape (diagonal about 1300 px):
// - The shot leaves 0.1 s after touch-down, so what counts is the part of the swipe drawn by
//   then: a natural upward flick (a fifth to a third of the diagonal in 60-200 ms) reads as
//   0.12-0.33. Over that band a rally shot carries 8.5-10 units, which from anywhere between
//   the service line and well behind the baseline lands in the opponent's court; the shorter
//   the swipe, the higher and safer the loop over the net, and speed grows and elevation
//   falls with length, so a longer or quicker flick hits harder and deeper. Beyond ~0.35 the
//   ball flies long: pace has its price.
// - Very short flicks (under a tenth of the diagonal) are soft high balls.
// - A downward swipe is a soft, high ball (a lob): speed rises slowly with length and the
//   elevation stays around 45-55 degrees.
// - Near the net (ball within a unit of it) shots are slower and flatter: volleys.
// - Serves use the far speed curve with their own, flatter elevations: the same band lands
//   in the service box, deeper with a longer swipe; a quick long flick goes long.
// The swipe's own duration lowers the vertical speed by duration x g (about 1 unit per
// second for 0.1 s); the elevations allow for that. `quobble-balance --grid` measures all of
// this through the pointer path.

#include "engine/tween/AnimationCurve.h"

namespace game::tuning {

inline engine::AnimationCurve farSpeed() {
    return engine::AnimationCurve({{-1.0f, 12.0f, 0, 0}, {-0.4f, 10.0f, -5.4f, -5.4f}, {-0.2f, 8.5f, -7.5f, -7.5f}, {0.0f, 7.0f, 0, 0}, {0.1f, 9.41f, 15.5f, 15.5f}, {0.15f, 9.76f, 6.5f, 6.5f}, {0.2f, 10.06f, 7.8f, 7.8f}, {0.25f, 10.54f, 13.3f, 13.3f}, {0.3f, 11.39f, 18.3f, 18.3f}, {0.35f, 12.37f, 18.9f, 18.9f}, {0.45f, 14.2f, 15.2f, 15.2f}, {0.6f, 16.0f, 11, 11}, {1.0f, 20.0f, 7, 7}, {1.5f, 22.0f, 0, 0}});
}
inline engine::AnimationCurve nearSpeed() {
    return engine::AnimationCurve({{-1.0f, 9.0f, 0, 0}, {-0.3f, 7.0f, 4, 4}, {0.0f, 3.0f, 18, 18}, {0.2f, 6.5f, 15, 15},
                                   {0.4f, 9.0f, 10, 10}, {1.0f, 14.0f, 5, 5}, {1.5f, 16.0f, 0, 0}});
}
inline engine::AnimationCurve farAngle() {
    return engine::AnimationCurve({{-1.0f, 50.0f, 0, 0}, {-0.4f, 52.0f, 0, 0}, {-0.2f, 50.0f, 0, 0}, {0.0f, 55.0f, 0, 0}, {0.1f, 48.5f, -77.5f, -77.5f}, {0.15f, 44.0f, -123, -123}, {0.2f, 36.2f, -142, -142}, {0.25f, 29.8f, -121, -121}, {0.3f, 24.1f, -96, -96}, {0.35f, 20.2f, -65, -65}, {0.45f, 15.0f, -32.7f, -32.7f}, {0.6f, 13.0f, -9.2f, -9.2f}, {1.0f, 11.0f, 0, 0}});
}
inline engine::AnimationCurve nearAngle() {
    return engine::AnimationCurve({{-1.0f, 45.0f, 0, 0}, {-0.3f, 40.0f, 0, 0}, {0.0f, 20.0f, -80, -80}, {0.2f, 8.0f, -35, -35},
                                   {0.4f, 4.0f, -10, -10}, {1.0f, 2.0f, 0, 0}});
}
inline engine::AnimationCurve serveAngle() {
    return engine::AnimationCurve({{-1.0f, 40.0f, 0, 0}, {-0.2f, 35.0f, -10.6f, -10.6f}, {0.0f, 32.0f, -18, -18}, {0.1f, 29.9f, -36.5f, -36.5f}, {0.15f, 27.3f, -55, -55}, {0.2f, 24.4f, -48, -48}, {0.25f, 22.5f, -66, -66}, {0.3f, 17.8f, -77, -77}, {0.35f, 14.8f, -54, -54}, {0.45f, 10.0f, -37.3f, -37.3f}, {0.6f, 6.0f, -17.1f, -17.1f}, {1.0f, 3.0f, 0, 0}});
}
// The blend follows the ball's depth over the first unit from the net: near curves at the
// net, far curves from one unit back.
constexpr float kNearLimit = 0.0f;
constexpr float kFarLimit = 1.0f;

} // namespace game::tuning
