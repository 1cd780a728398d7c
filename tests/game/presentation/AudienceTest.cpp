// The crowd: the stands drawn at random seat by seat, the figures' hops at 60 frames per
// second, where they look, and the applause's 2 s; and the decorative hopping figure.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/Ball.h"
#include "game/presentation/Audience.h"
#include "game/presentation/AudienceFinger.h"
#include "game/presentation/Jump.h"
#include "game/scenes/GameResources.h"
#include "game/scenes/Scenes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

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

// The figures stand on the steps of the venue's stands, on both sides and at the far end,
// not in the air in front of them: a seat's figure stands from 0.34 below its step's top
// (sunk in a little) to 0.16 above it.
TEST_F(AudienceTest, EveryFigureStandsOnAStep) {
    rt.registerScene("field", buildFieldScene);
    rt.loadSceneAdditive("field");
    engine::Random::seed(7);
    build();
    const engine::GameObject* stands = rt.find("Stands");
    ASSERT_NE(stands, nullptr);
    const engine::Mesh& mesh = *stands->getComponent<engine::MeshRenderer>()->mesh;
    // The steps' tops: the faces turned up, four corners each.
    struct Top {
        glm::vec2 lo, hi;
        float y;
    };
    std::vector<Top> tops;
    for (std::size_t v = 0; v + 3 < mesh.positions.size(); v += 4) {
        if (mesh.normals[v].y < 0.99f) continue;
        Top t{{1e9f, 1e9f}, {-1e9f, -1e9f}, mesh.positions[v].y};
        for (std::size_t c = v; c < v + 4; ++c) {
            t.lo = glm::min(t.lo, glm::vec2(mesh.positions[c].x, mesh.positions[c].z));
            t.hi = glm::max(t.hi, glm::vec2(mesh.positions[c].x, mesh.positions[c].z));
        }
        tops.push_back(t);
    }
    ASSERT_FALSE(crowd->_fingers.empty());
    int onLeft = 0, onRight = 0;
    for (const AudienceFinger* f : crowd->_fingers) {
        const glm::vec3 p = f->transform().position();
        bool onAStep = false;
        for (const Top& t : tops)
            if (p.x >= t.lo.x && p.x <= t.hi.x && p.z >= t.lo.y && p.z <= t.hi.y && f->groundY - t.y > -0.36f && f->groundY - t.y < 0.18f)
                onAStep = true;
        EXPECT_TRUE(onAStep) << f->gameObject().name() << " at (" << p.x << ", " << f->groundY << ", " << p.z << ")";
        onLeft += p.x < -4.5f;
        onRight += p.x > 4.5f;
    }
    EXPECT_GT(onLeft, 20);
    EXPECT_GT(onRight, 20);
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

TEST_F(AudienceTest, FiguresFaceTheBallOrElseTheMainCamera) {
    engine::Random::seed(5);
    build();
    ASSERT_FALSE(crowd->_fingers.empty());
    auto& camObject = rt.createObject("Main Camera");
    camObject.setTag("MainCamera");
    camObject.addComponent<engine::Camera>();
    Ball& ball = rt.createObject("Ball").addComponent<Ball>();
    frames(1);
    // The crowd stays quiet, so the figures stand still and only turn. The camera is there
    // throughout: while the crowd has a ball, the ball wins; the steps run in order, so the
    // figures must keep turning as the ball, or the camera, moves.
    struct Step {
        const char* what;
        bool hasBall;
        glm::vec3 ballAt;
        glm::vec3 cameraAt;
    };
    const Step steps[] = {
        {"no ball yet: the camera", false, {0, 0.13f, 0}, {0, 2.5f, 10}},
        {"the camera moves", false, {0, 0.13f, 0}, {6, 7, -3}},
        {"ball on the court, low", true, {0.5f, 0.13f, 1}, {0, 2.5f, 10}},
        {"ball high over the far end", true, {-2, 4, -9}, {0, 2.5f, 10}},
        {"ball at the user's end", true, {3, 1, 8}, {0, 2.5f, 10}},
        {"ball gone: back to the camera", false, {3, 1, 8}, {-5, 3, 6}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ball.transform().setPosition(step.ballAt);
        camObject.transform().setPosition(step.cameraAt);
        crowd->ball = step.hasBall ? &ball : nullptr;
        frames(1);
        const glm::vec3 target = step.hasBall ? step.ballAt : step.cameraAt;
        for (const AudienceFinger* f : crowd->_fingers) {
            const glm::vec3 p = f->transform().position();
            const float cosOff = glm::dot(f->transform().forward(), glm::normalize(target - p));
            EXPECT_GT(cosOff, 0.9999f) << f->gameObject().name();
        }
    }
}

TEST_F(AudienceTest, ACreepingBallIsFollowedAndAFigureAloneWatchesTheCamera) {
    engine::Random::seed(6);
    build();
    ASSERT_FALSE(crowd->_fingers.empty());
    auto& camObject = rt.createObject("Main Camera");
    camObject.setTag("MainCamera");
    camObject.addComponent<engine::Camera>();
    camObject.transform().setPosition({1, 3, 9});
    auto& lone = rt.createObject("lone").addComponent<AudienceFinger>(); // in no crowd
    lone.transform().setPosition({-6, 1.5f, -2});
    Ball& ball = rt.createObject("Ball").addComponent<Ball>();
    crowd->ball = &ball;
    // Steps of a millimetre turn no figure, but the figures must not fall behind: however
    // long the ball creeps, each stays within a few hundredths of a degree of it.
    auto offBy = [](const AudienceFinger& f, const glm::vec3& target) {
        const glm::vec3 across = glm::cross(f.transform().forward(), glm::normalize(target - f.transform().position()));
        return glm::length(across); // sin of the angle
    };
    float worst = 0;
    for (int i = 0; i < 600; ++i) {
        const glm::vec3 at(-1.0f + 0.001f * static_cast<float>(i), 0.13f, 2.0f - 0.0005f * static_cast<float>(i));
        ball.transform().setPosition(at);
        frames(1);
        for (const AudienceFinger* f : crowd->_fingers) worst = std::max(worst, offBy(*f, at));
    }
    EXPECT_LT(worst, 6e-4f); // 0.034 degrees
    EXPECT_LT(offBy(lone, camObject.transform().position()), 1e-5f);
    camObject.transform().setPosition({-3, 2, 8});
    frames(1);
    EXPECT_LT(offBy(lone, camObject.transform().position()), 1e-5f);
}

TEST_F(AudienceTest, FiguresMidHopWhenTheApplauseStopsFinishTheHopAndStayDown) {
    engine::Random::seed(8);
    build();
    const std::size_t n = crowd->_fingers.size();
    ASSERT_GT(n, 50u);
    std::vector<int> takeOff(n, -1), landed(n, -1);
    std::vector<bool> airborneAtStop(n, false);
    int stopFrame = -1;
    crowd->Applause();
    for (int frame = 0; frame < 300; ++frame) {
        std::vector<bool> wasUp(n);
        for (std::size_t i = 0; i < n; ++i)
            wasUp[i] = crowd->_fingers[i]->transform().position().y != crowd->_fingers[i]->groundY;
        frames(1);
        for (std::size_t i = 0; i < n; ++i) {
            const AudienceFinger& f = *crowd->_fingers[i];
            const bool up = f.transform().position().y != f.groundY;
            if (up && !wasUp[i]) {
                EXPECT_LT(stopFrame, 0) << "figure " << i << " starts a hop after the applause ended";
                takeOff[i] = frame;
            }
            if (!up && wasUp[i] && stopFrame >= 0 && airborneAtStop[i] && landed[i] < 0) landed[i] = frame;
        }
        if (stopFrame < 0 && crowd->_fingers.front()->chance == 0.0f) {
            stopFrame = frame;
            for (std::size_t i = 0; i < n; ++i)
                airborneAtStop[i] = crowd->_fingers[i]->transform().position().y != crowd->_fingers[i]->groundY;
        }
    }
    ASSERT_GE(stopFrame, 119);
    ASSERT_LE(stopFrame, 121);
    const auto midHop = std::count(airborneAtStop.begin(), airborneAtStop.end(), true);
    ASSERT_GT(midHop, 10);
    for (std::size_t i = 0; i < n; ++i) {
        const AudienceFinger& f = *crowd->_fingers[i];
        // Every figure ends exactly at its resting height, whatever it was doing at the stop.
        EXPECT_EQ(f.transform().position().y, f.groundY) << f.gameObject().name();
        if (!airborneAtStop[i]) continue;
        // A hop in the air at the stop runs its whole course (about 21 frames at 60 frames per
        // second, as any hop): it is neither cut short nor drawn out.
        ASSERT_GE(landed[i], 0) << f.gameObject().name();
        EXPECT_GE(landed[i] - takeOff[i], 19) << f.gameObject().name();
        EXPECT_LE(landed[i] - takeOff[i], 23) << f.gameObject().name();
    }
}

TEST_F(AudienceTest, ADecorativeFigureWaitsWholeSecondsHopsAndLandsWhereItStarted) {
    // Forty figures, each with its own random wait. At 60 frames per second a hop starts at
    // 3 per second upwards, loses 10 per second every second and peaks after 0.3 s; stepped
    // frame by frame (the height moves before the speed changes) the peak comes to 0.475.
    constexpr int kFigures = 40, kFrames = 620;
    constexpr float dt = 1.0f / 60;
    engine::Random::seed(21);
    std::vector<Jump*> jumps;
    std::vector<glm::vec3> start;
    for (int i = 0; i < kFigures; ++i) {
        auto& o = rt.createObject("jumper" + std::to_string(i));
        start.push_back({0.3f * static_cast<float>(i), 0.5f + 0.05f * static_cast<float>(i), -7});
        o.transform().setPosition(start.back());
        jumps.push_back(&o.addComponent<Jump>());
    }
    std::vector<std::vector<glm::vec3>> path(kFigures);
    std::vector<std::vector<float>> ttj(kFigures);
    for (int frame = 0; frame < kFrames; ++frame) {
        rt.frame(dt);
        for (int i = 0; i < kFigures; ++i) {
            path[i].push_back(jumps[i]->transform().position());
            ttj[i].push_back(jumps[i]->ttj);
        }
    }
    auto wholeSeconds = [](float t) { return std::round(t); };
    std::set<float> waits;
    for (int i = 0; i < kFigures; ++i) {
        SCOPED_TRACE("figure " + std::to_string(i));
        const glm::vec3 s = start[i];
        const float wait = wholeSeconds(ttj[i][0] + dt); // the first frame already counts down
        EXPECT_NEAR(ttj[i][0] + dt, wait, 1e-5f);
        EXPECT_GE(wait, 1.0f);
        EXPECT_LE(wait, 4.0f);
        waits.insert(wait);
        // Waiting: not a hair of movement.
        int f = 0;
        while (f < kFrames && path[i][f] == s) ++f;
        ASSERT_LT(f, kFrames);
        EXPECT_NEAR(static_cast<float>(f) * dt, wait, 1.5f * dt) << "first hop";
        // The frame whose countdown runs out still stands; the hop shows from the next one.
        ASSERT_GE(f, 2);
        EXPECT_GT(ttj[i][f - 2], 0.0f);
        EXPECT_LE(ttj[i][f - 1], 0.0f);
        // Hopping (the wait stays used up until it lands): straight up and down, each frame's
        // rise (3 - 10 t) x dt.
        float top = s.y, topAt = 0, y = s.y;
        const int hopStart = f;
        for (; f < kFrames && ttj[i][f] <= 0; ++f) {
            const float t = static_cast<float>(f - hopStart) * dt;
            EXPECT_EQ(path[i][f].x, s.x);
            EXPECT_EQ(path[i][f].z, s.z);
            EXPECT_NEAR(path[i][f].y - y, (3 - 10 * t) * dt, 1e-4f) << "frame " << f - hopStart;
            EXPECT_GE(path[i][f].y, s.y);
            y = path[i][f].y;
            if (y > top) top = y, topAt = t + dt;
        }
        ASSERT_LT(f, kFrames) << "never landed";
        EXPECT_NEAR(top - s.y, 0.475f, 2e-3f);
        EXPECT_NEAR(topAt, 0.3f, 1.5f * dt);
        // The frame that would take it below its start puts it back exactly where it started.
        const int landing = f;
        EXPECT_EQ(path[i][landing], s);
        EXPECT_GE(static_cast<float>(landing - hopStart + 1) * dt, 0.6f);
        EXPECT_LE(static_cast<float>(landing - hopStart + 1) * dt, 0.65f);
        // Then a new whole-second wait before the next hop.
        const float again = wholeSeconds(ttj[i][landing]);
        EXPECT_NEAR(ttj[i][landing], again, 1e-5f);
        EXPECT_GE(again, 1.0f);
        EXPECT_LE(again, 4.0f);
        ++f;
        while (f < kFrames && path[i][f] == s) ++f;
        if (f < kFrames) {
            EXPECT_NEAR(static_cast<float>(f - landing) * dt, again, 2.5f * dt) << "second hop";
            EXPECT_GT(ttj[i][f - 2], 0.0f);
            EXPECT_LE(ttj[i][f - 1], 0.0f);
        } else {
            EXPECT_GT(static_cast<float>(f - landing) * dt, again - 2.5f * dt);
        }
    }
    EXPECT_EQ(waits, (std::set<float>{1, 2, 3, 4})); // every whole second from 1 to 4 is drawn
}

} // namespace
