#pragma once
// Deterministic value noise for the painters' surface detail (grass grain, clay, wood,
// fur, clouds). It hashes integer lattice points itself rather than using <random>, whose
// distributions differ between standard libraries: the same seed gives the same bytes
// everywhere. A period makes the noise tile, so textures that repeat show no seam.

#include <cstdint>

#include <glm/vec2.hpp>

namespace imagegen {

class Noise {
public:
    explicit Noise(std::uint32_t seed) : _seed(seed) {}

    // A hash of an integer point, uniform in 0 .. 1.
    float hash(int x, int y) const;

    // Smooth value noise in 0 .. 1 with one lattice cell per unit; periodX / periodY (cells,
    // 0 for none) make it repeat.
    float value(glm::vec2 p, int periodX = 0, int periodY = 0) const;

    // Sum of octaves, each twice the frequency and half the amplitude of the last,
    // normalised to 0 .. 1. The periods apply to the first octave and double with it.
    float fbm(glm::vec2 p, int octaves, int periodX = 0, int periodY = 0) const;

private:
    std::uint32_t _seed;
};

} // namespace imagegen
