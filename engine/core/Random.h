#pragma once
// The one seedable random source of the game. A seed reproduces a whole match: every
// draw of the game (shot choice, crowd, tournament draw, the autoplayer's errors) comes
// from here, in a fixed order.
//
//   range(min, max)  float, both ends included
//   range(min, max)  int, max excluded (min when max <= min)
//   value()          float in 0 .. 1, both ends included

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    static float range(float min, float max);
    static int range(int min, int maxExclusive);
    static float value();
    static std::uint64_t next64();

    // Saves and restores the generator's state (used to run side computations that must
    // not disturb the sequence of a match).
    struct State { std::uint64_t s[4]; };
    static State state();
    static void setState(const State& s);
};

} // namespace engine
