// The crowd: the stands drawn at random seat by seat, the figures' hops at 60 frames per
// second, and the applause's 2 s.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/presentation/Audience.h"
#include "game/presentation/AudienceFinger.h"
#include "game/scenes/GameResources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace game;

struct AudienceTest : ::testing::Test {
    engine::Runtime rt;
    Audience* crowd = nullptr;
    void build(bool withTemplate = true) {
        if (withTemplate) registerGameResources(rt);
        auto& o = rt.createObject("Audience");
        crowd = &o.addComponent<Audience>();
        crowd->sonidoAplausos = &o.addComponent<engine::AudioSource>();
        crowd->applauseAudios = {engine::AudioClip::silent("applause1", 3), engine::AudioClip::silent("applause2", 3)};
        rt.audio().setRecording(true);
        rt.frame(1.0f / 60); // start: the stands are built
    }
    void frames(int n) { rt.runFrames(n, 1.0f / 60); }
};

TEST_F(AudienceTest, SeatsAreDrawnOneByOneWhateverTheirPlace) {
    // 255 seats are tried (65 behind the far end, 2 x 95 along the sides), 165 of them with z
    // below 2.1. Every seat draws once, wherever it is, and each figure made draws six more
    // (its offset and its scale): so the stands use exactly 255 + 6 x figures draws.
    registerGameResources(rt);
    auto& o = rt.createObject("Audience");
    crowd = &o.addComponent<Audience>();
    crowd->_fingers.assign(Audience::kCapacity, nullptr);
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        engine::Random::seed(seed);
        const int figures = crowd->buildStands();
        const auto after = engine::Random::state();
        EXPECT_LE(figures, 165);
        EXPECT_GT(figures, 80);
        engine::Random::seed(seed);
        for (int i = 0; i < 255 + 6 * figures; ++i) engine::Random::value();
        const auto expected = engine::Random::state();
        EXPECT_TRUE(std::equal(std::begin(after.s), std::end(after.s), std::begin(expected.s))) << "seed " << seed;
        for (int i = 0; i < figures; ++i) {
            const AudienceFinger* f = crowd->_fingers[static_cast<std::size_t>(i)];
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->gameObject().name(), "audienceFinger" + std::to_string(i));
        }
        for (auto* f : crowd->_fingers)
            if (f) rt.destroy(f->gameObject());
        crowd->_fingers.assign(Audience::kCapacity, nullptr);
        rt.frame(1.0f / 60);
    }
}

TEST_F(AudienceTest, AFigureHopsAboutNinetyTwoHundredthsAtSixtyFramesASecond) {
    engine::Random::seed(3);
    build();
    ASSERT_FALSE(crowd->_fingers.empty());
    AudienceFinger& f = *crowd->_fingers.front();
    f.chance = 1.0f; // hops as soon as it stands
    const float ground = f.groundY;
    float top = ground;
    int airborne = 0;
    for (int i = 0; i < 30; ++i) {
        frames(1);
        top = std::max(top, f.transform().position().y);
        if (f.transform().position().y != ground) ++airborne;
        if (i > 5 && f.transform().position().y == ground) break;
    }
    EXPECT_NEAR(top - ground, 55.0f / 60.0f, 0.01f);
    EXPECT_NEAR(airborne, 21, 2);
    f.chance = 0;
    frames(40);
    EXPECT_EQ(f.transform().position().y, ground); // stands, and stays down
}

TEST_F(AudienceTest, ApplauseStopsTwoSecondsAfterTheFirstCall) {
    build();
    crowd->Applause();
    frames(60);
    crowd->Applause(); // a second call within 2 s restarts the clip only
    frames(61);
    for (AudienceFinger* f : crowd->_fingers) EXPECT_EQ(f->chance, 0.0f);
    EXPECT_EQ(rt.audio().plays().size(), 2u);
}

TEST_F(AudienceTest, AnEmptyCrowdStillPlaysAClip) {
    build(false); // no figure template: no figures
    EXPECT_TRUE(crowd->_fingers.empty());
    crowd->Applause();
    frames(1);
    ASSERT_EQ(rt.audio().plays().size(), 1u);
    EXPECT_EQ(rt.audio().plays().front().source, "Audience");
}

} // namespace
