#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using engine::QualityGovernor;
using engine::QualityTier;
using engine::RenderQuality;

namespace {

// A device: the interval between frames at each tier, seconds (index: QualityTier).
using Device = std::array<float, 4>;

struct Trace {
    QualityTier end = QualityTier::High;
    int changes = 0;
    float lastChangeAt = -1; // seconds into the run
};

// Plays `seconds` of frames on `device`, starting at `start`.
Trace play(QualityGovernor& g, const Device& device, float seconds) {
    Trace r;
    for (float t = 0; t < seconds;) {
        const float dt = device[static_cast<std::size_t>(g.tier())];
        t += dt;
        if (g.frame(dt)) {
            ++r.changes;
            r.lastChangeAt = t;
        }
    }
    r.end = g.tier();
    return r;
}

constexpr float kRefresh = 1.0f / 60;

struct GovernorCase {
    const char* name;
    QualityTier start;
    Device device; // lowest, low, medium, high
    float seconds;
    QualityTier expected;
    int maxChanges;
};

TEST(QualityGovernorTest, SettlesOnTheBestTierThatKeepsUp) {
    const GovernorCase cases[] = {
        // Too slow at the top: one step per judged second until frames keep up.
        {"slow device steps down to the tier that keeps up", QualityTier::High, {0.010f, 0.018f, 0.030f, 0.045f}, 6, QualityTier::Low, 2},
        {"nothing keeps up: the lowest tier, and no further", QualityTier::High, {0.05f, 0.06f, 0.07f, 0.08f}, 10, QualityTier::Lowest, 3},
        // A fast device climbs back from where a previous run left it.
        {"headroom climbs one tier a second", QualityTier::Lowest, {0.004f, 0.005f, 0.006f, 0.008f}, 8, QualityTier::High, 3},
        // A display waiting for its refresh shows no headroom: the tier above is tried after a wait.
        {"vsync-bound frames try the tier above after a wait", QualityTier::Low, {kRefresh, kRefresh, kRefresh, kRefresh}, 25, QualityTier::High, 2},
        {"the top tier keeping up stays", QualityTier::High, {kRefresh, kRefresh, kRefresh, 0.018f}, 30, QualityTier::High, 0},
    };
    for (const auto& c : cases) {
        QualityGovernor g(c.start, true);
        const Trace r = play(g, c.device, c.seconds);
        EXPECT_EQ(r.end, c.expected) << c.name;
        EXPECT_LE(r.changes, c.maxChanges) << c.name;
    }
}

TEST(QualityGovernorTest, AFailedTryBacksOffInsteadOfSwinging) {
    struct Case {
        const char* name;
        Device device;
    };
    // Medium keeps up and high does not: with no headroom at medium (vsync) or with plenty.
    const Case cases[] = {
        {"vsync-bound at medium", {0.010f, 0.012f, kRefresh, 0.030f}},
        {"headroom at medium", {0.004f, 0.005f, 0.008f, 0.030f}},
    };
    for (const auto& c : cases) {
        QualityGovernor g(QualityTier::Medium, true);
        const Trace r = play(g, c.device, 130);
        EXPECT_EQ(r.end, QualityTier::Medium) << c.name;
        // Tries after 8, 16, 32 and 64 s of keeping up (each up and back down), and no more.
        EXPECT_LE(r.changes, 8) << c.name;
        EXPECT_GE(r.changes, 6) << c.name;
    }
}

TEST(QualityGovernorTest, AStartHitchIsNotJudged) {
    // Loading: a few long frames, longer in all than the half second left alone.
    for (float hitch : {0.1f, 0.2f}) {
        QualityGovernor g(QualityTier::High, true);
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(g.frame(hitch)) << hitch;
        const Trace r = play(g, {kRefresh, kRefresh, kRefresh, kRefresh}, 5);
        EXPECT_EQ(r.end, QualityTier::High) << hitch;
        EXPECT_EQ(r.changes, 0) << hitch;
    }
}

TEST(QualityGovernorTest, AFixedTierNeverChanges) {
    QualityGovernor g(QualityTier::Medium, false);
    EXPECT_EQ(play(g, {0.1f, 0.1f, 0.1f, 0.1f}, 10).changes, 0);
    EXPECT_EQ(play(g, {0.001f, 0.001f, 0.001f, 0.001f}, 10).changes, 0);
    EXPECT_EQ(g.tier(), QualityTier::Medium);
}

TEST(RenderQualityTest, NamesRoundTripAndAutoIsNoTier) {
    for (QualityTier t : {QualityTier::High, QualityTier::Medium, QualityTier::Low, QualityTier::Lowest}) {
        const auto back = RenderQuality::tierNamed(RenderQuality::nameOf(t));
        ASSERT_TRUE(back.has_value()) << RenderQuality::nameOf(t);
        EXPECT_EQ(*back, t);
    }
    EXPECT_FALSE(RenderQuality::tierNamed(RenderQuality::kAuto));
    EXPECT_FALSE(RenderQuality::tierNamed("High"));
    EXPECT_FALSE(RenderQuality::tierNamed(""));
}

TEST(RenderQualityTest, EachStepDownCostsNoMoreInAnyRespect) {
    for (int t = 1; t <= 3; ++t) {
        const RenderQuality below = RenderQuality::of(static_cast<QualityTier>(t - 1));
        const RenderQuality above = RenderQuality::of(static_cast<QualityTier>(t));
        const std::string what = std::string(below.name()) + " under " + above.name();
        EXPECT_LE(below.msaaSamples, above.msaaSamples) << what;
        EXPECT_LE(below.shadowMapSize, above.shadowMapSize) << what;
        EXPECT_LE(below.shadowTaps, above.shadowTaps) << what;
        EXPECT_LE(below.resolutionScale, above.resolutionScale) << what;
        EXPECT_LE(below.bloom, above.bloom) << what;
        EXPECT_LE(below.fineSurfaces, above.fineSurfaces) << what;
        // Something is given up at every step, or the step is no step.
        EXPECT_TRUE(below.msaaSamples < above.msaaSamples || below.shadowMapSize < above.shadowMapSize ||
                    below.shadowTaps < above.shadowTaps || below.resolutionScale < above.resolutionScale ||
                    below.bloom < above.bloom || below.fineSurfaces < above.fineSurfaces)
            << what;
    }
}

} // namespace
