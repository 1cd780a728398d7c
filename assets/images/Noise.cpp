#include "Noise.h"

#include <cmath>

namespace imagegen {

namespace {

int wrapIndex(int i, int period)
{
    if (period <= 0)
        return i;
    const int m = i % period;
    return m < 0 ? m + period : m;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

} // namespace

float Noise::hash(int x, int y) const
{
    // A murmur-style finaliser over the packed coordinates and the seed.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                      _seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float Noise::value(glm::vec2 p, int periodX, int periodY) const
{
    const float fx = std::floor(p.x);
    const float fy = std::floor(p.y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = fade(p.x - fx);
    const float ty = fade(p.y - fy);
    const int x0 = wrapIndex(ix, periodX);
    const int x1 = wrapIndex(ix + 1, periodX);
    const int y0 = wrapIndex(iy, periodY);
    const int y1 = wrapIndex(iy + 1, periodY);
    const float a = hash(x0, y0);
    const float b = hash(x1, y0);
    const float c = hash(x0, y1);
    const float d = hash(x1, y1);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float Noise::fbm(glm::vec2 p, int octaves, int periodX, int periodY) const
{
    float sum = 0.0f;
    float amp = 0.5f;
    float norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave hashes with its own offset so that octaves do not line up.
        const glm::vec2 shift(static_cast<float>(i) * 17.0f, static_cast<float>(i) * 31.0f);
        const int px = periodX > 0 ? periodX << i : 0;
        const int py = periodY > 0 ? periodY << i : 0;
        // The shift is a whole number of cells, so a periodic octave stays periodic.
        sum += amp * value(p + shift, px, py);
        norm += amp;
        amp *= 0.5f;
        p *= 2.0f;
    }
    return sum / norm;
}

} // namespace imagegen
