#include "assets/audio/tool/Oscillator.h"

#include <cmath>
#include <numbers>

namespace audiogen {

namespace {

// Smooths the jump of a discontinuity that falls within one step of phase t.
float polyBlep(float t, float dt) {
    if (dt <= 0.0f) return 0.0f;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

} // namespace

float Oscillator::next() {
    const float t = _phase;
    const float dt = _step;
    float out = 0.0f;
    switch (_shape) {
    case Shape::Sine:
        out = std::sin(2.0f * std::numbers::pi_v<float> * t);
        break;
    case Shape::Saw:
        out = 2.0f * t - 1.0f - polyBlep(t, dt);
        break;
    case Shape::Pulse:
    case Shape::Triangle: {
        float square = t < _width ? 1.0f : -1.0f;
        square += polyBlep(t, dt);
        float shifted = t - _width;
        if (shifted < 0.0f) shifted += 1.0f;
        square -= polyBlep(shifted, dt);
        if (_shape == Shape::Pulse) {
            out = square - (2.0f * _width - 1.0f); // a narrow pulse's mean would be a DC offset
        } else {
            // Leaky integration of a band-limited square gives a band-limited triangle.
            _triangle = dt * 4.0f * square + (1.0f - dt) * _triangle;
            out = _triangle;
        }
        break;
    }
    }
    _phase += dt;
    if (_phase >= 1.0f) _phase -= std::floor(_phase);
    return out;
}

} // namespace audiogen
