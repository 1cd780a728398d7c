/*
 * Measures a clip's level and reshapes its samples in place. Lengths in seconds become frames
 * through framesFor, and normalizePeak is built from peak and gain.
 */
#include "assets/audio/tool/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace audiogen {

std::size_t SoundBuffer::framesFor(double secs) const {
    // Negative times give 0, since a negative count would wrap to a huge unsigned one.
    return secs <= 0.0 ? 0 : std::size_t(std::llround(secs * sampleRate));
}

float SoundBuffer::peak() const {
    float p = 0.0f;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

// The range is half-open and clipped to the clip; an empty one gives 0, which avoids dividing by
// zero.
float SoundBuffer::rms(std::size_t begin, std::size_t end) const {
    end = std::min(end, samples.size());
    if (begin >= end) return 0.0f;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += double(samples[i]) * samples[i];
    return float(std::sqrt(sum / double(end - begin)));
}

void SoundBuffer::gain(float factor) {
    for (float& s : samples) s *= factor;
}

void SoundBuffer::normalizePeak(float target) {
    const float p = peak();
    // Near silence is left alone, as the factor would be enormous or infinite.
    if (p > 1e-9f) gain(target / p);
}

void SoundBuffer::fadeEdges(double inSeconds, double outSeconds) {
    const std::size_t n = samples.size();
    const std::size_t in = std::min(framesFor(inSeconds), n);
    // Each ramp is capped at the clip's length, so in a short clip the two may overlap and
    // multiply.
    const std::size_t out = std::min(framesFor(outSeconds), n);
    for (std::size_t i = 0; i < in; ++i) samples[i] *= float(i) / float(in);
    for (std::size_t i = 0; i < out; ++i) samples[n - 1 - i] *= float(i) / float(out);
}

} // namespace audiogen
