#pragma once
// Every dimension of the court, in one place: the zone colliders, the court surface, the
// net, the out-of-play volumes and the painted lines are all built from these numbers.
// World frame: y up, the net in the plane z = 0, the user's half at z >= 0. The court is a
// real court scaled by about 0.46 (a 23.8 m court becomes 11 units long) and widened a
// little so that a phone screen shows a court worth aiming at; the ball is drawn large for
// the same reason (its centre rests 0.134 above the surface).

namespace game::court {

constexpr float kGroundHeight = 0.1342958f; // the ball's centre resting on the court
constexpr float kBallRadius = kGroundHeight;

constexpr float kHalfLength = 5.5f;      // baseline at z = +-5.5
constexpr float kHalfWidth = 2.6f;       // sidelines at x = +-2.6
constexpr float kServiceLine = 3.0f;     // service lines at z = +-3.0
constexpr float kLineWidth = 0.06f;      // painted lines, drawn centred on these coordinates

constexpr float kZoneThickness = 0.02f;  // zone colliders: thin slabs on the surface
constexpr float kSurfaceHalfWidth = 10.0f;  // the court collider reaches well beyond the lines
constexpr float kSurfaceHalfLength = 14.0f;
constexpr float kSurfaceThickness = 0.5f;

constexpr float kNetHeight = 0.6f;       // the net's collider: a slab across the court
constexpr float kNetThickness = 0.05f;
constexpr float kNetHalfWidth = 3.0f;    // to the posts, beyond the sidelines

// Out-of-play: a ball that reaches these volumes before touching down is out.
constexpr float kOutBeyondSide = 6.5f;   // |x| beyond this
constexpr float kOutBeyondEnd = 9.5f;    // |z| beyond this
constexpr float kOutHeight = 6.0f;

// The spike zone: the user's front court, where a high ball can be smashed.
constexpr float kSpikeDepth = 2.2f;      // z from 0 to this
constexpr float kSpikeHeight = 5.0f;

// The volume that sends a ball back when it tries to leave the playing space.
constexpr float kLimitHalfWidth = 9.0f;
constexpr float kLimitHalfLength = 13.0f;
constexpr float kLimitHeight = 14.0f;

// The user's right-hand serve position (the ball's placement in the scene).
constexpr float kServeX = -0.7f;
constexpr float kServeY = 0.9f;
constexpr float kServeZ = 5.4f;

// The opponent's resting spot and its reach (a trigger volume around it).
constexpr float kOpponentBaseZ = -5.0f;
constexpr float kOpponentReachWidth = 1.4f;
constexpr float kOpponentReachHeight = 2.6f;
constexpr float kOpponentReachDepth = 0.9f;

} // namespace game::court
