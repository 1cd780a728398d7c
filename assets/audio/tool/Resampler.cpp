/*
 * Converts the sample rate by making each output frame a weighted mean of the input frames around
 * its position. The weights are a sinc, which sets the cut-off, under a Hann window that gives it
 * a finite length. They are computed afresh for each output frame, so any ratio of rates works
 * without a table.
 */
#include "assets/audio/tool/Resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace audiogen {

SoundBuffer Resampler::resample(const SoundBuffer& in, int targetRate) {
    if (targetRate <= 0 || in.sampleRate <= 0) throw std::invalid_argument("sample rates must be positive");
    if (in.sampleRate == targetRate) return in;

    const double ratio = double(targetRate) / in.sampleRate;
    // Below 1 the cut-off follows the new Nyquist frequency; a little margin for the window.
    const double cutoff = std::min(1.0, ratio) * 0.94;
    // Going down in rate widens the kernel along with the lower cut-off: 16 input frames each side
    // when going up, 32 when halving.
    const int halfTaps = int(std::ceil(16.0 / std::min(1.0, ratio)));
    const std::size_t outFrames = std::size_t(std::llround(double(in.size()) * ratio));
    const auto n = std::ptrdiff_t(in.size());

    SoundBuffer out(targetRate, outFrames);
    for (std::size_t i = 0; i < outFrames; ++i) {
        // The output frame's position counted in input frames: from 22050 to 16000 Hz, frame 16
        // lands at 22.05.
        const double centre = double(i) / ratio;
        const auto first = std::ptrdiff_t(std::floor(centre)) - halfTaps + 1;
        double sum = 0.0, weights = 0.0;
        for (std::ptrdiff_t j = first; j < first + 2 * halfTaps; ++j) {
            const double x = double(j) - centre;
            const double t = x / halfTaps;
            if (t <= -1.0 || t >= 1.0) continue;
            const double arg = std::numbers::pi * cutoff * x;
            // At the centre sin(x)/x would be 0/0; its limit is 1.
            const double sinc = std::fabs(arg) < 1e-12 ? 1.0 : std::sin(arg) / arg;
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t);
            const double w = sinc * window * cutoff;
            // Weights beyond the ends of the input count here too, so the outside acts as silence
            // and the edges are not boosted.
            weights += w;
            if (j >= 0 && j < n) sum += w * in.samples[std::size_t(j)];
        }
        // Normalising by the kernel's own sum keeps a constant signal constant at any phase.
        out.samples[i] = weights != 0.0 ? float(sum / weights) : 0.0f;
    }
    return out;
}

} // namespace audiogen
