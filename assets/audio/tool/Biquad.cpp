/*
 * Computes the filter coefficients and leaves the delay state alone, so a filter can be retuned in
 * mid-sound without restarting.
 */
#include "assets/audio/tool/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiogen {

void Biquad::set(Shape shape, float sampleRate, float frequency, float q) {
    // At 22050 Hz the ceiling is 10804.5 Hz. Above half the rate sin(w) turns negative, and the
    // filter could become unstable.
    const double f = std::clamp(double(frequency), 1.0, 0.49 * sampleRate);
    const double w = 2.0 * std::numbers::pi * f / sampleRate;
    const double alpha = std::sin(w) / (2.0 * std::max(double(q), 0.05));
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (shape) {
    case Shape::LowPass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
    case Shape::HighPass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
    case Shape::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
    }
    const double a0 = 1 + alpha;
    _b0 = b0 / a0; _b1 = b1 / a0; _b2 = b2 / a0;
    _a1 = -2 * c / a0; _a2 = (1 - alpha) / a0;
}

} // namespace audiogen
