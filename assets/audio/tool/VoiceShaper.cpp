/*
 * Resamples a raw take, cuts it to its words, optionally shortens and saturates it, then sets the
 * level and fades the edges. The order matters: trimSilence marks a silent take by returning no
 * frames, which shape turns into an exception before any later step runs.
 */
#include "assets/audio/tool/VoiceShaper.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/audio/tool/Resampler.h"

namespace audiogen {

SoundBuffer VoiceShaper::trimSilence(const SoundBuffer& sound, float threshold) {
    const float limit = threshold * sound.peak();
    const auto loud = [limit](float s) { return std::fabs(s) > limit; };
    const auto first = std::find_if(sound.samples.begin(), sound.samples.end(), loud);
    // A threshold of 0 also ends here with an empty buffer. Past this line a loud sample exists,
    // so the backward search must find one.
    if (limit <= 0.0f || first == sound.samples.end()) return SoundBuffer(sound.sampleRate, 0);
    const auto last = std::find_if(sound.samples.rbegin(), sound.samples.rend(), loud);

    const std::size_t lead = sound.framesFor(0.01), tail = sound.framesFor(0.04);
    const auto begin = std::size_t(first - sound.samples.begin());
    const auto end = std::size_t(sound.samples.rend() - last);
    // Positions are unsigned and would wrap below 0. With lead 480 and begin 100, from is 0 and
    // 380 silent frames make up the margin.
    const std::size_t from = begin > lead ? begin - lead : 0;
    const std::size_t to = std::min(sound.size(), end + tail);
    // A take that starts or stops right at the word gets its margin as silence: the edge
    // fades then fall on the margin, not on the word's first or last sounds.
    SoundBuffer out(sound.sampleRate, lead - (begin - from));
    out.samples.insert(out.samples.end(), sound.samples.begin() + std::ptrdiff_t(from), sound.samples.begin() + std::ptrdiff_t(to));
    out.samples.resize(out.samples.size() + (tail - (to - end)), 0.0f);
    return out;
}

SoundBuffer VoiceShaper::shape(const SoundBuffer& raw, int sampleRate, const Shape& shape) {
    SoundBuffer out = trimSilence(Resampler::resample(raw, sampleRate), 0.02f);
    if (out.size() == 0) throw std::runtime_error("the voice take is silent");

    if (shape.maxSeconds > 0.0 && out.seconds() > shape.maxSeconds) {
        out.samples.resize(out.framesFor(shape.maxSeconds));
        out.fadeEdges(0.0, 0.06);
    }
    if (shape.drive > 0.0f) {
        // Full scale first, so that drive acts alike on quiet and loud takes. Drive 2 lifts 0.5 to
        // tanh(1)/tanh(2), about 0.79, and leaves 1 at 1.
        out.normalizePeak(1.0f);
        const float norm = std::tanh(shape.drive);
        for (float& s : out.samples) s = std::tanh(shape.drive * s) / norm;
    }
    out.normalizePeak(shape.peak);
    out.fadeEdges(0.004, 0.02);
    return out;
}

} // namespace audiogen
