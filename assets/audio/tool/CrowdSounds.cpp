/*
 * Builds applause and a looping murmur by adding up many individually randomised people. Applause
 * writes each clapper's bursts into a scratch buffer, filters it into the mix, then lays a noise
 * bed under it that follows the same crowd level. The murmur is rendered longer than needed,
 * dulled by a low pass, and only then closed into a loop from the surplus.
 */
#include "assets/audio/tool/CrowdSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "assets/audio/tool/Biquad.h"
#include "assets/audio/tool/Noise.h"
#include "assets/audio/tool/Oscillator.h"

namespace audiogen {

namespace {

struct ApplauseShape {
    double seconds;
    int clappers;
};

constexpr std::array<ApplauseShape, CrowdSounds::applauseVariants> applauseShapes{{
    {2.6, 45},
    {3.2, 60},
    {3.8, 75},
}};

// Level of the whole crowd over time: a quick swell with a small peak of enthusiasm,
// then a fade over the last 45 %.
float crowdLevel(float t, float length) {
    // Zero at t = 0 and about 63 % after 0.12 s, so the applause swells from silence.
    const float rise = 1.0f - std::exp(-t / 0.12f);
    const float d = (t - 0.6f) / 0.4f;
    const float enthusiasm = 1.0f + 0.25f * std::exp(-d * d);
    const float fadeStart = 0.55f * length;
    float fade = 1.0f;
    // The squared cosine runs from 1 at fadeStart to 0 at the end, with a flat slope at both. For
    // a 2.6 s burst the fade starts at 1.43 s. Before that point the formula would dip as well,
    // hence the test.
    if (t > fadeStart) {
        const float c = std::cos(0.5f * std::numbers::pi_v<float> * (t - fadeStart) / (length - fadeStart));
        fade = c * c;
    }
    return rise * enthusiasm * fade;
}

} // namespace

SoundBuffer CrowdSounds::applause(int variant, int sampleRate) {
    if (variant < 1 || variant > applauseVariants) throw std::out_of_range("applause variant out of range");
    const ApplauseShape& shape = applauseShapes[std::size_t(variant - 1)];
    Noise noise(0x41504c00ull + std::uint64_t(variant));
    SoundBuffer out(sampleRate, 0);
    out.samples.resize(out.framesFor(shape.seconds));
    const auto rate = float(sampleRate);
    const auto length = float(shape.seconds);
    const float fadeStart = 0.55f * length;

    // One scratch buffer serves all clappers in turn. It must be cleared for each, or earlier
    // claps would be filtered and added again.
    std::vector<float> hands(out.size());
    for (int c = 0; c < shape.clappers; ++c) {
        // Each clapper has a pace, a hand shape (the resonance of the clap) and a moment at
        // which they stop during the fade, so that the applause thins out rather than just
        // getting quieter.
        const float pace = noise.range(3.2f, 5.5f);
        const float decay = noise.range(0.006f, 0.014f);
        const float loudness = noise.range(0.5f, 1.0f);
        Biquad resonance(Biquad::Shape::BandPass, rate, noise.range(800.0f, 2400.0f), noise.range(0.8f, 1.6f));
        Biquad broad(Biquad::Shape::HighPass, rate, 500.0f, 0.7f);
        const float stop = noise.range(fadeStart, length);
        std::fill(hands.begin(), hands.end(), 0.0f);
        // The gap averages 1 / pace seconds, so a pace of 4 gives about 0.25 s, and the random
        // part keeps the clapper from sounding mechanical.
        for (float t = noise.range(0.0f, 0.25f); t < stop; t += (1.0f + 0.18f * noise.bipolar()) / pace) {
            const auto first = std::size_t(t * rate);
            // Six time constants bring a clap down to about 0.25 %, so the rest is skipped. The
            // minimum keeps claps near the end inside the buffer.
            const std::size_t last = std::min(hands.size(), first + std::size_t(6.0f * decay * rate));
            const float level = loudness * noise.range(0.7f, 1.0f) * crowdLevel(t, length);
            for (std::size_t i = first; i < last; ++i)
                hands[i] += level * noise.bipolar() * std::exp(-float(i - first) / (decay * rate));
        }
        for (std::size_t i = 0; i < out.size(); ++i)
            out.samples[i] += 0.7f * resonance.process(hands[i]) + 0.3f * broad.process(hands[i]);
    }

    // The hiss of the stands under the claps.
    Biquad roarLow(Biquad::Shape::LowPass, rate, 1500.0f, 0.7f);
    Biquad roarHigh(Biquad::Shape::HighPass, rate, 200.0f, 0.7f);
    // Independent sources add in power, so the sum of n clappers grows with the square root of n
    // and the hiss keeps pace: about 0.54 for 45 clappers, 0.69 for 75.
    const float roarLevel = 0.08f * std::sqrt(float(shape.clappers));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / rate;
        out.samples[i] += roarLevel * roarHigh.process(roarLow.process(noise.bipolar())) * crowdLevel(t, length);
    }
    out.normalizePeak(0.8f);
    out.fadeEdges(0.01, 0.05);
    return out;
}

SoundBuffer CrowdSounds::ambience(int sampleRate) {
    constexpr double overlap = 1.0;
    constexpr int talkers = 20;
    Noise noise(0x4d55524d5552ull);
    SoundBuffer longer(sampleRate, 0);
    longer.samples.resize(longer.framesFor(ambienceSeconds + overlap));
    const auto rate = float(sampleRate);

    for (int k = 0; k < talkers; ++k) {
        // A far-off talker: a buzzing voice through two moving formants, speaking in
        // syllables and phrases with pauses between them.
        const float pitch = noise.range(95.0f, 230.0f);
        Oscillator voice(Oscillator::Shape::Saw, rate, noise.uniform());
        Biquad f1, f2;
        // Start and end are equal at first, but the envelope never divides by that zero length:
        // before the end it stays silent, and at the end a new syllable is chosen first.
        float syllableEnd = noise.range(0.0f, 1.5f), syllableStart = syllableEnd, nextPause = syllableEnd + noise.range(1.0f, 3.0f);
        float formant1 = 500.0f, formant2 = 1500.0f;
        for (std::size_t i = 0; i < longer.size(); ++i) {
            const float t = float(i) / rate;
            if (t >= syllableEnd) {
                syllableStart = t;
                // A pause simply puts the next start in the future. At t = 2.0 with a 0.5 s pause
                // the syllable starts at 2.5, and the envelope stays at zero until then.
                if (t >= nextPause) {
                    syllableStart = t + noise.range(0.3f, 1.2f);
                    nextPause = syllableStart + noise.range(1.0f, 3.0f);
                }
                syllableEnd = syllableStart + noise.range(0.12f, 0.25f);
                formant1 = noise.range(300.0f, 800.0f);
                formant2 = noise.range(900.0f, 2200.0f);
            }
            // Retuning needs trigonometry, so it is done every 32 samples, about 1.5 ms at 22050
            // Hz. Index 0 qualifies, so filters and voice are set before their first use.
            if (i % 32 == 0) {
                f1.set(Biquad::Shape::BandPass, rate, formant1, 4.0f);
                f2.set(Biquad::Shape::BandPass, rate, formant2, 5.0f);
                voice.setFrequency(pitch * (1.0f + 0.08f * std::sin(6.0f * t + float(k))));
            }
            float envelope = 0.0f;
            if (t >= syllableStart) {
                const float s = std::sin(std::numbers::pi_v<float> * (t - syllableStart) / (syllableEnd - syllableStart));
                envelope = s * s;
            }
            // Voice and filters keep running through pauses, so their state is continuous when the
            // next syllable opens.
            const float source = 0.7f * voice.next() + 0.3f * noise.bipolar();
            longer.samples[i] += envelope * (f1.process(source) + 0.6f * f2.process(source));
        }
    }
    // Distance: the crowd is heard through the air of the stadium, without its highs.
    Biquad air(Biquad::Shape::LowPass, rate, 1800.0f, 0.7f);
    for (float& s : longer.samples) s = air.process(s);

    // The low pass has to come before the loop is closed, as its start-up from empty state would
    // otherwise mark the seam. No edge fade follows, since that would put a dip there.
    SoundBuffer loop = closeLoop(longer, longer.framesFor(ambienceSeconds));
    loop.normalizePeak(0.35f);
    return loop;
}

SoundBuffer CrowdSounds::closeLoop(const SoundBuffer& longer, std::size_t loopFrames) {
    if (loopFrames == 0 || loopFrames > longer.size()) throw std::invalid_argument("loop longer than its material");
    // The overlap cannot exceed the loop itself. With no surplus frames it is 0, and the result is
    // a plain copy.
    const std::size_t overlap = std::min(longer.size() - loopFrames, loopFrames);
    SoundBuffer loop(longer.sampleRate, loopFrames);
    std::copy_n(longer.samples.begin(), loopFrames, loop.samples.begin());
    // Equal-power weights: the two halves are unrelated noise, whose powers add.
    for (std::size_t i = 0; i < overlap; ++i) {
        // With 10 frames and a loop of 8, sample 0 is longer[8], the natural successor of the last
        // sample longer[7]. Sample 1 is 0.707 * longer[1] + 0.707 * longer[9].
        const float a = 0.5f * std::numbers::pi_v<float> * float(i) / float(overlap);
        loop.samples[i] = longer.samples[i] * std::sin(a) + longer.samples[loopFrames + i] * std::cos(a);
    }
    return loop;
}

} // namespace audiogen
