// The ball with the real physics on the real court of the match scene: which area a
// touch-down is judged in, the net, the "Out" and "SpikeArea" volumes, the rolling rule,
// the limit volume, and the landing prediction against the real flight.
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/Ball.h"
#include "game/match/BallState.h"
#include "tests/game/match/support/RunningMatchFixture.h"

namespace game {
namespace {

using A = CourtArea;
using R = RefereeAction;

class BallPhysics : public testing::RunningMatchFixture {
protected:
    // Takes the bounds from the scene's own collider, so the targets below follow the court if its
    // zones are moved.
    engine::Aabb zone(const char* name) const {
        return match->component<engine::Collider>(name)->bounds();
    }
    // Goes through the match's current ball at each call, so no reference is kept across a
    // restart().
    BallState& rules() const { return *match->ball->ballstate; }
    // Ends the serve that the scene is waiting for: from now on a rally is in play.
    void startRally() { rules().hit(p2); }
};

TEST_F(BallPhysics, TouchDownsAreJudgedInTheZoneBelow) {
    struct Row {
        const char* where;
        glm::vec3 target;
        Participant* hitter;
        CourtArea area;
        bool outCall;
    };
    // Keeps the zone's x and z but replaces its y by the ground height, where the ball touches
    // down, not the middle of the volume.
    const auto centre = [&](const char* name) {
        const glm::vec3 c = zone(name).center();
        return glm::vec3(c.x, Ball::kGroundHeight, c.z);
    };
    // The user plays from positive z towards the opponent's zones at negative z, and p2 the other
    // way. The two Out rows are built from a zone's edge, 0.6 past the sideline and 1.2 past the
    // baseline.
    const Row rows[] = {
        {"fondo1", centre("fondo1"), p1, A::OpponentBack, false},
        {"saque1", centre("saque1"), p1, A::OpponentServiceRight, false},
        {"saque2", centre("saque2"), p1, A::OpponentServiceLeft, false},
        {"fondo2", centre("fondo2"), p2, A::PlayerBack, false},
        {"saque4", centre("saque4"), p2, A::PlayerServiceRight, false},
        {"saque3", centre("saque3"), p2, A::PlayerServiceLeft, false},
        // The court's surface reaches beyond the lines; no zone lies there.
        {"wide of a sideline", {zone("saque1").max.x + 0.6f, Ball::kGroundHeight, -1.5f}, p1, A::Out, true},
        {"beyond a baseline", {0, Ball::kGroundHeight, zone("fondo1").min.z - 1.2f}, p1, A::Out, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        restart();
        startRally();
        // The ball starts on the hitter's own side, z = 5 for p1 and z = -5 for p2, so each shot
        // crosses the net.
        const glm::vec3 from(0, 1, row.hitter == p1 ? 5.0f : -5.0f);
        match->shoot(row.hitter, from, match->velocityTowards(from, row.target, 1.0f));
        // Stops at the first touch-down, since a second bounce would bring a call and spoil the
        // check that there is none.
        ASSERT_TRUE(match->stepUntil([&] { return rules().firstBounceArea != A::None; }, 2.0f));
        EXPECT_EQ(rules().firstBounceArea, row.area) << courtAreaName(rules().firstBounceArea);
        if (row.outCall) {
            ASSERT_EQ(match->calls.size(), 1u);
            EXPECT_EQ(match->calls[0].action, R::Out);
            EXPECT_EQ(match->calls[0].player, row.hitter);
        } else {
            EXPECT_TRUE(match->calls.empty());
            // A shot that lands in hands the ball over: the other player now has to return it.
            EXPECT_EQ(rules().responsiblePlayer, row.hitter == p1 ? p2 : p1);
        }
    }
}

TEST_F(BallPhysics, TheNetCountsDuringAServeOnly) {
    // A low shot at the net from the user's right-hand box: from a little lower it drops back
    // on the user's side, from a little higher it clips the band and goes on over.
    constexpr float kDropsBack = 0.86f, kGoesOver = 0.89f;
    struct Row { const char* shot; bool serve; float height; RefereeAction call; CourtArea first, second; };
    // In a serve the net is noted as the first area and the touch-down as the second. In a rally
    // the net is not noted, so the first area is the touch-down itself, and one on the hitter's
    // own side is noted as Out.
    const Row rows[] = {
        {"serve dropping back", true, kDropsBack, R::Fault, A::Net, A::PlayerServiceLeft},
        {"serve going over into the box", true, kGoesOver, R::Let, A::Net, A::OpponentServiceRight},
        {"rally shot dropping back", false, kDropsBack, R::Out, A::Out, A::None},
        {"rally shot going over", false, kGoesOver, R::None, A::OpponentServiceRight, A::None},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shot);
        restart();
        // The scene starts by waiting for a serve, so a serve row needs no preparation.
        if (!row.serve) startRally();
        match->shoot(p1, {1.0f, row.height, 2.0f}, {0, 0.5f, -8});
        // A good rally shot brings no call, so the change of the responsible player is the second
        // sign that the shot is over.
        match->stepUntil([&] { return !match->calls.empty() || rules().responsiblePlayer == p2; }, 2.0f);
        if (row.call == R::None) {
            EXPECT_TRUE(match->calls.empty());
            EXPECT_EQ(rules().responsiblePlayer, p2) << "the opponent has to return it";
        } else {
            ASSERT_EQ(match->calls.size(), 1u);
            EXPECT_EQ(match->calls[0].action, row.call);
            EXPECT_EQ(match->calls[0].player, p1);
        }
        EXPECT_EQ(rules().firstBounceArea, row.first) << courtAreaName(rules().firstBounceArea);
        EXPECT_EQ(rules().secondBounceArea, row.second) << courtAreaName(rules().secondBounceArea);
    }
}

TEST_F(BallPhysics, OutVolumesEndARallyInTheAir) {
    // A shot far wide: it flies into the "Out" volume beside the court, then comes down on
    // the surface beyond the lines.
    struct Row { const char* state; bool serve; bool locked; RefereeAction call; bool inTheAir; };
    // The rally row must be called while the ball is still above 0.5, the serve row only once it
    // has come down. A locked ball takes the same path without a call.
    const Row rows[] = {
        {"rally", false, false, R::Out, true},
        {"serve: only its touch-down counts", true, false, R::Fault, false},
        {"locked after a call", false, true, R::None, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        restart();
        if (!row.serve) startRally();
        if (row.locked) match->ball->lockBall();
        // From a height of 1.5 the fall takes about 0.55 s, so the one second allowed below also
        // covers the touch-down the serve row waits for.
        match->shoot(p1, {5.5f, 1.5f, 2.0f}, {6, 0, 0});
        match->stepUntil([&] { return !match->calls.empty(); }, 1.0f);
        if (row.call == R::None) {
            EXPECT_TRUE(match->calls.empty());
            continue;
        }
        ASSERT_EQ(match->calls.size(), 1u);
        EXPECT_EQ(match->calls[0].action, row.call);
        EXPECT_EQ(match->calls[0].player, p1);
        EXPECT_EQ(match->ball->transform().position().y > 0.5f, row.inTheAir) << match->ball->transform().position().y;
    }
}

TEST_F(BallPhysics, ARollingBallIsCalledInAfterThreeTenthsOfContact) {
    startRally();
    // Rolling on the opponent's back court, never leaving it.
    match->shoot(p1, {0, Ball::kGroundHeight + 0.001f, -3.5f}, {0.5f, 0, -1.0f});
    ASSERT_TRUE(match->stepUntil([&] { return rules().firstBounceArea != A::None; }, 0.5f));
    EXPECT_EQ(rules().firstBounceArea, A::OpponentBack);
    // Counts only the steps after the first touch, which is when the contact time begins; the cap
    // of 50 ends the loop if no call comes.
    int steps = 0;
    while (match->calls.empty() && steps < 50) {
        match->step();
        ++steps;
    }
    ASSERT_EQ(match->calls.size(), 1u);
    EXPECT_EQ(match->calls[0].action, R::In);
    // An In call names the player who failed to return the ball, here p2.
    EXPECT_EQ(match->calls[0].player, p2);
    // The roll is closed by noting Out as the second area, although the ball never left the back
    // court.
    EXPECT_EQ(rules().secondBounceArea, A::Out);
    // More than 0.3 s of contact, to within a step.
    EXPECT_GE(steps * engine::Time::kFixedDeltaTime, 0.3f);
    EXPECT_LE(steps * engine::Time::kFixedDeltaTime, 0.36f);
    // A bounce would lift the ball; staying within 0.01 of the ground height shows that the
    // contact was never broken.
    EXPECT_LT(std::fabs(match->ball->transform().position().y - Ball::kGroundHeight), 0.01f) << "it rolled";
}

TEST_F(BallPhysics, TheLimitVolumeReversesAndHalvesTheBallOnly) {
    // Locked first, so that flying this far out brings no referee call.
    match->ball->lockBall();
    // Another body crossing the same boundary keeps going.
    auto& stray = match->runtime->createObject("Stray");
    // One unit higher than the ball and three to the side, so the two bodies cross the boundary
    // without touching each other.
    stray.transform().setPosition({8.5f, 9, 3});
    auto& strayBody = stray.addComponent<engine::Rigidbody>();
    stray.addComponent<engine::SphereCollider>().radius = 0.1f;
    match->step();
    strayBody.setVelocity({20, 0, 0});
    match->shoot(p1, {8.5f, 8, 0}, {20, 0, 0});
    glm::vec3 before = match->rigidbody->velocity();
    bool reversed = false;
    for (int i = 0; i < 10 && !reversed; ++i) {
        // Taken again before each step, so when the loop ends it holds the velocity from just
        // before the reversal.
        before = match->rigidbody->velocity();
        match->step();
        reversed = match->rigidbody->velocity().x < 0;
    }
    ASSERT_TRUE(reversed);
    EXPECT_GT(match->ball->transform().position().x, 9.0f);
    // Gravity's pull during the step it left is part of what is reversed.
    const glm::vec3 expected = -0.5f * (before + glm::vec3(0, -9.81f * engine::Time::kFixedDeltaTime, 0));
    EXPECT_NEAR(match->rigidbody->velocity().x, -10.0f, 1e-3f);
    EXPECT_NEAR(match->rigidbody->velocity().y, expected.y, 1e-3f);
    EXPECT_NEAR(match->rigidbody->velocity().z, 0.0f, 1e-3f);
    // The stray has passed the boundary at full speed, so the volume acts on the ball and not on
    // whatever enters it.
    EXPECT_GT(stray.transform().position().x, 9.5f);
    EXPECT_NEAR(strayBody.velocity().x, 20.0f, 1e-3f);
}

TEST_F(BallPhysics, TheSpikeAreaIsTheUsersFrontCourt) {
    match->ball->lockBall();
    // At speed 8 the ball goes from z = 3.5 to -0.5 in half a second and falls about 1.2
    // meanwhile, so it is still in the air when the check ends.
    match->shoot(p1, {0.5f, 2.3f, 3.5f}, {0, 0, -8});
    bool seenInside = false;
    ASSERT_TRUE(match->stepUntil([&] {
        const float z = match->ball->transform().position().z;
        // The stretches around the area's edges are left unchecked, because the exact step at
        // which the flag flips depends on the ball's size and on how far it moves in a step.
        if (z > 2.6f) {
            EXPECT_FALSE(match->ball->isInSpikeArea) << z;
        } else if (z < 1.8f && z > 0.4f) {
            EXPECT_TRUE(match->ball->isInSpikeArea) << z;
            seenInside = true;
        }
        return z < -0.5f;
    }, 1.0f));
    // Without this the test would also pass if no step had fallen inside the checked stretch.
    EXPECT_TRUE(seenInside);
    EXPECT_FALSE(match->ball->isInSpikeArea);
}

TEST_F(BallPhysics, TheLandingPredictionMatchesTheRealFlight) {
    struct Row {
        const char* shot;
        glm::vec3 from, velocity;
    };
    const Row rows[] = {
        {"serve", {-0.7f, 0.9f, 5.4f}, {1.2f, 2.0f, -9.5f}},
        {"drive", {0.5f, 0.6f, 4.0f}, {-1.0f, 3.5f, -11.0f}},
        {"lob", {0, 0.4f, 3.0f}, {0.5f, 7.0f, -6.0f}},
        {"smash", {0.3f, 2.5f, 1.5f}, {0, -6.0f, -9.0f}},
        {"from the far side", {-2, 3.0f, -4}, {2, -1, 8}},
        {"straight up from the ground", {1, Ball::kGroundHeight, 2}, {0, 5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shot);
        restart();
        // The surface and the net out of the way: the flight goes on through the ground height.
        match->component<engine::Collider>("campo")->setEnabled(false);
        match->component<engine::Collider>("Net")->setEnabled(false);
        // The position has to be in place before playerHit, whose prediction starts from it.
        match->ball->transform().setPosition(row.from);
        match->ball->playerHit(row.velocity);
        match->ball->lockBall();
        // Copied before the first step, so nothing in the flight can alter the value being
        // compared.
        const glm::vec3 predicted = match->ball->landingPoint;
        EXPECT_FLOAT_EQ(predicted.y, Ball::kGroundHeight);

        glm::vec3 previous = match->ball->transform().position();
        // A ball that starts exactly at ground height would count as landed at once, so it must
        // have been above it first. The last row starts with false here and turns true once the
        // ball has climbed.
        bool rose = previous.y > Ball::kGroundHeight;
        // NaN stands for "no crossing found" and is tested after the loop.
        glm::vec3 crossing(NAN);
        for (int i = 0; i < 200; ++i) {
            match->step();
            const glm::vec3 now = match->ball->transform().position();
            if (rose && now.y <= Ball::kGroundHeight) {
                // The share of the step flown before reaching the ground: from 0.1 above to 0.3
                // below it is 0.1 / 0.4 = 0.25. The previous height is above the ground and the
                // new one is not, so the divisor is positive.
                const float f = (previous.y - Ball::kGroundHeight) / (previous.y - now.y);
                crossing = previous + f * (now - previous);
                break;
            }
            rose = rose || now.y > Ball::kGroundHeight;
            previous = now;
        }
        ASSERT_FALSE(std::isnan(crossing.x)) << "the ball never came down";
        EXPECT_NEAR(predicted.x, crossing.x, 0.03f);
        EXPECT_NEAR(predicted.z, crossing.z, 0.03f);
    }
}

} // namespace
} // namespace game
