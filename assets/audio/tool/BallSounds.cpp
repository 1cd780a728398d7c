/*
 * Synthesises racket hits and the court bounce sample by sample, without recorded material. Each
 * sound sums short noise bursts through filters with decaying sines, then passes the sum through a
 * soft clipper, levels the peak and fades the edges. Hits take their pitches and decays from a
 * table row chosen by variant, and the variant also enters the noise seed.
 */
#include "assets/audio/tool/BallSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "assets/audio/tool/Biquad.h"
#include "assets/audio/tool/Noise.h"

namespace audiogen {

namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

struct HitVoice {
    float bodyHz;     // the frame and ball's hollow knock
    float stringHz;   // lowest mode of the string bed
    float decay;      // scales every decay time
    float crack;      // loudness of the first millisecond
};

constexpr std::array<HitVoice, BallSounds::hitVariants> hitVoices{{
    {210.0f, 560.0f, 1.00f, 0.55f},
    {185.0f, 610.0f, 1.15f, 0.45f},
    {240.0f, 520.0f, 0.90f, 0.60f},
    {200.0f, 680.0f, 1.05f, 0.75f},
}};

// Inharmonic ratios of a tensioned string bed's first modes.
constexpr std::array<float, 4> modeRatios{1.0f, 1.59f, 2.14f, 2.92f};
constexpr std::array<float, 4> modeDecays{0.030f, 0.022f, 0.016f, 0.011f};
constexpr std::array<float, 4> modeLevels{0.35f, 0.25f, 0.18f, 0.10f};

// Dividing by tanh(drive) maps an input of 1 to exactly 1, while quieter parts are lifted: at
// drive 1.6, 0.5 becomes about 0.72. The drive must not be zero.
float softClip(float x, float drive) { return std::tanh(drive * x) / std::tanh(drive); }

} // namespace

SoundBuffer BallSounds::hit(int variant, int sampleRate) {
    if (variant < 1 || variant > hitVariants) throw std::out_of_range("hit variant out of range");
    const HitVoice& v = hitVoices[std::size_t(variant - 1)];
    Noise noise(0x4849540000ull + std::uint64_t(variant));
    SoundBuffer out(sampleRate, 0);
    // The slowest layer decays over at most 0.045 * 1.15 s, about 52 ms, so by 0.32 s it has
    // fallen to roughly 0.2 %.
    out.samples.resize(out.framesFor(0.32));

    const auto rate = float(sampleRate);
    Biquad crackFilter(Biquad::Shape::HighPass, rate, 1800.0f, 0.7f);
    Biquad thockFilter(Biquad::Shape::BandPass, rate, 1000.0f + 80.0f * float(variant), 1.2f);
    std::array<float, 4> modeHz{};
    // Detuning is drawn before the sample loop from the same noise source, so changing the number
    // of modes also shifts the noise that follows. Variant 1's second mode lies near 560 * 1.59 =
    // 890 Hz.
    for (std::size_t m = 0; m < modeHz.size(); ++m) modeHz[m] = v.stringHz * modeRatios[m] * (1.0f + 0.01f * noise.bipolar());

    float bodyPhase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / rate;
        const float white = noise.bipolar();
        // The burst is shaped before filtering, so the filter's own ringing survives it. Its 1.5
        // ms decay is fixed and does not follow v.decay.
        const float crack = crackFilter.process(white * std::exp(-t / 0.0015f)) * v.crack;
        const float thock = thockFilter.process(white * std::exp(-t / (0.012f * v.decay))) * 0.9f;
        // The knock starts sharp and settles, as the ball flattens against the strings.
        const float bodyHz = v.bodyHz * (1.0f + 0.8f * std::exp(-t / 0.006f));
        // The pitch moves, for variant 1 from 378 Hz down towards 210 Hz, so phase is accumulated.
        // Multiplying the current pitch by t would bend it wrongly. The string modes hold their
        // pitch and can use t directly.
        bodyPhase += twoPi * bodyHz / rate;
        const float body = std::sin(bodyPhase) * std::exp(-t / (0.045f * v.decay)) * std::min(1.0f, t / 0.001f);
        float strings = 0.0f;
        for (std::size_t m = 0; m < modeHz.size(); ++m)
            strings += modeLevels[m] * std::sin(twoPi * modeHz[m] * t) * std::exp(-t / (modeDecays[m] * v.decay));
        out.samples[i] = softClip(crack + thock + body + strings, 1.6f);
    }
    out.normalizePeak(0.9f);
    out.fadeEdges(0.0005, 0.02);
    return out;
}

SoundBuffer BallSounds::bounce(int sampleRate) {
    Noise noise(0x424f554e4345ull);
    SoundBuffer out(sampleRate, 0);
    out.samples.resize(out.framesFor(0.18));
    const auto rate = float(sampleRate);
    Biquad felt(Biquad::Shape::BandPass, rate, 700.0f, 0.9f);
    Biquad tick(Biquad::Shape::HighPass, rate, 3000.0f, 0.7f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / rate;
        const float white = noise.bipolar();
        // Starts at 125 * 2.2 = 275 Hz and settles to 125 Hz within a few 4 ms time constants.
        phase += twoPi * 125.0f * (1.0f + 1.2f * std::exp(-t / 0.004f)) / rate;
        const float body = std::sin(phase) * std::exp(-t / 0.03f) * std::min(1.0f, t / 0.0008f);
        const float pad = felt.process(white * std::exp(-t / 0.008f)) * 0.7f;
        const float click = tick.process(white * std::exp(-t / 0.001f)) * 0.25f;
        out.samples[i] = softClip(body + pad + click, 1.3f);
    }
    out.normalizePeak(0.85f);
    out.fadeEdges(0.0005, 0.02);
    return out;
}

} // namespace audiogen
