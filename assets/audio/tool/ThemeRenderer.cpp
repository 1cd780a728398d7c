/*
 * Renders a score by mixing each part into its own track of exactly one loop's length, then
 * balancing the tracks into a single buffer. Notes and hits are made one at a time and added at
 * the frame of their beat, running round from the end to the start. The lead then feeds an echo
 * and a weighted blend of parts feeds the reverb, and both join the dry tracks. Filtering,
 * saturation and the final level come last, on the finished mix.
 */
#include "assets/audio/tool/ThemeRenderer.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "assets/audio/tool/Biquad.h"
#include "assets/audio/tool/DrumKit.h"
#include "assets/audio/tool/Instruments.h"
#include "assets/audio/tool/LoopEffects.h"
#include "assets/audio/tool/Noise.h"

namespace audiogen {

namespace {

using Bus = std::vector<float>;

// Adds a sound that may be longer than what remains of the loop, or than the whole loop. The bus
// must not be empty.
void mixWrapped(Bus& bus, std::size_t start, const std::vector<float>& sound, float gain) {
    const std::size_t n = bus.size();
    std::size_t at = start % n;
    for (float s : sound) {
        bus[at] += s * gain;
        if (++at == n) at = 0;
    }
}

// Picked by the numeric value of the piece, so the order must follow the Piece enum.
constexpr std::array<float, DrumKit::pieceCount> pieceGain{
    1.0f,  // Kick
    0.6f,  // Snare
    0.4f,  // Clap
    1.0f,  // ClosedHat
    0.7f,  // OpenHat
    0.35f, // Crash
    0.6f, 0.6f, 0.65f, // toms
};

} // namespace

std::size_t ThemeRenderer::loopFrames(const ThemeScore& score, int sampleRate) {
    return std::size_t(std::llround(score.seconds() * sampleRate));
}

// Rounds each position from the start of the loop, so errors don't pile up from beat to beat. In a
// loop of 240 beats, beat 240 is frame 0 again.
std::size_t ThemeRenderer::frameOf(const ThemeScore& score, int sampleRate, double beat) {
    const auto frame = std::size_t(std::llround(beat * score.secondsPerBeat() * sampleRate));
    return frame % loopFrames(score, sampleRate);
}

SoundBuffer ThemeRenderer::render(const ThemeScore& score, int sampleRate) {
    const std::size_t n = loopFrames(score, sampleRate);
    // Must come before any event is placed, since the wrapping divides by the loop's length.
    if (n == 0) throw std::invalid_argument("empty score");
    const double spb = score.secondsPerBeat();
    const auto at = [&](double beat) { return frameOf(score, sampleRate, beat); };

    Bus drums(n, 0.0f), bass(n, 0.0f), pads(n, 0.0f), stabs(n, 0.0f), plucks(n, 0.0f), lead(n, 0.0f), snares(n, 0.0f);
    std::vector<float> note;

    const DrumKit kit(sampleRate);
    // Each piece counts its own hits, and the count goes to the kit with the request.
    std::array<int, DrumKit::pieceCount> rounds{};
    for (const ThemeScore::Hit& h : score.drums) {
        const auto p = std::size_t(h.piece);
        const std::vector<float>& s = kit.sample(h.piece, rounds[p]++);
        mixWrapped(drums, at(h.beat), s, h.velocity * pieceGain[p]);
        // A second copy of snares and claps exists only to feed the reverb; the dry sound comes
        // from the drums track.
        if (h.piece == DrumKit::Piece::Snare || h.piece == DrumKit::Piece::Clap) mixWrapped(snares, at(h.beat), s, h.velocity * pieceGain[p]);
    }

    const Instruments play(sampleRate);
    // Each part's notes through its voice, into its own track.
    const auto render = [&](const auto& notes, auto voice, std::vector<float>& track) {
        for (const auto& n : notes) {
            (play.*voice)(note, n.midi, n.beats * spb, n.velocity);
            mixWrapped(track, at(n.beat), note, 1.0f);
        }
    };
    render(score.bass, &Instruments::bass, bass);
    render(score.plucks, &Instruments::pluck, plucks);
    render(score.pads, &Instruments::pad, pads);
    render(score.stabs, &Instruments::stab, stabs);
    render(score.lead, &Instruments::lead, lead);
    // Shares the lead's track, and so its echo and its reverb send.
    render(score.leadDouble, &Instruments::lead, lead);

    // Risers: noise through a band that climbs, swelling up to the downbeat it leads to.
    Noise noise(0x5249534552ull);
    for (const ThemeScore::Riser& r : score.risers) {
        note.assign(std::size_t(r.beats * spb * sampleRate), 0.0f);
        Biquad band;
        for (std::size_t i = 0; i < note.size(); ++i) {
            const float p = float(i) / float(note.size());
            // The centre climbs by equal ratios from 400 Hz towards 4800 Hz, passing about 1390 Hz
            // halfway. Setting it every 32 samples spares a power per sample.
            if (i % 32 == 0) band.set(Biquad::Shape::BandPass, float(sampleRate), 400.0f * std::pow(12.0f, p), 2.0f);
            note[i] = band.process(noise.bipolar()) * p * p * r.velocity;
        }
        mixWrapped(drums, at(r.beat), note, 1.0f);
    }

    const std::vector<float> echoes = LoopEffects::echo(lead, std::size_t(std::llround(0.75 * spb * sampleRate)), 0.3f);
    Bus send(n, 0.0f);
    // Bass, kick, hats, toms and risers are left out, so the low end and the beat stay dry.
    for (std::size_t i = 0; i < n; ++i) send[i] = 0.2f * lead[i] + 0.4f * pads[i] + 0.5f * stabs[i] + 0.3f * plucks[i] + 0.25f * snares[i];
    const std::vector<float> hall = LoopEffects::reverb(send, sampleRate, 0.6f, 0.35f);

    SoundBuffer out(sampleRate, n);
    for (std::size_t i = 0; i < n; ++i)
        out.samples[i] = 0.9f * drums[i] + 0.85f * bass[i] + 0.42f * pads[i] + 0.8f * stabs[i] + 0.3f * plucks[i] +
                         0.28f * (lead[i] + 0.25f * echoes[i]) + 0.6f * hall[i];

    LoopEffects::highPass(out.samples, sampleRate, 30.0f);
    // Gentle saturation glues the mix and lets the drums punch without clipping.
    out.normalizePeak(1.0f);
    // Dividing by tanh(1.5) keeps full scale at 1 while quieter samples gain: 0.5 becomes about
    // 0.70. The peak must be brought to 1 first, or the amount of saturation would depend on the
    // score.
    const float drive = 1.5f, norm = std::tanh(drive);
    for (float& s : out.samples) s = std::tanh(drive * s) / norm;
    out.normalizePeak(0.89f);
    return out;
}

} // namespace audiogen
