/*
 * Synthesises two short interface sounds from sines, filtered noise and decay curves. Each method
 * fills a buffer sample by sample, then sets its peak and fades its edges.
 */
#include "assets/audio/tool/UiSounds.h"

#include <cmath>
#include <numbers>

#include "assets/audio/tool/Biquad.h"
#include "assets/audio/tool/Noise.h"

namespace audiogen {

namespace {
constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
}

SoundBuffer UiSounds::click(int sampleRate) {
    Noise noise(0x434c49434bull);
    SoundBuffer out(sampleRate, 0);
    // Made empty first because framesFor is asked of the buffer itself.
    out.samples.resize(out.framesFor(0.04));
    const auto rate = float(sampleRate);
    Biquad tick(Biquad::Shape::HighPass, rate, 4000.0f, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / rate;
        // Two tones an octave apart die away within milliseconds, the lower one slower, under a
        // still shorter burst of high noise that gives the attack.
        out.samples[i] = 0.8f * std::sin(twoPi * 1900.0f * t) * std::exp(-t / 0.004f) +
                         0.4f * std::sin(twoPi * 950.0f * t) * std::exp(-t / 0.006f) +
                         0.4f * tick.process(noise.bipolar() * std::exp(-t / 0.0007f));
    }
    out.normalizePeak(0.5f);
    out.fadeEdges(0.0003, 0.005);
    return out;
}

SoundBuffer UiSounds::whoosh(int sampleRate) {
    Noise noise(0x57484f4f5348ull);
    constexpr double length = 0.45;
    SoundBuffer out(sampleRate, 0);
    out.samples.resize(out.framesFor(length));
    const auto rate = float(sampleRate);
    Biquad low, high;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float p = float(i) / float(out.size());
        // The air rushes up in pitch and level as the swipe passes, and trails off slower.
        const float arc = std::sin(std::numbers::pi_v<float> * std::pow(p, 0.7f));
        // The bands follow the arc from 350 Hz up to 2550 Hz and back, the second an octave above
        // the first. The power of 0.7 puts the top at about 37% of the length.
        if (i % 16 == 0) {
            const float centre = 350.0f + 2200.0f * arc;
            low.set(Biquad::Shape::BandPass, rate, centre, 1.4f);
            high.set(Biquad::Shape::BandPass, rate, centre * 2.0f, 2.0f);
        }
        const float white = noise.bipolar();
        out.samples[i] = (low.process(white) + 0.35f * high.process(white)) * arc * arc;
    }
    out.normalizePeak(0.6f);
    out.fadeEdges(0.005, 0.03);
    return out;
}

} // namespace audiogen
