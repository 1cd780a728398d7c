/*
 * Renders several takes of every drum piece once, in the constructor, and afterwards only hands
 * out references to them, which stay valid no longer than the kit. Each piece is one or more
 * layers of swept sine, filtered noise or square partials under exponential decays. Takes of a
 * piece differ only in their noise, as the take number enters nothing but the seed.
 */
#include "assets/audio/tool/DrumKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/audio/tool/Biquad.h"
#include "assets/audio/tool/Noise.h"

namespace audiogen {

namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

// A drum skin: a sine whose pitch falls from `startHz` to `endHz`.
float skin(float t, float startHz, float endHz, float sweep, float& phase, float rate) {
    // For the kick, 160 Hz falls towards 48 Hz and passes about 89 Hz after 30 ms. The caller
    // keeps the phase between samples, so it must start at zero and be used for one drum only.
    const float hz = endHz + (startHz - endHz) * std::exp(-t / sweep);
    phase += twoPi * hz / rate;
    return std::sin(phase);
}

} // namespace

DrumKit::DrumKit(int sampleRate) : _rate(sampleRate) {
    for (int p = 0; p < pieceCount; ++p)
        for (int take = 0; take < takes; ++take) _samples[std::size_t(p)][std::size_t(take)] = make(Piece(p), take);
}

const std::vector<float>& DrumKit::sample(Piece piece, int round) const {
    // The remainder of a negative number is negative in C++, so takes is added before the second
    // remainder. With 3 takes, round -1 would select take 2.
    const int take = ((round % takes) + takes) % takes;
    return _samples[std::size_t(piece)][std::size_t(take)];
}

std::vector<float> DrumKit::make(Piece piece, int take) const {
    const auto rate = float(_rate);
    Noise noise(0x4452554dull * 31u + std::uint64_t(int(piece)) * 977u + std::uint64_t(take));
    const float length = piece == Piece::Crash ? 1.8f : piece == Piece::OpenHat ? 0.35f : piece == Piece::Kick ? 0.35f : 0.3f;
    std::vector<float> out(std::size_t(length * rate));
    float phase = 0.0f;
    // A default filter passes its input unchanged. The piece's filter set below must therefore be
    // the one its case uses in the sample loop, or the noise comes through raw.
    Biquad band, high;
    switch (piece) {
    case Piece::Snare: band.set(Biquad::Shape::BandPass, rate, 2200.0f, 0.8f); break;
    case Piece::Clap: band.set(Biquad::Shape::BandPass, rate, 1300.0f, 1.5f); break;
    case Piece::ClosedHat:
    case Piece::OpenHat: high.set(Biquad::Shape::HighPass, rate, 6000.0f, 0.7f); break;
    case Piece::Crash: high.set(Biquad::Shape::HighPass, rate, 4000.0f, 0.6f); break;
    default: high.set(Biquad::Shape::HighPass, rate, 2500.0f, 0.7f); break;
    }
    // Only the tom cases read this; for other pieces the value has no effect.
    const float tomHz = piece == Piece::TomHigh ? 210.0f : piece == Piece::TomMid ? 155.0f : 110.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / rate;
        const float white = noise.bipolar();
        float s = 0.0f;
        switch (piece) {
        case Piece::Kick:
            s = skin(t, 160.0f, 48.0f, 0.03f, phase, rate) * std::exp(-t / 0.12f) +
                0.3f * high.process(white) * std::exp(-t / 0.002f);
            break;
        case Piece::Snare:
            s = 0.6f * skin(t, 260.0f, 185.0f, 0.01f, phase, rate) * std::exp(-t / 0.05f) +
                0.8f * band.process(white) * std::exp(-t / 0.09f) + 0.3f * white * std::exp(-t / 0.03f);
            break;
        case Piece::Clap: {
            // Three quick slaps and a tail, the way several hands never land at once.
            float env = std::exp(-t / 0.08f);
            // The envelope opens at 2.5, sinks to about 0.97 just before 11 ms, then jumps to
            // about 2.47 as the second slap lands.
            for (float burst : {0.0f, 0.011f, 0.022f})
                if (t >= burst) env += 1.5f * std::exp(-(t - burst) / 0.004f);
            s = band.process(white) * env * 0.8f;
            break;
        }
        case Piece::ClosedHat: s = high.process(white) * std::exp(-t / 0.025f); break;
        case Piece::OpenHat: s = high.process(white) * std::exp(-t / 0.12f); break;
        case Piece::Crash: {
            // Noise over a few clashing square partials gives the metal its shimmer.
            float metal = 0.0f;
            // Each partial is a square wave of 0.1 either way, so the four together stay within
            // 0.4. Their pitch is fixed, so no running phase is needed.
            for (float hz : {3120.0f, 4260.0f, 5300.0f, 6720.0f}) metal += std::sin(twoPi * hz * t) > 0.0f ? 0.1f : -0.1f;
            // The 2 ms ramp softens the onset. The partials are added after the high pass and so
            // keep their full spectrum.
            s = (high.process(white) + 0.4f * metal) * std::exp(-t / 0.6f) * std::min(1.0f, t / 0.002f);
            break;
        }
        case Piece::TomHigh:
        case Piece::TomMid:
        case Piece::TomLow:
            // The skin starts half as high again as its resting pitch: the high tom drops from 315
            // Hz to 210 Hz.
            s = skin(t, tomHz * 1.5f, tomHz, 0.04f, phase, rate) * std::exp(-t / 0.16f) +
                0.15f * high.process(white) * std::exp(-t / 0.01f);
            break;
        }
        out[i] = s;
    }
    return out;
}

} // namespace audiogen
