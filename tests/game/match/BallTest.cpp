// The ball in the match scene without a flight: serve placement and the hand-overs to the
// players, the hover and the trail, how contacts are routed while hovering or locked, and
// shots arriving at the wrong moment.
#include <cmath>
#include <numbers>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/Ball.h"
#include "game/match/BallState.h"
#include "tests/game/match/support/RunningMatchFixture.h"

namespace game {
namespace {

using A = CourtArea;

class BallTest : public testing::RunningMatchFixture {
protected:
    Ball& ball() const { return *match->ball; }
    BallState& rules() const { return *match->ball->ballstate; }
};

TEST_F(BallTest, ServesArePlacedByServerAndSideAndHandedOver) {
    struct Row { Participant* server; bool right; glm::vec3 at; };
    const Row rows[] = {
        {p1, true, {1, 0.5f, 8}},
        {p1, false, {-1, 0.5f, 8}},
        {p2, true, {-1, 0.5f, -8}},
        {p2, false, {1, 0.5f, -8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.server->alias) + (row.right ? " right" : " left"));
        restart();
        ball().startpos = {1, 0.5f, 8};
        match->referee->servePlayer = row.server;
        match->referee->serveRightSide = row.right;
        ball().lockBall();
        ball().transform().setRotation(glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
        match->player->_isServe = false;
        match->player->_myTurn = false;
        match->opponent->_isServe = false;
        const glm::vec3 opponentBase = match->opponent->basePosition;

        ball().serve();
        EXPECT_EQ(ball().servepos, row.at);
        EXPECT_EQ(ball().transform().position(), row.at);
        EXPECT_EQ(ball().transform().rotation(), glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(match->rigidbody->isKinematic());
        EXPECT_FALSE(ball()._locked);
        EXPECT_TRUE(rules().isServe);
        EXPECT_EQ(rules().responsiblePlayer, row.server);
        EXPECT_EQ(rules().serveFromRight, row.right);

        if (row.server == p1) {
            // The user is given the serve at once; the opponent goes to receive on its side.
            EXPECT_TRUE(match->player->_myTurn);
            EXPECT_TRUE(match->player->_isServe);
            EXPECT_EQ(match->player->_serveRightSide, row.right);
            const float dx = match->opponent->targetPosition.x - opponentBase.x;
            EXPECT_GE(std::fabs(dx), 1.0f);
            EXPECT_LE(std::fabs(dx), 1.5f);
            EXPECT_EQ(dx > 0, row.right);
            EXPECT_FALSE(match->opponent->_isServe);
        } else {
            // The opponent serves half a second later, the user is not given the serve.
            EXPECT_FALSE(match->player->_isServe);
            EXPECT_FALSE(match->opponent->_isServe);
            match->step(20);
            EXPECT_FALSE(match->opponent->_isServe);
            match->step(6);
            EXPECT_TRUE(match->opponent->_isServe);
            EXPECT_EQ(match->opponent->_serveRightSide, row.right);
            EXPECT_FALSE(match->player->_isServe);
        }
    }
}

TEST_F(BallTest, TheOpponentServesFromTheSideCurrentWhenItsTurnComes) {
    match->referee->servePlayer = p2;
    match->referee->serveRightSide = true;
    ball().serve();
    match->referee->serveRightSide = false;
    match->step(30);
    EXPECT_TRUE(match->opponent->_isServe);
    EXPECT_FALSE(match->opponent->_serveRightSide);
}

TEST_F(BallTest, HoverBobsUpToFourTenthsAboveTheServePosition) {
    ASSERT_TRUE(match->rigidbody->isKinematic());
    const float pi = std::numbers::pi_v<float>;
    struct Row { float hoverA; float offset; };
    const Row rows[] = {
        {0, 0},
        {pi / 8.8f, 0.4f * std::sin(pi / 4)},
        {pi / 4.4f, 0.4f},
        {pi / 2.2f, 0},
        {3 * pi / 4.4f, 0.4f}, // the sine is negative here: the ball still stays above
        {pi / 1.1f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hoverA);
        ball()._hoverA = row.hoverA - engine::Time::kFixedDeltaTime;
        ball().fixedUpdate();
        EXPECT_NEAR(ball()._hoverA, row.hoverA, 1e-6f);
        const glm::vec3 offset = ball().transform().position() - ball().servepos;
        EXPECT_NEAR(offset.y, row.offset, 1e-5f);
        EXPECT_EQ(offset.x, 0);
        EXPECT_EQ(offset.z, 0);
    }
}

TEST_F(BallTest, TheTrailGrowsWithSpeed) {
    auto* trail = match->component<engine::ParticleSystem>("Trail");
    ASSERT_NE(trail, nullptr);
    match->rigidbody->setKinematic(false);
    struct Row { glm::vec3 velocity; std::size_t particles; };
    const Row rows[] = {
        {{0, 0, 0}, 0}, {{1, 0, 0}, 0}, {{0, 0, -1.9f}, 0}, {{0, 2.5f, 0}, 1}, {{5.4f, 0, 7.2f}, 4}, {{0, -3, -9}, 4},
        {{0, 0, 12}, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(glm::length(row.velocity));
        match->rigidbody->setVelocity(row.velocity);
        const std::size_t before = trail->emittedTotal();
        ball().fixedUpdate();
        EXPECT_EQ(trail->emittedTotal() - before, row.particles);
    }
}

TEST_F(BallTest, ContactsWhileHoveringOrLockedReportNothing) {
    // The scene waits for the user's serve: a touch-down anywhere would be a fault.
    engine::GameObject* prop = match->runtime->find("chair");
    engine::GameObject* net = match->runtime->find("Net");
    engine::GameObject* court = match->runtime->find("campo");
    ASSERT_TRUE(prop && net && court);
    struct Row { const char* what; engine::GameObject* other; bool kinematic; bool locked; CourtArea recorded; };
    const Row rows[] = {
        {"a prop while hovering", prop, true, false, A::None},
        {"a prop in flight", prop, false, false, A::Out},
        {"the net in flight", net, false, false, A::Net},
        {"the net once locked", net, false, true, A::None},
        {"the court once locked", court, false, true, A::None},
        {"a prop once locked", prop, false, true, A::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        match->referee->servePlayer = p1;
        ball().serve();
        match->rigidbody->setKinematic(row.kinematic);
        if (row.locked) ball().lockBall();
        engine::Collision c;
        c.gameObject = row.other;
        ball().onCollisionEnter(c);
        EXPECT_EQ(rules().firstBounceArea, row.recorded) << courtAreaName(rules().firstBounceArea);
    }
}

TEST_F(BallTest, HandOversBetweenThePlayers) {
    Ball& b = ball();
    b.playerHit({0.5f, 3, -10});
    b.endPlayerHit();
    EXPECT_TRUE(b.isMovingTowardsOpponent);
    EXPECT_FALSE(match->rigidbody->isKinematic());
    EXPECT_EQ(rules().responsiblePlayer, p1);
    EXPECT_FALSE(match->player->_myTurn);
    EXPECT_TRUE(match->opponent->_canHit);
    // The opponent heads for the shot, not for its resting place.
    EXPECT_GT(glm::distance(match->opponent->targetPosition, match->opponent->basePosition), 0.1f);

    const glm::vec3 back(-0.5f, 3, 9);
    b.lockBall();
    b.opponentHit(back);
    EXPECT_FALSE(b._locked);
    EXPECT_FALSE(b.isMovingTowardsOpponent);
    EXPECT_EQ(match->rigidbody->velocity(), back);
    EXPECT_EQ(rules().responsiblePlayer, p2);
    EXPECT_FALSE(rules().isServe);
    EXPECT_TRUE(match->player->_myTurn);
    EXPECT_EQ(match->opponent->speed, 0);
    const glm::vec3 home = match->opponent->targetPosition - match->opponent->basePosition;
    EXPECT_LE(std::fabs(home.x), 0.02f);
    EXPECT_LE(std::fabs(home.z), 0.02f);
}

TEST_F(BallTest, AShotAtTheWrongMomentChangesNothing) {
    Ball& b = ball();
    rules().hit(p2); // a rally, not the serve the scene waits for
    const glm::vec3 first(0.5f, 3, -10);
    b.playerHit(first);
    const glm::vec3 landing = b.landingPoint;
    b.endPlayerHit();
    rules().bounce(A::OpponentBack);
    ASSERT_EQ(rules().responsiblePlayer, p2);

    // Still on its way to the opponent: the swipe is ignored, its hand-over is not.
    b.playerHit({-2, 6, -4});
    EXPECT_EQ(match->rigidbody->velocity(), first);
    EXPECT_EQ(b.landingPoint, landing);
    b.endPlayerHit();
    EXPECT_EQ(rules().firstBounceArea, A::None);
    EXPECT_EQ(rules().responsiblePlayer, p1);

    // After a call the ball is locked: a swipe does nothing.
    b.isMovingTowardsOpponent = false;
    b.lockBall();
    b.playerHit({-2, 6, -4});
    EXPECT_EQ(match->rigidbody->velocity(), first);
}

TEST_F(BallTest, APredictionFromBelowTheGroundHeightStaysOnTheCourt) {
    // A ball pressed into the court mid-bounce, struck flat.
    const glm::vec3 g(0, -9.81f, 0);
    const float n = Ball::GetTrajectoryTime({1, Ball::kGroundHeight - 0.002f, 2}, {3, 0, -4}, g);
    EXPECT_TRUE(std::isfinite(n));
    EXPECT_GE(n, 0);
    // A launch straight up from the ground height comes down where it left.
    ball().transform().setPosition({1, Ball::kGroundHeight, 2});
    ball().setLandingPointMarker({0, 5, 0});
    EXPECT_NEAR(ball().landingPoint.x, 1, 1e-6f);
    EXPECT_NEAR(ball().landingPoint.z, 2, 1e-6f);
    EXPECT_FLOAT_EQ(ball().landingPoint.y, Ball::kGroundHeight);
}

} // namespace
} // namespace game
