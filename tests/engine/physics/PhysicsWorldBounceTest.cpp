// The real ball against a static court: rebound ratio with continuous collision on,
// averaged materials, and no passing through a thin net.

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace engine_test;

// Fires bodies at fixed ones and compares the speed after contact with what the average of the two
// materials gives. A case is thrown by dropOnCourt in a fresh world, which returns the speeds on
// both sides of the rebound; the parameterised test repeats this at five phases and checks the
// ratio. Separate tests cover a material changed after creation and friction on a sliding box. The
// net cases fire a fast ball at a thin box, with one row that turns continuous collision off to
// show that the ball would otherwise get through.
struct BounceCase {
    float impactSpeed;
    float ballBounciness;
    float courtBounciness;
    float radius;

    float speedPerStep() const { return impactSpeed * kDt; }
};

struct Bounce {
    float impact = 0;  // fastest downward speed before the rebound
    float rebound = 0; // upward speed on the first step after it
};

// Throws the ball down from just above the court so that it arrives at about the case's
// speed, `phase` (0..1) of a step's travel later than it otherwise would: where in a step
// the ball meets the court must not matter.
Bounce dropOnCourt(const BounceCase& c, float phase)
{
    PhysicsWorld world;
    addGround(world, 0.0f, {5, 0.5f, 5}, material(c.courtBounciness));
    // The extra height is a fraction of one step's travel: at 10 m/s a step covers 0.2, so phase
    // 0.4 starts the ball 0.08 higher.
    const float start = c.radius + 0.05f + phase * c.speedPerStep();
    const BodyId ball = addBall(world, {0, start, 0}, material(c.ballBounciness), c.radius);
    world.setVelocity(ball, {0, -c.impactSpeed, 0});

    Bounce result;
    for (int i = 0; i < 200; ++i) {
        const float before = world.velocity(ball).y;
        // Taken before the step, so that the speed gained by falling is included.
        result.impact = std::max(result.impact, -before);
        world.step();
        const float after = world.velocity(ball).y;
        // Going down before the step and up after it marks the rebound; if that never happens,
        // rebound stays 0 and the caller's assertion fails.
        if (before < 0 && after > 0) {
            result.rebound = after;
            break;
        }
    }
    return result;
}

class BounceRatio : public ::testing::TestWithParam<BounceCase> {};

TEST_P(BounceRatio, IsTheAverageBouncinessWhereverInAStepTheBallArrives)
{
    const BounceCase& c = GetParam();
    const float expected = 0.5f * (c.ballBounciness + c.courtBounciness);
    for (float phase : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}) {
        const Bounce b = dropOnCourt(c, phase);
        ASSERT_GT(b.rebound, 0) << "no rebound at phase " << phase;
        EXPECT_NEAR(b.impact, c.impactSpeed, 0.1f * c.impactSpeed) << "phase " << phase;
        // Divided by the measured speed, not the case's, because gravity adds a little on the way
        // down.
        EXPECT_NEAR(b.rebound / b.impact, expected, 0.03f * expected) << "phase " << phase;
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, BounceRatio,
                         ::testing::Values(BounceCase{5, 0.8f, 0.7f, kBallRadius},
                                           BounceCase{10, 0.8f, 0.7f, kBallRadius},
                                           BounceCase{20, 0.8f, 0.7f, kBallRadius},
                                           BounceCase{10, 0.8f, 0.7f, 0.067f},
                                           BounceCase{20, 1.0f, 0.2f, 0.067f}),
                         [](const auto& info) {
                             // Test names take no dots, so the values are cut to whole numbers;
                             // 0.8 and 0.7 give Bounce75. Speed, bounce and radius together keep
                             // the names distinct.
                             const BounceCase& c = info.param;
                             return "Speed" + std::to_string(int(c.impactSpeed)) + "Bounce" +
                                    std::to_string(int(100 * (c.ballBounciness + c.courtBounciness) / 2)) + "Radius" +
                                    std::to_string(int(1000 * c.radius));
                         });

TEST(PhysicsWorldBounce, ChangingTheCourtMaterialChangesTheRebound)
{
    const BounceCase c{10, 0.8f, 0.7f, kBallRadius};
    PhysicsWorld world;
    const BodyId court = addGround(world, 0.0f, {5, 0.5f, 5}, material(0.7f));
    world.setMaterial(court, material(0.2f));
    EXPECT_FLOAT_EQ(world.material(court).bounciness, 0.2f);
    const BodyId ball = addBall(world, {0, kBallRadius + 1, 0}, material(0.8f));
    // Without gravity the ball arrives at the speed it was given, which the ratio below divides
    // by; (0.8 + 0.2) / 2 = 0.5, where the old material would give 0.75.
    world.setUseGravity(ball, false);
    world.setVelocity(ball, {0, -c.impactSpeed, 0});
    for (int i = 0; i < 20 && world.velocity(ball).y < 0; ++i)
        world.step();
    EXPECT_NEAR(world.velocity(ball).y / c.impactSpeed, 0.5f, 0.015f);
}

TEST(PhysicsWorldBounce, FrictionIsTheAverageOfTheTwoMaterials)
{
    // A box sliding on the court decelerates at mu * g; mu = (0.2 + 0.6) / 2 = 0.4
    // (Bullet's default product would give 0.12).
    PhysicsWorld world;
    addGround(world, 0.0f, {20, 0.5f, 20}, material(0.0f, 0.6f));
    BodyDesc d;
    d.halfExtents = {0.25f, 0.25f, 0.25f};
    d.position = {0, 0.25f, 0};
    d.dynamic = true;
    d.material = material(0.0f, 0.2f);
    const BodyId box = world.create(d);
    for (int i = 0; i < 5; ++i)
        world.step();  // settle
    world.setVelocity(box, {3, 0, 0});
    const int steps = 25;
    for (int i = 0; i < steps; ++i)
        world.step();
    // 25 steps are 0.5 s: 3 - 0.4 * 9.81 * 0.5 = 1.04, while a mu of 0.12 would leave 2.41.
    const float expected = 3.0f - 0.4f * 9.81f * steps * kDt;
    EXPECT_NEAR(world.velocity(box).x, expected, 0.1f);  // Bullet's friction is approximate: mu within 0.02
}

struct NetCase {
    float speed;
    float phase;
    bool continuous;
    bool passesThrough;
};

class ThinNet : public ::testing::TestWithParam<NetCase> {};

TEST_P(ThinNet, StopsAContinuousBallAndOnlyThat)
{
    const NetCase& c = GetParam();
    PhysicsWorld world;
    const BodyId net = addBox(world, {0, 0.5f, 0}, {5, 0.5f, 0.025f}, material(0.3f));
    // At 40 a step covers 0.8, so phase 0.37 starts at 3.296 and the centre goes from 0.096 to
    // -0.704 in one step. Ball and net touch within 0.067 + 0.025 = 0.092, so checks at the step
    // ends alone miss the net.
    const BodyId ball =
        addBall(world, {0, 0.5f, 3.0f + c.phase * c.speed * kDt}, material(0.8f), 0.067f, c.continuous);
    world.setUseGravity(ball, false);
    world.setVelocity(ball, {0, 0, -c.speed});
    bool touched = false;
    float lowestZ = 100;
    for (int i = 0; i < 60; ++i) {
        world.step();
        lowestZ = std::min(lowestZ, world.position(ball).z);
        // The list holds one step's events, so it is read inside the loop; the net may be on
        // either side of the pair.
        for (const ContactEvent& e : world.events())
            touched = touched || (e.kind == ContactKind::CollisionBegin && (e.a == net || e.b == net));
    }
    if (c.passesThrough) {
        EXPECT_LT(world.position(ball).z, -1.0f) << "the scene no longer shows tunnelling";
        return;
    }
    EXPECT_GT(lowestZ, 0.0f) << "the ball's centre crossed the net";
    EXPECT_GT(world.velocity(ball).z, 0.0f) << "the ball was not sent back";
    EXPECT_TRUE(touched);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, ThinNet,
                         ::testing::Values(NetCase{40, 0.0f, true, false}, NetCase{40, 0.37f, true, false},
                                           NetCase{40, 0.81f, true, false}, NetCase{60, 0.5f, true, false},
                                           NetCase{40, 0.37f, false, true}));

} // namespace
