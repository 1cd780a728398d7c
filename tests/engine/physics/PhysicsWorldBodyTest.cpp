// Bodies: generational ids, poses with a shape offset, bounds, reshaping, and the
// handling of bad input.

#include "engine/physics/PhysicsWorld.h"
#include "engine/core/Log.h"
#include "tests/engine/physics/support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

namespace {

using namespace engine;
using namespace engine_test;

// Drives PhysicsWorld through its public calls and checks what it reports back: which ids are
// alive, where a body and its bounds are, and which warnings are logged. The tests create bodies,
// change something, step if motion matters, then compare with values worked out by hand. A
// LogCapture is set up just before the calls that should warn, so its counts cover those calls
// alone. The table of spoiled descriptions runs one shared test per row, and this NaN is the bad
// value used across the tests.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(PhysicsWorldBodies, IdsOfDestroyedBodiesStayDeadWhenTheirSlotIsReused)
{
    PhysicsWorld world;
    EXPECT_FALSE(BodyId{}.valid());
    EXPECT_FALSE(world.alive(BodyId{}));

    const BodyId first = addBall(world, {0, 1, 0});
    world.destroy(first);
    world.destroy(first);  // twice is harmless
    const BodyId second = addBall(world, {7, 1, 0});
    // The slot is reused with the same index, so comparing indices alone would take the old id for
    // the new body.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.alive(first));
    EXPECT_TRUE(world.alive(second));
    EXPECT_EQ(world.bodyCount(), 1u);

    LogCapture log;
    world.setPose(first, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    world.setVelocity(first, {1, 0, 0});
    world.setEnabled(first, false);
    world.setKinematic(first, true);
    world.destroy(first);
    // Five calls but four warnings: destroying a dead id is the silent one, like the double
    // destroy above.
    EXPECT_EQ(log.count("not alive"), 4u);
    EXPECT_EQ(world.position(second), glm::vec3(7, 1, 0));
    EXPECT_TRUE(world.enabled(second));
    EXPECT_FALSE(world.kinematic(second));
    // Reads through a dead id give zeros, not the values of the body now in the slot.
    EXPECT_EQ(world.position(first), glm::vec3(0.0f));
    EXPECT_EQ(world.bounds(first).size(), glm::vec3(0.0f));
    EXPECT_EQ(world.user(first), 0u);
}

TEST(PhysicsWorldBodies, PoseIsTheObjectsAndTheShapeSitsAtItsOffset)
{
    PhysicsWorld world;
    BodyDesc d;
    d.halfExtents = {1, 0.5f, 0.25f};
    d.center = {2, 0, 0};
    d.position = {0, 3, 0};
    d.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // +x turns to -z
    const BodyId box = world.create(d);
    expectNear(world.position(box), {0, 3, 0});
    const Aabb b = world.bounds(box);
    // The quarter turn takes the offset (2, 0, 0) to (0, 0, -2), which is added to the position
    // (0, 3, 0); the x and z half sizes swap.
    expectNear(b.center(), {0, 3, -2});
    expectNear(b.extents(), {0.25f, 0.5f, 1});
    expectNear(b.size(), {0.5f, 1, 2});

    world.setPose(box, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    expectNear(world.position(box), {1, 0, 0});
    expectNear(world.bounds(box).center(), {3, 0, 0});
}

TEST(PhysicsWorldBodies, ADynamicBodyWithAnOffsetTurnsAboutItsShape)
{
    PhysicsWorld world;
    BodyDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = 0.5f;
    d.center = {1, 0, 0};
    d.dynamic = true;
    d.useGravity = false;
    const BodyId body = world.create(d);
    world.setAngularVelocity(body, {0, glm::pi<float>(), 0});  // half a turn per second
    // Fifty steps of 0.02 s make one second, half a turn: the origin starts 1 to the left of the
    // sphere's centre at x = 1 and ends 1 to its right, at x = 2.
    for (int i = 0; i < 50; ++i)
        world.step();
    expectNear(world.bounds(body).center(), {1, 0, 0}, 1e-3f);  // the sphere stayed put
    expectNear(world.position(body), {2, 0, 0}, 2e-2f);          // the object's origin swung round it
}

TEST(PhysicsWorldBodies, SetShapeResizesInPlace)
{
    PhysicsWorld world;
    const BodyId slab = addGround(world, 0.0f, {2, 0.5f, 2});
    const BodyId ball = addBall(world, {0, 1.5f, 0});
    world.setShape(slab, ShapeKind::Box, {2, 1.0f, 2}, 0, {0, 0, 0});  // top rises from 0 to 0.5
    // The slab grows about its own centre, which stays at -0.5, so both faces move: -0.5 + 1.0
    // puts the top at 0.5.
    expectNear(world.position(slab), {0, -0.5f, 0});
    expectNear(world.bounds(slab).max, {2, 0.5f, 2});
    for (int i = 0; i < 100; ++i)
        world.step();
    EXPECT_NEAR(world.position(ball).y, 0.5f + kBallRadius, 5e-3f);

    world.setShape(ball, ShapeKind::Sphere, {}, 0.3f, {0, 0, 0});
    for (int i = 0; i < 100; ++i)
        world.step();
    EXPECT_NEAR(world.position(ball).y, 0.8f, 5e-3f);
}

TEST(PhysicsWorldBodies, SphereAndTurnedBoxBounds)
{
    PhysicsWorld world;
    const BodyId ball = addBall(world, {1, 2, 3});
    expectNear(world.bounds(ball).min, glm::vec3(1, 2, 3) - kBallRadius);
    expectNear(world.bounds(ball).max, glm::vec3(1, 2, 3) + kBallRadius);
    BodyDesc d;
    d.halfExtents = {1, 1, 1};
    d.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
    const BodyId box = world.create(d);
    // Turned 45 degrees, a half size of 1 reaches cos 45 + sin 45 = 1.414 along x and y; z is the
    // axis and keeps 1.
    expectNear(world.bounds(box).extents(), {std::sqrt(2.0f), std::sqrt(2.0f), 1});
}

// One row: a captureless lambda that damages a good description, and the text the warning must
// contain.
struct BadDesc {
    const char* name;
    void (*spoil)(BodyDesc&);
    const char* warning;  // nullptr: accepted silently
};

const BadDesc kBadDescs[] = {
    {"ZeroMass", [](BodyDesc& d) { d.mass = 0; }, "positive mass"},
    {"NegativeMass", [](BodyDesc& d) { d.mass = -2; }, "positive mass"},
    {"NaNMass", [](BodyDesc& d) { d.mass = kNaN; }, "positive mass"},
    {"ZeroRadius", [](BodyDesc& d) { d.radius = 0; }, "invalid shape size"},
    {"MirroredRadius", [](BodyDesc& d) { d.radius = -0.2f; }, nullptr},
    {"NaNRadius", [](BodyDesc& d) { d.radius = kNaN; }, "invalid shape size"},
    {"NaNBox", [](BodyDesc& d) { d.shape = ShapeKind::Box; d.halfExtents.y = kNaN; }, "invalid shape size"},
    {"MirroredFlatBox", [](BodyDesc& d) { d.shape = ShapeKind::Box; d.halfExtents = {-0.3f, 0, 0.3f}; }, nullptr},
    {"NaNPosition", [](BodyDesc& d) { d.position.x = kNaN; }, "not finite"},
    {"ZeroRotation", [](BodyDesc& d) { d.rotation = glm::quat(0, 0, 0, 0); }, nullptr},
    {"BouncinessAboveOne", [](BodyDesc& d) { d.material.bounciness = 7; }, nullptr},
};

class BadBodyDesc : public ::testing::TestWithParam<BadDesc> {};

TEST_P(BadBodyDesc, GivesAWorkingBodyAndSaysWhy)
{
    PhysicsWorld world;
    BodyDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = 0.1f;
    d.dynamic = true;
    d.position = {0, 1, 0};
    // Spoiling comes last, on a sphere description that is otherwise valid; the box rows therefore
    // switch the shape themselves.
    GetParam().spoil(d);
    LogCapture log;
    const BodyId body = world.create(d);
    if (GetParam().warning)
        EXPECT_EQ(log.count(GetParam().warning), 1u);
    else
        EXPECT_TRUE(log.lines().empty());
    // Read back from the body, since a position with NaN in the description can't be the one it
    // got.
    const glm::vec3 start = world.position(body);
    for (int i = 0; i < 10; ++i)
        world.step();
    const glm::vec3 p = world.position(body);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    // Speed is updated before position, so n steps fall g * dt * dt * n * (n + 1) / 2: for 10
    // steps that is 55 times g * dt * dt, about 0.216.
    EXPECT_NEAR(p.y - start.y, -0.5f * 110 * 9.81f * kDt * kDt, 1e-4f);  // it falls like any body
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, BadBodyDesc, ::testing::ValuesIn(kBadDescs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldBodies, AStepThatIsNotPositiveAndFiniteDoesNothing)
{
    PhysicsWorld world;
    addGround(world, 0.0f, {2, 0.5f, 2});
    const BodyId ball = addBall(world, {0, kBallRadius, 0});
    world.step();
    // The ball starts at resting height, so there is a contact that the refused steps could lose.
    ASSERT_FALSE(world.events().empty());
    LogCapture log;
    for (float dt : {0.0f, -0.02f, kNaN, std::numeric_limits<float>::infinity()}) {
        world.step(dt);
        // A refused step still clears the list, so the events of the step before are not read
        // twice.
        EXPECT_TRUE(world.events().empty());
        EXPECT_NEAR(world.position(ball).y, kBallRadius, 1e-3f);
    }
    EXPECT_EQ(log.count("nothing stepped"), 4u);
    world.step();
    ASSERT_EQ(world.events().size(), 1u);
    EXPECT_EQ(world.events()[0].kind, ContactKind::CollisionStay);  // the pair was not lost
}

TEST(PhysicsWorldBodies, NonFiniteInputToAliveBodiesIsRefused)
{
    PhysicsWorld world;
    const BodyId ball = addBall(world, {0, 1, 0});
    world.setVelocity(ball, {1, 0, 0});
    LogCapture log;
    world.setPose(ball, {kNaN, 0, 0}, glm::quat(1, 0, 0, 0));
    world.setGravity({0, kNaN, 0});
    world.setShape(ball, ShapeKind::Sphere, {}, kNaN, {});
    world.setVelocity(ball, {0, kNaN, 0});
    world.setAngularVelocity(ball, {0, 0, kNaN});
    // One warning for each of the five calls above; the checks below show the former values kept.
    EXPECT_EQ(log.count("not finite"), 5u);
    EXPECT_EQ(world.position(ball), glm::vec3(0, 1, 0));
    EXPECT_EQ(world.velocity(ball), glm::vec3(1, 0, 0));
    EXPECT_EQ(world.angularVelocity(ball), glm::vec3(0.0f));
    EXPECT_EQ(world.gravity(), glm::vec3(0, -9.81f, 0));
    EXPECT_NEAR(world.bounds(ball).extents().x, kBallRadius, 1e-6f);
}

} // namespace
