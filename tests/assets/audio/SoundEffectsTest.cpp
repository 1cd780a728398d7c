/*
 * Runs the ball, crowd and interface sound generators at one sample rate and checks properties a
 * listener would notice: length, level, quiet ends, envelope and a seamless loop. The one-shot
 * effects are gathered into a table of generators so that one test can hold them to the same
 * rules. Ambience is tested apart, since a loop has to join its end to its start instead of
 * resting at both. The generators must also be deterministic.
 */
#include "assets/audio/tool/BallSounds.h"
#include "assets/audio/tool/CrowdSounds.h"
#include "assets/audio/tool/UiSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace audiogen {
namespace {

constexpr int rate = 22050;

struct Effect {
    std::string name;
    // Kept as a function and not as a finished clip, so the test can synthesise the sound twice
    // and compare the samples.
    std::function<SoundBuffer()> make;
    double minSeconds, maxSeconds;
};

std::vector<Effect> effects() {
    std::vector<Effect> list;
    // Variants count from 1 up to and including the constant, so a newly added variant is tested
    // without a change here. The lambdas copy v because they run after the loop has ended.
    for (int v = 1; v <= BallSounds::hitVariants; ++v)
        list.push_back({"hit" + std::to_string(v), [v] { return BallSounds::hit(v, rate); }, 0.1, 0.5});
    list.push_back({"bounce", [] { return BallSounds::bounce(rate); }, 0.05, 0.3});
    for (int v = 1; v <= CrowdSounds::applauseVariants; ++v)
        list.push_back({"applause" + std::to_string(v), [v] { return CrowdSounds::applause(v, rate); }, 2.0, 4.0});
    list.push_back({"click", [] { return UiSounds::click(rate); }, 0.01, 0.1});
    list.push_back({"whoosh", [] { return UiSounds::whoosh(rate); }, 0.2, 0.8});
    return list;
}

TEST(SoundEffects, AreCleanClipsOfTheirLength) {
    for (const Effect& e : effects()) {
        SCOPED_TRACE(e.name);
        const SoundBuffer s = e.make();
        EXPECT_EQ(s.sampleRate, rate);
        EXPECT_GE(s.seconds(), e.minSeconds);
        EXPECT_LE(s.seconds(), e.maxSeconds);
        EXPECT_LE(s.peak(), 1.0f);
        EXPECT_GT(s.peak(), 0.3f);
        // They start and stop at rest: no click at either end, and no DC offset.
        EXPECT_LT(std::fabs(s.samples.front()), 0.01f);
        EXPECT_LT(std::fabs(s.samples.back()), 0.01f);
        // Summed in double, so that rounding over thousands of float samples does not blur a mean
        // tested against 0.01.
        double mean = 0.0;
        for (float x : s.samples) mean += x;
        EXPECT_LT(std::fabs(mean / double(s.size())), 0.01);
        EXPECT_EQ(e.make().samples, s.samples) << "not deterministic";
    }
}

TEST(SoundEffects, HitsDifferFromEachOther) {
    for (int a = 1; a <= BallSounds::hitVariants; ++a)
        for (int b = a + 1; b <= BallSounds::hitVariants; ++b)
            EXPECT_NE(BallSounds::hit(a, rate).samples, BallSounds::hit(b, rate).samples) << a << " and " << b;
}

TEST(SoundEffects, ApplauseSwellsAndFades) {
    for (int v = 1; v <= CrowdSounds::applauseVariants; ++v) {
        SCOPED_TRACE(v);
        const SoundBuffer s = CrowdSounds::applause(v, rate);
        const std::size_t n = s.size(), tenth = n / 10;
        // The second quarter of the clip serves as the full level. The first 50 ms must stay under
        // 70% of it and the last tenth under 30%.
        const float middle = s.rms(n / 4, n / 2);
        EXPECT_LT(s.rms(0, rate / 20), 0.7f * middle);
        EXPECT_LT(s.rms(n - tenth, n), 0.3f * middle);
    }
}

TEST(SoundEffects, AmbienceLoopsWithoutASeam) {
    const SoundBuffer s = CrowdSounds::ambience(rate);
    EXPECT_DOUBLE_EQ(s.seconds(), CrowdSounds::ambienceSeconds);
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s.samples[i] - s.samples[i - 1]));
    // nth_element puts the 99th percentile of the sample-to-sample steps at this index without a
    // full sort. The order of the other steps is lost, so only this position may be read
    // afterwards. The wrap from last to first sample may be no larger than that step.
    std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 99 / 100), steps.end());
    EXPECT_LE(std::fabs(s.samples.front() - s.samples.back()), steps[steps.size() * 99 / 100]);
    // Level across the seam matches the rest of the loop (no dip or bump from the cross-fade).
    const float whole = s.rms(0, s.size());
    EXPECT_NEAR(s.rms(0, rate / 2), whole, 0.5f * whole);
}

TEST(SoundEffects, CloseLoopRunsTheEndIntoTheStart) {
    SoundBuffer ramp(rate, 150);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp.samples[i] = float(i);
    // The 50 samples beyond the loop length are blended into its start. Each sample holds its own
    // index, so the source of a value can be read off: index 0 becomes 100, which follows on from
    // the 99 at the end.
    const SoundBuffer loop = CrowdSounds::closeLoop(ramp, 100);
    ASSERT_EQ(loop.size(), 100u);
    EXPECT_FLOAT_EQ(loop.samples[0], 100.0f); // the sample that would follow the last one
    EXPECT_FLOAT_EQ(loop.samples[99], 99.0f);
    EXPECT_FLOAT_EQ(loop.samples[60], 60.0f); // past the overlap, untouched
    // A loop cannot be longer than its source: 151 samples are asked of 150.
    EXPECT_THROW(CrowdSounds::closeLoop(ramp, 151), std::invalid_argument);
}

TEST(SoundEffects, UnknownVariantsAreRefused) {
    EXPECT_THROW(BallSounds::hit(0, rate), std::out_of_range);
    EXPECT_THROW(BallSounds::hit(BallSounds::hitVariants + 1, rate), std::out_of_range);
    EXPECT_THROW(CrowdSounds::applause(CrowdSounds::applauseVariants + 1, rate), std::out_of_range);
}

} // namespace
} // namespace audiogen
