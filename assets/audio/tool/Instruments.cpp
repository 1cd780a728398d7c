/*
 * Renders notes by subtractive synthesis: oscillators are mixed, darkened by a low-pass filter,
 * then scaled frame by frame by an envelope and the velocity. Each renderer sizes its buffer for
 * the held time plus five release times and fills it in one loop. Oscillators and filters are
 * local to the call, so one note leaves nothing behind for the next and the sample rate is the
 * only state shared.
 */
#include "assets/audio/tool/Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assets/audio/tool/Biquad.h"
#include "assets/audio/tool/Oscillator.h"

namespace audiogen {

namespace {
constexpr float cents(float c) { return c / 1200.0f; }
// An octave is 1200 cents and doubles the frequency, so 7 cents above 440 Hz is about 441.8 Hz.
float detune(float hz, float c) { return hz * std::exp2(cents(c)); }
} // namespace

// Equal temperament around note 69 at 440 Hz: twelve semitones down, note 57 gives 220 Hz.
float Instruments::midiToHz(int midi) { return 440.0f * std::exp2(float(midi - 69) / 12.0f); }

// The level rises linearly during the attack, then decays exponentially towards the sustain level.
// The release starts from whatever level the gate cut off, so a note shorter than its attack does
// not jump: with a 6 ms attack and a 3 ms gate it falls from 0.5. After tail() seconds of release,
// e^-5 or about 0.7 % of that level is left.
float Instruments::Envelope::at(float t, float gate) const {
    const auto held = [this](float x) {
        if (x < attack) return x / attack;
        return sustain + (1.0f - sustain) * std::exp(-(x - attack) / decay);
    };
    if (t < gate) return held(t);
    return held(gate) * std::exp(-(t - gate) / release);
}

void Instruments::lead(std::vector<float>& out, int midi, double seconds, float velocity) const {
    const Envelope env{0.006f, 0.12f, 0.7f, 0.08f};
    const float hz = midiToHz(midi);
    const auto gate = float(seconds);
    out.assign(frames(seconds + env.tail()), 0.0f);
    // The saw starts at another phase than the pulse, so their edges do not coincide at the onset.
    Oscillator pulse(Oscillator::Shape::Pulse, _rate), saw(Oscillator::Shape::Saw, _rate, 0.3f);
    pulse.setPulseWidth(0.3f);
    // The cut-off follows the pitch at six times the fundamental, so low notes keep a similar
    // colour, until the 4200 Hz ceiling takes over at 700 Hz.
    Biquad tone(Biquad::Shape::LowPass, _rate, std::min(4200.0f, hz * 6.0f), 0.8f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / _rate;
        // Vibrato comes in only on held notes, as a singer or a player would do it.
        const float depth = 0.005f * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
        // Depth is zero up to 0.15 s, 0.0025 at 0.25 s and stays at 0.005 from 0.35 s. Both
        // oscillators share the wobble, which keeps their 7 cent spacing.
        const float wobble = 1.0f + depth * std::sin(2.0f * std::numbers::pi_v<float> * 5.5f * t);
        // Changing the frequency alters only the phase step, so doing it on every frame causes no
        // jump in the waveform.
        pulse.setFrequency(hz * wobble);
        saw.setFrequency(detune(hz, 7.0f) * wobble);
        out[i] = tone.process(0.6f * pulse.next() + 0.4f * saw.next()) * env.at(t, gate) * velocity;
    }
}

void Instruments::bass(std::vector<float>& out, int midi, double seconds, float velocity) const {
    const Envelope env{0.003f, 0.1f, 0.6f, 0.05f};
    const float hz = midiToHz(midi);
    const auto gate = float(seconds);
    out.assign(frames(seconds + env.tail()), 0.0f);
    Oscillator saw(Oscillator::Shape::Saw, _rate), sub(Oscillator::Shape::Sine, _rate);
    saw.setFrequency(hz);
    sub.setFrequency(hz);
    Biquad tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / _rate;
        // The cut-off falls from 1400 Hz at the onset to about 831 Hz after 60 ms and on towards
        // 500 Hz. Recomputing it every 32 frames saves work; frame 0 is included, so the
        // default-constructed filter is configured before its first use.
        if (i % 32 == 0) tone.set(Biquad::Shape::LowPass, _rate, 500.0f + 900.0f * std::exp(-t / 0.06f), 1.1f);
        out[i] = tone.process(0.7f * saw.next() + 0.6f * sub.next()) * env.at(t, gate) * velocity;
    }
}

void Instruments::pluck(std::vector<float>& out, int midi, double seconds, float velocity) const {
    // With a sustain of zero the note dies away even while held, falling to about 37 % in each
    // 0.12 s after the attack.
    const Envelope env{0.002f, 0.12f, 0.0f, 0.06f};
    const float hz = midiToHz(midi);
    const auto gate = float(seconds);
    out.assign(frames(seconds + env.tail()), 0.0f);
    Oscillator body(Oscillator::Shape::Triangle, _rate), edge(Oscillator::Shape::Pulse, _rate);
    body.setFrequency(hz);
    edge.setFrequency(hz * 2.0f);
    edge.setPulseWidth(0.25f);
    Biquad tone(Biquad::Shape::LowPass, _rate, 3000.0f, 0.7f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / _rate;
        // The pulse an octave up fades much faster than the triangle, so it colours the onset and
        // leaves a plain body.
        const float brightness = std::exp(-t / 0.03f);
        out[i] = tone.process(body.next() + 0.3f * brightness * edge.next()) * env.at(t, gate) * velocity;
    }
}

void Instruments::stab(std::vector<float>& out, const std::vector<int>& chord, double seconds, float velocity) const {
    const Envelope env{0.004f, 0.15f, 0.25f, 0.06f};
    const auto gate = float(seconds);
    out.assign(frames(seconds + env.tail()), 0.0f);
    std::vector<Oscillator> oscillators;
    for (std::size_t k = 0; k < chord.size(); ++k)
        for (float c : {-6.0f, 6.0f}) {
            // Each chord note gets two saws, 6 cents flat and 6 cents sharp, started half a cycle
            // apart. For the second note the phases are 0.21 and 0.71, which keeps the edges from
            // piling up at the onset.
            oscillators.emplace_back(Oscillator::Shape::Saw, _rate, float(k) * 0.21f + (c > 0 ? 0.5f : 0.0f));
            oscillators.back().setFrequency(detune(midiToHz(chord[k]), c));
        }
    Biquad tone(Biquad::Shape::LowPass, _rate, 2600.0f, 0.9f);
    // Dividing by the oscillator count keeps the level similar for chords of any size: three notes
    // make six saws at a sixth each. The lower bound of 1 avoids a division by zero for an empty
    // chord.
    const float level = velocity / float(std::max<std::size_t>(1, oscillators.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (Oscillator& o : oscillators) sum += o.next();
        out[i] = tone.process(sum) * env.at(float(i) / _rate, gate) * level;
    }
}

void Instruments::pad(std::vector<float>& out, const std::vector<int>& chord, double seconds, float velocity) const {
    const Envelope env{0.12f, 0.3f, 0.8f, 0.35f};
    const auto gate = float(seconds);
    out.assign(frames(seconds + env.tail()), 0.0f);
    std::vector<Oscillator> oscillators;
    for (std::size_t k = 0; k < chord.size(); ++k) {
        const float hz = midiToHz(chord[k]);
        // The saw sits 8 cents flat and the triangle 8 cents sharp, so each note beats slowly with
        // itself, about four times a second at 440 Hz.
        oscillators.emplace_back(Oscillator::Shape::Saw, _rate, float(k) * 0.37f);
        oscillators.back().setFrequency(detune(hz, -8.0f));
        oscillators.emplace_back(Oscillator::Shape::Triangle, _rate);
        oscillators.back().setFrequency(detune(hz, 8.0f));
    }
    Biquad tone(Biquad::Shape::LowPass, _rate, 1300.0f, 0.7f);
    const float level = velocity / float(std::max<std::size_t>(1, oscillators.size()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (Oscillator& o : oscillators) sum += o.next();
        out[i] = tone.process(sum) * env.at(float(i) / _rate, gate) * level;
    }
}

} // namespace audiogen
