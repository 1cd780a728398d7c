#pragma once
// The generators' own random source (splitmix64). Each sound seeds its own, so that the
// same build always writes the same bytes, whatever order or thread a sound is made in;
// the game's global random source is not touched.

#include <cstdint>

namespace audiogen {

class Noise {
public:
    explicit Noise(std::uint64_t seed) : _state(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= value < 1
    float uniform() { return float(next() >> 40) * (1.0f / 16777216.0f); }
    // -1 <= value < 1
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    std::uint64_t _state;
};

} // namespace audiogen
