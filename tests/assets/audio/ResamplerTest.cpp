/*
 * Passes sine tones through Resampler and judges the result by measurement, not by stored samples:
 * length, frequency from zero crossings, and RMS level. Only a conversion to the same rate is
 * compared sample by sample. The level and pitch checks leave out both ends of the buffer.
 */
#include "assets/audio/tool/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace audiogen {
namespace {

SoundBuffer tone(int rate, float hz, double seconds) {
    SoundBuffer s(rate, std::size_t(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) s.samples[i] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / float(rate));
    return s;
}

// Sign changes per second / 2: the frequency of a clean tone.
double measuredHz(const SoundBuffer& s, std::size_t skip) {
    // A sine changes sign twice per cycle: 440 Hz over the 0.9 s left after skipping 0.05 s at
    // each end gives about 792 crossings, and 792 / 2 / 0.9 = 440. The buffer must be longer than
    // twice the skip, as the divisor is an unsigned difference.
    int crossings = 0;
    for (std::size_t i = skip + 1; i + skip < s.size(); ++i)
        if ((s.samples[i - 1] < 0.0f) != (s.samples[i] < 0.0f)) ++crossings;
    return crossings / 2.0 / (double(s.size() - 2 * skip) / s.sampleRate);
}

TEST(Resampler, SameRateIsUnchanged) {
    const SoundBuffer in = tone(22050, 440.0f, 0.1);
    const SoundBuffer out = Resampler::resample(in, 22050);
    EXPECT_EQ(out.samples, in.samples);
}

TEST(Resampler, KeepsDurationPitchAndLevel) {
    struct Case { int from, to; };
    // These cover an uneven step up, an exact halving and a step up to more than double the rate.
    for (const Case c : {Case{16000, 22050}, Case{44100, 22050}, Case{22050, 48000}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        const SoundBuffer out = Resampler::resample(tone(c.from, 440.0f, 1.0), c.to);
        EXPECT_EQ(out.sampleRate, c.to);
        EXPECT_NEAR(double(out.size()), double(c.to), 1.0);
        EXPECT_NEAR(measuredHz(out, std::size_t(c.to / 20)), 440.0, 2.0);
        // Away from the edges the tone keeps its amplitude (0.5 peak, 0.354 RMS).
        EXPECT_NEAR(out.rms(out.size() / 4, out.size() * 3 / 4), 0.5 / std::sqrt(2.0), 0.01);
    }
}

TEST(Resampler, DownsamplingRemovesWhatTheNewRateCannotHold) {
    // 15 kHz cannot exist at 22050 Hz; a naive converter would fold it to 7050 Hz.
    const SoundBuffer out = Resampler::resample(tone(44100, 15000.0f, 0.5), 22050);
    // The input has an RMS of about 0.354, so the limit asks for a drop of at least 35 times. A
    // folded tone would keep its level and fail.
    EXPECT_LT(out.rms(out.size() / 4, out.size() * 3 / 4), 0.01f);
}

TEST(Resampler, RejectsNonPositiveRates) {
    EXPECT_THROW(Resampler::resample(tone(22050, 440.0f, 0.01), 0), std::invalid_argument);
}

} // namespace
} // namespace audiogen
