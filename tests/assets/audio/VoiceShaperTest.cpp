#include "assets/audio/tool/VoiceShaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace audiogen {
namespace {

// Silence, a 0.2 s word, silence: the shape of a synthesiser's take.
SoundBuffer take(int rate, double before, double word, double after, float level = 0.3f) {
    SoundBuffer s(rate, std::size_t((before + word + after) * rate));
    const auto first = std::size_t(before * rate), last = std::size_t((before + word) * rate);
    for (std::size_t i = first; i < last; ++i)
        s.samples[i] = level * std::sin(2.0f * std::numbers::pi_v<float> * 200.0f * float(i) / float(rate));
    return s;
}

TEST(VoiceShaper, CutsDeadAirButKeepsTheWord) {
    const SoundBuffer out = VoiceShaper::trimSilence(take(22050, 0.5, 0.2, 0.7), 0.02f);
    // The word plus the 10 ms and 40 ms margins.
    EXPECT_NEAR(out.seconds(), 0.25, 0.005);
    EXPECT_GT(out.rms(0, out.size()), 0.1f);
}

// A synthesiser may start a word at its first sample ("Out") or stop it at its last: the
// margins come as silence, so the edge fades do not soften the word's onset or its end.
TEST(VoiceShaper, AWordAtTheTakesEdgeKeepsItsMargins) {
    const struct {
        const char* name;
        double before, after;
    } cases[] = {{"at both edges", 0, 0}, {"at the start", 0, 0.3}, {"at the end", 0.3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SoundBuffer out = VoiceShaper::shape(take(22050, c.before, 0.2, c.after), 22050, {});
        EXPECT_NEAR(out.seconds(), 0.25, 0.005);
        const std::size_t lead = out.framesFor(0.01), word = out.framesFor(0.2);
        float onset = 0, end = 0; // the loudest sample of the word's first and last half period
        for (std::size_t i = 0; i < out.framesFor(0.0025); ++i) {
            onset = std::max(onset, std::fabs(out.samples[lead + i]));
            end = std::max(end, std::fabs(out.samples[lead + word - 1 - i]));
        }
        EXPECT_GT(onset, 0.85f * out.peak());
        EXPECT_GT(end, 0.85f * out.peak());
    }
}

TEST(VoiceShaper, MakesAGameClip) {
    VoiceShaper::Shape shape;
    shape.peak = 0.8f;
    const SoundBuffer out = VoiceShaper::shape(take(16000, 0.3, 0.4, 0.3), 22050, shape);
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_NEAR(out.peak(), 0.8f, 1e-4f);
    EXPECT_NEAR(out.seconds(), 0.45, 0.01);
    EXPECT_LT(std::fabs(out.samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(out.samples.back()), 1e-3f);
}

TEST(VoiceShaper, CapsShoutsAndFadesThemOut) {
    VoiceShaper::Shape shout;
    shout.maxSeconds = 0.3;
    shout.drive = 2.0f;
    const SoundBuffer out = VoiceShaper::shape(take(22050, 0.1, 1.0, 0.1), 22050, shout);
    EXPECT_NEAR(out.seconds(), 0.3, 1e-3);
    EXPECT_LT(std::fabs(out.samples.back()), 1e-3f);
}

TEST(VoiceShaper, ASilentTakeIsAFailure) {
    EXPECT_THROW(VoiceShaper::shape(SoundBuffer(22050, 22050), 22050, {}), std::runtime_error);
    EXPECT_THROW(VoiceShaper::shape(SoundBuffer(22050, 0), 22050, {}), std::runtime_error);
}

} // namespace
} // namespace audiogen
