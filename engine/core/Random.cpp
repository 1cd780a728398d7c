/*
 * Keeps one process-wide generator state that every draw advances by a single next64 step. The
 * floats take the top bits of that step and the integers its remainder, so the same seed and the
 * same order of calls repeat the same values.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// xoshiro256** seeded through splitmix64: fast, well-distributed, identical on every
// platform (no dependence on the standard library's distributions).
Random::State g_state{{0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 0x2545F4914F6CDD1Dull}};

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
} // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // Expanding the seed through splitmix gives four differing words even for seed 0; a state of
    // all zeros would produce zeros for good.
    for (auto& s : g_state.s) s = splitmix(x);
}

std::uint64_t Random::next64() {
    auto& s = g_state.s;
    const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    const std::uint32_t bits = static_cast<std::uint32_t>(next64() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int maxExclusive) {
    // An empty range returns without drawing, so it leaves the sequence where it was.
    if (maxExclusive <= min) return min;
    // Widened to 64 bits first, since the distance between two ints can exceed an int. For
    // range(-2, 3) the span is 5, and a draw of 13 gives -2 + 3 = 1.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(next64() % span));
}

Random::State Random::state() { return g_state; }
void Random::setState(const State& s) { g_state = s; }

} // namespace engine
