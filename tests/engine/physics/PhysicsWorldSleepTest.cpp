// Sleeping, which is off unless allowed: a prop at rest stops being simulated but keeps
// reporting its contact; it wakes whenever anything could set it moving; the ball and
// anything not resting never sleep.

#include "engine/physics/BulletAllocation.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/support/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <ostream>

namespace {

using namespace engine;
using namespace engine_test;

// Lets a crate come to rest on a slab until it sleeps, then checks what it reports while asleep
// and what wakes it. Yard builds the scene and its settle() steps the world until the crate
// sleeps, which the tests call before disturbing it. A table of disturbances drives one
// parameterised test: each acts on the sleeping yard, and the crate's pose 30 steps later shows
// whether it was simulated again. The last test runs bodies that must stay awake well past the
// rest time.
constexpr int kRestSteps = 100;  // 2 s at rest before sleeping

// A crate resting on a slab whose top is y = 0.
struct Yard {
    explicit Yard(bool sleeping = true)
    {
        world.setSleepingAllowed(sleeping);
        // The slab's top is at y = 0 and the crate's centre is 0.25 above it, equal to its half
        // height, so the crate starts out touching and has no drop to recover from.
        ground = addGround(world, 0.0f, {3, 0.5f, 3}, material(0.0f, 0.6f));
        BodyDesc d;
        d.halfExtents = glm::vec3(0.25f);
        d.position = {0, 0.25f, 0};
        d.dynamic = true;
        d.mass = 4;
        d.material = material(0.3f, 0.7f);
        crate = world.create(d);
    }

    // Steps until the crate sleeps; the number of steps it took, or -1.
    int settle()
    {
        // Counts from this call, not from when the crate came to rest, and steps at least once
        // even if it is already asleep. Three times the rest time is the limit before giving up
        // with -1.
        for (int i = 1; i <= 3 * kRestSteps; ++i) {
            world.step();
            if (world.asleep(crate))
                return i;
        }
        return -1;
    }

    PhysicsWorld world;
    BodyId ground, crate;
};

TEST(PhysicsWorldSleep, ACrateAtRestSleepsAndStillReportsItsContactEveryStep)
{
    installBulletAllocationCounter();
    Yard yard;
    PhysicsWorld& world = yard.world;
    // The first contact is made in these steps, before the baselines are read, so what it
    // allocates isn't counted.
    for (int i = 0; i < 5; ++i)
        world.step();
    const std::size_t news = allocationCount();
    const std::size_t bullets = bulletAllocationCount();

    // Adds the five steps already taken. A crate that never sleeps gives 5 - 1 = 4, which the next
    // check rejects; the accepted range is 101 to 109.
    const int steps = 5 + yard.settle();
    ASSERT_GT(steps, kRestSteps) << "slept before resting for 2 s";
    ASSERT_LT(steps, kRestSteps + 10);
    const glm::vec3 rest = world.position(yard.crate);
    ASSERT_EQ(world.events().size(), 1u);
    // A copy, so later steps can't change what the sleeping contact is compared with.
    const ContactEvent first = world.events()[0];
    for (int i = 0; i < 300; ++i) {
        world.step();
        ASSERT_EQ(world.events().size(), 1u) << "step " << i;
        const ContactEvent& e = world.events()[0];
        ASSERT_EQ(e.kind, ContactKind::CollisionStay) << "step " << i;
        EXPECT_EQ(e.a, yard.ground);
        EXPECT_EQ(e.b, yard.crate);
        // Exact equality: while the crate sleeps, its contact point must not drift by even a
        // rounding error.
        EXPECT_EQ(e.point, first.point);
        ASSERT_TRUE(world.asleep(yard.crate));
    }
    EXPECT_EQ(world.position(yard.crate), rest);
    EXPECT_EQ(world.velocity(yard.crate), glm::vec3(0.0f));

    // Waking and falling asleep again allocate nothing either.
    world.setVelocity(yard.crate, {0.5f, 0, 0});
    // Awake as soon as the velocity is set, before any step.
    EXPECT_FALSE(world.asleep(yard.crate));
    // Waking must restart the rest time from zero, so falling asleep again takes more than 100
    // steps.
    EXPECT_GT(yard.settle(), kRestSteps);
    // The baselines date from before the first sleep, so this covers falling asleep, 300 steps
    // asleep, waking and the second settling.
    EXPECT_EQ(allocationCount() - news, 0u);
    EXPECT_EQ(bulletAllocationCount() - bullets, 0u);
}

TEST(PhysicsWorldSleep, IsOffUnlessAllowedAndSwitchingItOffWakesEverything)
{
    Yard yard(false);
    EXPECT_FALSE(yard.world.sleepingAllowed());
    EXPECT_EQ(yard.settle(), -1);
    // The 300 steps already spent at rest must not count once sleeping is allowed, or the crate
    // would sleep too early.
    yard.world.setSleepingAllowed(true);
    ASSERT_GT(yard.settle(), kRestSteps);
    yard.world.setSleepingAllowed(false);
    EXPECT_FALSE(yard.world.asleep(yard.crate));
    yard.world.setVelocity(yard.crate, {1, 0, 0});
    yard.world.step();
    // At 1 unit/s a step covers 0.02; the lower bound of 0.01 leaves room for friction.
    EXPECT_GT(yard.world.position(yard.crate).x, 0.01f);  // simulated again
    ASSERT_EQ(yard.world.events().size(), 1u);
    EXPECT_EQ(yard.world.events()[0].kind, ContactKind::CollisionStay);
}

struct WakeCase {
    const char* name;
    // Does something to the sleeping yard; then the yard is stepped 30 times.
    std::function<void(Yard&)> act;
    // What the crate must have done meanwhile, given where it slept.
    std::function<bool(const Yard&, glm::vec3 rest)> moved;
};

// GoogleTest finds this by argument lookup and prints the case name; otherwise it would dump the
// struct's raw bytes.
void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.name; }

// Unhindered, 30 steps of falling cover about 1.8 units, so 0.1 is easily passed. The tightest
// user is GroundLowered: the slab's top drops from 0 to -0.25, and the crate can follow only that
// far.
bool fell(const Yard& y, glm::vec3 rest) { return y.world.position(y.crate).y < rest.y - 0.1f; }
bool shifted(const Yard& y, glm::vec3 rest) { return glm::length(y.world.position(y.crate) - rest) > 0.02f; }

// Each check must be something the action alone can't satisfy. Lifted, for example, puts the crate
// at 1.5 itself, so it asks for a height below 1.4, which takes a fall, rather than for a distance
// from where it slept. StaticBoxPutIntoIt overlaps the crate by 0.05 (its right face is at -0.2,
// the crate's left at -0.25), so the crate has to be pushed out.
const WakeCase kWakeCases[] = {
    {"Pushed", [](Yard& y) { y.world.setVelocity(y.crate, {1, 0, 0}); }, shifted},
    {"Spun", [](Yard& y) { y.world.setAngularVelocity(y.crate, {0, 5, 0}); },
     [](const Yard& y, glm::vec3) { return std::abs(glm::angle(y.world.rotation(y.crate))) > 0.1f; }},
    {"Lifted", [](Yard& y) { y.world.setPose(y.crate, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0)); },
     [](const Yard& y, glm::vec3) { return y.world.position(y.crate).y < 1.4f; }},
    {"GroundDestroyed", [](Yard& y) { y.world.destroy(y.ground); }, fell},
    {"GroundDisabled", [](Yard& y) { y.world.setEnabled(y.ground, false); }, fell},
    {"GroundMovedAway", [](Yard& y) { y.world.setPose(y.ground, {10, -0.5f, 0}, glm::quat(1, 0, 0, 0)); }, fell},
    {"GroundTilted",
     [](Yard& y) { y.world.setPose(y.ground, {0, -0.5f, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1))); },
     shifted},
    {"GroundLowered", [](Yard& y) { y.world.setShape(y.ground, ShapeKind::Box, {3, 0.25f, 3}, 0, {}); }, fell},
    {"GravityTurnedUp", [](Yard& y) { y.world.setGravity({0, 9.81f, 0}); },
     [](const Yard& y, glm::vec3 rest) { return y.world.position(y.crate).y > rest.y + 0.1f; }},
    {"GravityTurnedSideways", [](Yard& y) { y.world.setGravity({20, -9.81f, 0}); }, shifted},
    {"HitByAFallingWeight",
     [](Yard& y) {
         BodyDesc d;
         d.shape = ShapeKind::Sphere;
         d.radius = 0.2f;
         // The centre is 0.05 beyond the crate's side at x = 0.25, so the weight strikes the top
         // edge off centre and doesn't just press the crate down. It starts 0.3 above the crate's
         // top height.
         d.position = {0.3f, 1.0f, 0};
         d.dynamic = true;
         d.mass = 20;
         y.world.setVelocity(y.world.create(d), {0, -6, 0});
     },
     shifted},
    {"StaticBoxPutIntoIt",
     [](Yard& y) { addBox(y.world, {-0.45f, 0.25f, 0}, glm::vec3(0.25f)); }, shifted},
    {"KinematicBoxMovedIntoIt",
     [](Yard& y) {
         BodyDesc d;
         d.halfExtents = glm::vec3(0.25f);
         d.position = {-2, 0.25f, 0};
         d.dynamic = true;
         d.kinematic = true;
         const BodyId pusher = y.world.create(d);
         // The pusher's right face goes from -0.65 to -0.2 in strides of 0.05. It reaches the
         // crate's left side at -0.25 when i = 8 and is 0.05 inside it when i = 9. The world is
         // stepped after each pose so that the approach happens in simulated time; its height of
         // 0.26 keeps it 0.01 clear of the slab.
         for (int i = 0; i < 10; ++i) {
             y.world.setPose(pusher, {-0.9f + 0.05f * i, 0.26f, 0}, glm::quat(1, 0, 0, 0));
             y.world.step();
         }
     },
     shifted},
};

class Waking : public ::testing::TestWithParam<WakeCase> {};

TEST_P(Waking, ASleepingCrateMovesAgainWhenSomethingCouldMoveIt)
{
    Yard yard;
    // Only a crate that is really asleep makes the case meaningful; settle() returns -1 otherwise.
    ASSERT_GT(yard.settle(), 0);
    const glm::vec3 rest = yard.world.position(yard.crate);
    GetParam().act(yard);
    for (int i = 0; i < 30; ++i)
        yard.world.step();
    EXPECT_TRUE(GetParam().moved(yard, rest)) << "the crate is at y = " << yard.world.position(yard.crate).y;
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, Waking, ::testing::ValuesIn(kWakeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The crate settles again before each setting, so each wake can be put down to the change just
// made. The checks come without a step between, so the setters themselves must wake it.
TEST(PhysicsWorldSleep, SettingsOfTheCrateItselfWakeIt)
{
    Yard yard;
    ASSERT_GT(yard.settle(), 0);
    yard.world.setMaterial(yard.crate, material(0.1f, 0.1f));
    EXPECT_FALSE(yard.world.asleep(yard.crate));
    ASSERT_GT(yard.settle(), 0);
    yard.world.setKinematic(yard.crate, true);
    yard.world.setKinematic(yard.crate, false);
    EXPECT_FALSE(yard.world.asleep(yard.crate));
    ASSERT_GT(yard.settle(), 0);
    yard.world.setUseGravity(yard.crate, false);
    EXPECT_FALSE(yard.world.asleep(yard.crate));
}

TEST(PhysicsWorldSleep, TheBallKinematicBodiesAndBodiesNotRestingNeverSleep)
{
    PhysicsWorld world;
    world.setSleepingAllowed(true);
    addGround(world, 0.0f, {5, 0.5f, 5});
    const BodyId ball = addBall(world, {0, kBallRadius, 0});  // continuous, resting
    BodyDesc d;
    d.halfExtents = glm::vec3(0.25f);
    d.position = {2, 0.25f, 0};
    d.dynamic = true;
    d.kinematic = true;
    const BodyId kinematic = world.create(d);
    // Not continuous, drifting in the air far below any speed Bullet would call moving.
    const glm::vec3 start{-2, 3, 0}, drift{0.002f, 0, 0.001f};
    const BodyId floating = addBall(world, start, material(0), 0.1f, false);
    world.setUseGravity(floating, false);
    world.setVelocity(floating, drift);
    // 400 steps are 8 s, four times the rest time, so a body that could sleep would have done so.
    for (int i = 1; i <= 4 * kRestSteps; ++i) {
        world.step();
        ASSERT_FALSE(world.asleep(ball) || world.asleep(kinematic) || world.asleep(floating)) << "step " << i;
    }
    // Over 8 s the drift is 0.016 in x and 0.008 in z. A body frozen after 2 s would stop 0.004
    // along x, far outside the 1e-4 tolerance, so this also catches one that reports itself awake
    // but no longer moves.
    const glm::vec3 expected = start + drift * (4 * kRestSteps * kDt);
    EXPECT_NEAR(world.position(floating).x, expected.x, 1e-4f);  // 0.016 away from the start
    EXPECT_NEAR(world.position(floating).z, expected.z, 1e-4f);
    EXPECT_NEAR(world.position(ball).y, kBallRadius, 1e-3f);
}

} // namespace
