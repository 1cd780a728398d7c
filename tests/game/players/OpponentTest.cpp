// The computer opponent in the real match scene, while the user's first serve is awaited
// (nothing else moves then): its running speeds, its tiredness, where it runs to, and how
// it picks and sends its shots.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/TextMesh.h"
#include "game/match/ZoneBounds.h"
#include "tests/game/players/support/MatchScene.h"

namespace game::testing {
namespace {

class OpponentTest : public MatchScene {
protected:
    // Ratings with round numbers: speed 1 and acc 1; ecce's risk (0.45) and force.
    Participant rival{"rival", "Rival", 1, 1, 0.45f, 0.2f, 1, "spain", "hombre"};

    void beforeLoad() override {
        Global::player2 = &rival;
        DataStore::setFirstTime(false);
    }
    void SetUp() override {
        MatchScene::SetUp();
        untilUserServe();
        seconds(1); // the opponent has reached its spot for the user's serve
    }
    glm::vec3 position() const { return opponent->transform().position(); }
    engine::TextMesh* speedBoard() const { return rt->find("Tennis_Speedtracker")->getComponentInChildren<engine::TextMesh>(true); }
    void placeOpponent(glm::vec3 p) {
        opponent->transform().setPosition(p);
        opponent->targetPosition = p;
    }
    // One frame of exactly one physics step.
    void step() {
        const long before = rt->physicsStepCount();
        do rt->frame(0.02f);
        while (rt->physicsStepCount() == before);
        ASSERT_EQ(rt->physicsStepCount(), before + 1);
    }
    // Candidates of a hit with the ball locked (nothing is sent), the random draws undone.
    std::size_t candidatesAt(glm::vec3 ballPosition) {
        const engine::Random::State state = engine::Random::state();
        ball->lockBall();
        ball->transform().setPosition(ballPosition);
        opponent->_canHit = true;
        opponent->hit();
        engine::Random::setState(state);
        return opponent->lastCandidates().size();
    }
    // The shot sent from there, with the same draws as the probe.
    glm::vec3 shotFrom(glm::vec3 ballPosition) {
        const engine::Random::State state = engine::Random::state();
        candidatesAt(ballPosition);
        engine::Random::setState(state);
        ball->unLockBall();
        ball->transform().setPosition(ballPosition);
        opponent->_canHit = true;
        const std::size_t before = shots.size();
        opponent->hit();
        EXPECT_EQ(shots.size(), before + 1);
        return shots.empty() ? glm::vec3(0) : shots.back().velocity;
    }
};

TEST_F(OpponentTest, RunsFasterEveryPhysicsStepUpToItsTopSpeedTimesItsTiredness) {
    EXPECT_FLOAT_EQ(opponent->topSpeed, 4);       // 2 x speed + 2
    EXPECT_FLOAT_EQ(opponent->accSpeed, 0.15f);   // 0.1 x acc + 0.05
    for (int handOvers : {0, 10}) {
        SCOPED_TRACE(::testing::Message() << handOvers << " hand-overs");
        opponent->_tirednessFactor = 1;
        for (int i = 0; i < handOvers; ++i) opponent->incoming(false);
        const float tired = opponent->_tirednessFactor;
        EXPECT_NEAR(tired, std::pow(0.99f, static_cast<float>(handOvers)), 1e-5f);
        placeOpponent({-3, 0, -5});
        opponent->targetPosition = {3, 0, -5};
        opponent->speed = 0;
        float travelled = 0;
        for (int k = 1; k <= 40; ++k) {
            step();
            const float expected = std::min(0.15f * tired * static_cast<float>(k), 4 * tired);
            ASSERT_NEAR(opponent->speed, expected, 1e-4f) << "step " << k;
            travelled += expected * 0.02f;
            ASSERT_NEAR(position().x, -3 + travelled, 1e-3f) << "step " << k;
        }
        // Ten hand-overs: about 3.6.
        if (handOvers == 10) {
            EXPECT_NEAR(opponent->speed, 3.62f, 0.005f);
        }
        EXPECT_NEAR(opponent->speed, 4 * tired, 1e-4f);
    }
}

TEST_F(OpponentTest, TiresAtEveryHandOverAndRecoversAtPointReactions) {
    struct Case {
        const char* name;
        int handOvers;
        const char* reaction; // "win", "lose" or ""
        float factor;
    };
    const float ten = std::pow(0.99f, 10.0f), thirty = std::pow(0.99f, 30.0f);
    const Case cases[] = {
        {"ten hand-overs, either way", 10, "", ten},
        {"won a point after ten: +20%, capped at 1", 10, "win", 1},
        {"lost a point after ten: +5%", 10, "lose", ten * 1.05f},
        {"won a point after thirty", 30, "win", thirty * 1.2f},
        {"lost a point when fresh stays at 1", 0, "lose", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opponent->_tirednessFactor = 1;
        for (int i = 0; i < c.handOvers; ++i) opponent->incoming(i % 2 == 0);
        const std::string reaction = c.reaction;
        if (reaction == "win") opponent->win();
        if (reaction == "lose") opponent->lose();
        EXPECT_NEAR(opponent->_tirednessFactor, c.factor, 1e-5f);
        if (!reaction.empty()) {
            // After a reaction it stands where it is.
            EXPECT_EQ(opponent->targetPosition, position());
            seconds(0.5f);
            EXPECT_EQ(opponent->targetPosition, position());
        }
    }
}

// Where the user's shot is met: on the ball's path, held inside the opponent's court limits.
TEST_F(OpponentTest, TheTargetIsHeldInsideTheCourtLimits) {
    struct Case {
        const char* name;
        glm::vec3 at, landing;
        char axis;
        float held;
    };
    const float g = Opponent::kGroundHeight;
    const Case cases[] = {
        {"deep behind the baseline", {0, 0, -8}, {0, g, -9}, 'z', -5.55f},
        {"up at the net", {0, 0, 1}, {0.5f, g, 2}, 'z', -0.28f},
        {"wide to the right", {6, 0, -3}, {7, g, -4}, 'x', 3.7f},
        {"wide to the left", {-6, 0, -3}, {-7, g, -4}, 'x', -3.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeOpponent(c.at);
        ball->landingPoint = c.landing;
        opponent->incoming(true);
        const glm::vec3 t = opponent->targetPosition;
        EXPECT_FLOAT_EQ(c.axis == 'x' ? t.x : t.z, c.held);
        EXPECT_GE(t.z, Opponent::kMinZ);
        EXPECT_LE(t.z, Opponent::kMaxZ);
        EXPECT_LE(std::fabs(t.x), Opponent::kMaxX);
        EXPECT_FLOAT_EQ(t.y, opponent->basePosition.y);
    }
}

// The step-back: the opponent waits ground speed / 10 beyond the point where it meets the
// ball's path, on the far side from the ball (the ball's vertical speed does not count),
// and the court limits hold the result.
TEST_F(OpponentTest, WaitsFartherBackTheFasterTheBallFlies) {
    struct Case {
        const char* name;
        glm::vec3 at, from, landing, velocity;
    };
    const float g = Opponent::kGroundHeight;
    const Case cases[] = {
        {"a drive: met where it lands", {2, 0, -4.5f}, {0, 1.2f, 3}, {1, g, -3}, {1.5f, 2, -14}},
        {"the same drive falling steeply", {2, 0, -4.5f}, {0, 1.2f, 3}, {1, g, -3}, {1.5f, -25, -14}},
        {"cross-court: met on the way", {0, 0, -2}, {-3, 1, 1}, {2.2f, g, -3}, {8, 1, -6}},
        {"held at the baseline", {0.5f, 0, -5.5f}, {0, 1.5f, 4}, {0.5f, g, -5}, {0.5f, 3, -20}},
        {"held at the side", {3.2f, 0, -2.5f}, {-3, 1, 3}, {2.4f, g, -2}, {30, 0, -20}},
        // Behind where the ball is now: it is met right there, and the step-back goes
        // straight towards the baseline.
        {"behind the ball", {1, 0, -4.5f}, {1, 1, -2}, {1.5f, g, -1}, {0, 0, -12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeOpponent(c.at);
        ball->landingPoint = c.landing;
        ball->transform().setPosition(c.from);
        ball->rigidbody()->setKinematic(false);
        ball->rigidbody()->setVelocity(c.velocity);
        ASSERT_EQ(ball->rigidbody()->velocity(), c.velocity);
        opponent->incoming(true);

        const glm::vec3 met = Opponent::ClosestPointOnLine(c.from, c.landing, c.at);
        const float k = std::hypot(c.velocity.x, c.velocity.z) / 10;
        glm::vec2 away(met.x - c.from.x, met.z - c.from.z);
        away = glm::length(away) > 0 ? glm::normalize(away) : glm::vec2(0, -1);
        const float x = std::clamp(met.x + k * away.x, -3.7f, 3.7f);
        const float z = std::clamp(met.z + k * away.y, -5.55f, -0.28f);
        const glm::vec3 t = opponent->targetPosition;
        EXPECT_NEAR(t.x, x, 1e-4f);
        EXPECT_NEAR(t.z, z, 1e-4f);
        EXPECT_FLOAT_EQ(t.y, opponent->basePosition.y);
        EXPECT_GT(glm::distance(glm::vec2(t.x, t.z), glm::vec2(met.x, met.z)), 0.5f); // it did step back
    }
}

// The let-go test: a ball that will not land in the opponent's court and lands within
// sqrt(30 x risk) of the user's half (risk 0.45: 13.5 squared) is dodged: the opponent waits
// one unit beyond the point where it would meet it, away from the side it comes from.
TEST_F(OpponentTest, DodgesABallThatLandsNearTheUsersHalfButNotInItsOwnCourt) {
    struct Case {
        const char* name;
        glm::vec3 at, landing;
        bool dodge;
    };
    const float g = Opponent::kGroundHeight;
    const Case cases[] = {
        {"lands in the opponent's court", {0, 0, -4}, {1, g, -3}, false},
        {"lands on the user's own half", {0, 0, -4}, {1, g, 3}, true},
        {"lands out just beside the net", {-3.5f, 0, -4}, {-2.9f, g, -1}, true},
        {"lands far out", {0, 0, -4}, {-4.5f, g, -6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeOpponent(c.at);
        ball->landingPoint = c.landing;
        const glm::vec3 met = Opponent::ClosestPointOnLine(ball->transform().position(), c.landing, c.at);
        opponent->incoming(true);
        const float away = c.at.x > met.x ? -1.0f : 1.0f;
        EXPECT_NEAR(opponent->targetPosition.x - met.x, c.dodge ? away : 0.0f, 1e-4f);
    }
}

TEST_F(OpponentTest, WithNoTrajectoryOverTheNetItSendsTheFallbackShot) {
    // Low, just behind the net: no flight clears it by three ball radii.
    EXPECT_EQ(candidatesAt({0, 0.3f, -0.1f}), 0u);
    EXPECT_EQ(shotFrom({0, 0.3f, -0.1f}), glm::vec3(0.1f, 2, 10));
    EXPECT_FALSE(opponent->_canHit);
    EXPECT_EQ(ball->rigidbody()->velocity(), glm::vec3(0.1f, 2, 10));
}

// From none to all 20 as the ball stands higher just behind the net; with one candidate it
// is used, with two it is always the first, whatever the draw.
TEST_F(OpponentTest, ASingleCandidateIsUsedAndOfTwoAlwaysTheFirst) {
    auto findBallWith = [&](std::size_t count, glm::vec3& found) {
        for (float z : {-0.3f, -0.4f, -0.5f})
            for (float y = 0.2f; y < 0.7f; y += 0.0005f)
                if (candidatesAt({0.5f, y, z}) == count) {
                    found = {0.5f, y, z};
                    return true;
                }
        return false;
    };
    for (int round = 0; round < 4; ++round) {
        for (std::size_t wanted : {1u, 2u}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << wanted << " candidates");
            glm::vec3 at;
            ASSERT_TRUE(findBallWith(wanted, at));
            const glm::vec3 first = opponent->lastCandidates()[0];
            EXPECT_EQ(shotFrom(at), first);
            EXPECT_EQ(opponent->lastCandidates().size(), wanted);
        }
        engine::Random::value(); // other targets next round
    }
}

TEST_F(OpponentTest, AHitOnALockedBallPlaysItsSoundsButSendsNothing) {
    for (bool serve : {false, true}) {
        SCOPED_TRACE(serve ? "serve" : "rally shot");
        opponent->sonidosPelota->stop();
        opponent->sonidosSaque->stop();
        ball->lockBall();
        opponent->_canHit = true;
        opponent->_isServe = serve;
        opponent->hit();
        EXPECT_TRUE(shots.empty());
        EXPECT_TRUE(ball->rigidbody()->isKinematic());
        EXPECT_TRUE(opponent->_canHit);
        EXPECT_EQ(opponent->_isServe, serve);
        EXPECT_TRUE(opponent->sonidosPelota->isPlaying());
        EXPECT_EQ(opponent->sonidosPelota->waitingToStart(), serve); // 0.05 s after the shout
        EXPECT_EQ(opponent->sonidosSaque->isPlaying(), serve);
    }
}

// Where the opponent aims: the depth is always the centre of the area; sideways (and in
// height) it ranges over the area, a risky opponent up to 0.2 x risk beyond the + edge
// only. A serve goes into the box of the serve's side, a rally shot anywhere in the
// user's half.
TEST_F(OpponentTest, RandomTargetsSpanTheAreaAtItsCentreDepth) {
    struct Case {
        const char* name;
        bool serve, rightSide;
        float risk;
        std::vector<const char*> zones;
    };
    const std::vector<const char*> half = {"fondo2", "saque4", "saque3"};
    const Case cases[] = {
        {"serve from the right", true, true, 0, {"saque4"}},
        {"serve from the left", true, false, 0, {"saque3"}},
        {"risky serve from the right", true, true, 1, {"saque4"}},
        {"risky serve from the left", true, false, 0.45f, {"saque3"}},
        {"rally shot", false, true, 0, half},
        {"risky rally shot, after a left serve", false, false, 1, half},
    };
    ASSERT_NE(ZoneBounds::of("saque3").center(), ZoneBounds::of("saque4").center());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Aabb area = ZoneBounds::of(c.zones[0]);
        for (const char* zone : c.zones) {
            const engine::Aabb b = ZoneBounds::of(zone);
            ASSERT_GT(b.extents().x, 0) << zone;
            area.min = glm::min(area.min, b.min);
            area.max = glm::max(area.max, b.max);
        }
        const glm::vec3 centre = area.center(), e = area.extents();
        rival.risk = c.risk;
        opponent->_serveRightSide = c.rightSide;
        const float loX = centre.x - e.x, hiX = centre.x + e.x + 0.2f * c.risk;
        const float loY = Opponent::kGroundHeight - e.y, hiY = Opponent::kGroundHeight + e.y + 0.2f * c.risk;
        glm::vec3 least(1e9f), most(-1e9f);
        for (int i = 0; i < 3000; ++i) {
            const glm::vec3 t = opponent->getRandomTarget(c.serve);
            ASSERT_FLOAT_EQ(t.z, centre.z);
            ASSERT_GE(t.x, loX - 1e-4f);
            ASSERT_LE(t.x, hiX + 1e-4f);
            ASSERT_GE(t.y, loY - 1e-4f);
            ASSERT_LE(t.y, hiY + 1e-4f);
            least = glm::min(least, t);
            most = glm::max(most, t);
        }
        // The draws reach both edges.
        EXPECT_NEAR(least.x, loX, 0.01f * (hiX - loX));
        EXPECT_NEAR(most.x, hiX, 0.01f * (hiX - loX));
        EXPECT_NEAR(least.y, loY, 0.01f * (hiY - loY) + 1e-5f);
        EXPECT_NEAR(most.y, hiY, 0.01f * (hiY - loY) + 1e-5f);
    }
}

TEST_F(OpponentTest, TheSpeedBoardKeepsItsReadingForARallyShot) {
    auto* board = speedBoard();
    ASSERT_NE(board, nullptr);
    board->text = "88";
    shotFrom({0.5f, 1.2f, -4.5f});
    EXPECT_EQ(board->text, "88");
}

// The opponent's serve, given by the referee the real way (the ball placed on the
// opponent's side, the opponent told 0.5 s later). true: from the right.
class OpponentServeTest : public OpponentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OpponentServeTest, RunsBesideTheBallAndServesOnceOneToThreeSecondsAfterStandingThere) {
    const bool right = GetParam();
    auto* board = speedBoard();
    ASSERT_NE(board, nullptr);
    board->text = "";
    referee->servePlayer = Global::player2;
    referee->serveRightSide = right;
    ball->serve();
    ASSERT_TRUE(runUntil([&] { return opponent->_isServe; }, 1));
    EXPECT_EQ(opponent->_serveRightSide, right);
    EXPECT_TRUE(opponent->_canHit);

    // Its spot: 0.3 beside the ball (on the -x side when serving from the right), at its
    // resting depth.
    const glm::vec3 ballAt = ball->transform().position();
    const glm::vec3 spot = opponent->targetPosition;
    EXPECT_FLOAT_EQ(spot.x, ballAt.x + (right ? -0.3f : 0.3f));
    EXPECT_FLOAT_EQ(spot.y, opponent->basePosition.y);
    EXPECT_FLOAT_EQ(spot.z, opponent->basePosition.z);
    ASSERT_GT(glm::distance(position(), spot), 0.1f); // it has some way to run

    // Nothing is scheduled while it runs; the serve is scheduled once it stands on the spot.
    ASSERT_TRUE(runUntil(
        [&] {
            if (opponent->isInvoking("hit")) return true;
            EXPECT_TRUE(shots.empty());
            return false;
        },
        5));
    EXPECT_EQ(position(), spot);
    const double stood = rt->time().fixedTime;

    // Standing there waiting, it serves exactly once.
    ASSERT_TRUE(runUntil([&] { return !shots.empty(); }, 3.2f));
    const double delay = rt->time().time - stood;
    EXPECT_GE(delay, 1.0);
    EXPECT_LE(delay, 3.0 + kFrame + 1e-6);
    EXPECT_EQ(position(), spot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].by, Global::player2);
    EXPECT_TRUE(shots[0].serve);
    EXPECT_FALSE(opponent->_isServe);
    EXPECT_FALSE(opponent->isInvoking("hit"));
    const double until = stood + 3.1;
    while (rt->time().time < until) frames(1);
    EXPECT_EQ(shots.size(), 1u);

    // The speed board shows the serve's speed x 20, as a whole number.
    char reading[24];
    std::snprintf(reading, sizeof reading, "%ld", std::lround(20 * glm::length(shots[0].velocity)));
    EXPECT_EQ(board->text, reading);
}

INSTANTIATE_TEST_SUITE_P(OpponentBothSides, OpponentServeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "FromTheRight" : "FromTheLeft"; });

} // namespace
} // namespace game::testing
