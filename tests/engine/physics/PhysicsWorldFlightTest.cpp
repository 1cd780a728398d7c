// A free body must fly exactly as the game's discrete flight formula counts steps:
// p(n) = p0 + n*dt*v0 + (n*n + n)*dt*dt*g/2, v(n) = v0 + n*dt*g.

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace engine_test;

// Steps a single ball through a world without a floor and compares its position and velocity with
// a closed form after each step, so an integration error shows at the step where it starts. Each
// table row supplies gravity, start state and step count to one parameterised test. Two further
// tests cover gravity changes and kinematic bodies, whose rules the serve row depends on: hover
// first, release, then set the velocity.
struct FlightCase {
    const char* name;
    glm::vec3 gravity;
    glm::vec3 p0;
    glm::vec3 v0;
    int steps;
    bool releasedFromKinematic;  // the serve: hovering kinematic, then hit
    bool useGravity;
};

class Flight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(Flight, MatchesTheDiscreteFormulaAtEveryStep)
{
    const FlightCase& c = GetParam();
    PhysicsWorld world(c.gravity);
    const BodyId ball = addBall(world, c.p0);
    world.setUseGravity(ball, c.useGravity);
    // Ten steps of hovering must leave no trace: if gravity built up speed or moved the ball
    // meanwhile, step 1 would already miss the formula. The velocity is set after the release
    // because a kinematic body ignores it.
    if (c.releasedFromKinematic) {
        world.setKinematic(ball, true);
        for (int i = 0; i < 10; ++i)
            world.step();
        world.setKinematic(ball, false);
    }
    world.setVelocity(ball, c.v0);
    const glm::vec3 g = c.useGravity ? c.gravity : glm::vec3(0.0f);

    for (int n = 1; n <= c.steps; ++n) {
        world.step();
        const float fn = static_cast<float>(n);
        // The n*n + n term comes from updating velocity before position: after one step gravity
        // has moved the ball by a full dt*dt*g, not half of it. With dt = 0.02 and g = -9.81 that
        // is -0.003924.
        const glm::vec3 expected = c.p0 + fn * kDt * c.v0 + (fn * fn + fn) * kDt * kDt * g * 0.5f;
        const glm::vec3 expectedVelocity = c.v0 + fn * kDt * g;
        const glm::vec3 p = world.position(ball);
        const glm::vec3 v = world.velocity(ball);
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerance grows with the value, from 1e-4 near zero to about 3.1e-3 at height
            // 30, to allow for float rounding. ASSERT ends the run at the first bad step, since
            // later ones would only repeat the error.
            ASSERT_NEAR(p[axis], expected[axis], 1e-4f * (1.0f + std::abs(expected[axis])))
                << "step " << n << " axis " << axis;
            ASSERT_NEAR(v[axis], expectedVelocity[axis], 1e-4f * (1.0f + std::abs(expectedVelocity[axis])))
                << "step " << n << " axis " << axis;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, Flight,
    ::testing::Values(
        FlightCase{"Serve", {0, -9.81f, 0}, {1, 0.5f, 8}, {0.4f, 3.5f, -17}, 45, true, true},
        FlightCase{"StraightUpAndDown", {0, -9.81f, 0}, {0, 0.1342958f, 0}, {0, 5, 0}, 100, false, true},
        FlightCase{"OtherGravity", {0.5f, -20, 0}, {0, 30, 0}, {-3, 0, 2}, 60, false, true},
        // 0.01 units/s is far below Bullet's sleeping threshold; 6 s is far beyond its
        // 2 s before a resting body deactivates. A ball must never be frozen mid-air.
        FlightCase{"SlowDriftNeverSleeps", {0, -9.81f, 0}, {0, 5, 0}, {0.01f, 0, 0}, 300, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldGravity, ChangingGravityReachesBodiesInFlightAndKinematicOnesOnRelease)
{
    PhysicsWorld world;
    const BodyId flying = addBall(world, {0, 10, 0});
    const BodyId hovering = addBall(world, {5, 10, 0});
    world.setKinematic(hovering, true);
    // Set while one body is kinematic, so its release has to pick up the current gravity rather
    // than the one it was created under.
    world.setGravity({0, -2, 0});
    EXPECT_EQ(world.gravity(), glm::vec3(0, -2, 0));
    world.setKinematic(hovering, false);
    world.step();
    // One step under the new gravity gives -2 * 0.02 = -0.04 for both bodies.
    EXPECT_NEAR(world.velocity(flying).y, -2 * kDt, 1e-6f);
    EXPECT_NEAR(world.velocity(hovering).y, -2 * kDt, 1e-6f);
}

TEST(PhysicsWorldGravity, AKinematicBodyStaysWhereItIsPut)
{
    PhysicsWorld world;
    const BodyId ball = addBall(world, {0, 1, 0});
    world.setKinematic(ball, true);
    world.setVelocity(ball, {3, 0, 0});  // ignored: only setPose moves it
    for (int i = 0; i < 20; ++i)
        world.step();
    // Compared exactly: at 3 units/s, 20 steps would have carried the ball 1.2 units along x.
    EXPECT_EQ(world.position(ball), glm::vec3(0, 1, 0));
    EXPECT_EQ(world.velocity(ball), glm::vec3(0.0f));
    EXPECT_TRUE(world.kinematic(ball));
}

} // namespace
