// The match's physics in steady state: no heap allocation per step, and the same calls
// always give bit-identical results.

#include "engine/physics/BulletAllocation.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/support/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <bit>
#include <cstdint>
#include <memory>

namespace {

using namespace engine;
using namespace engine_test;

// A rally in miniature: the ball bounces and then rolls along the court, through two
// trigger zones, past a net it never reaches, with a kinematic racket swept overhead.
struct Rally {
    explicit Rally(PhysicsWorld& w) : world(w)
    {
        addGround(world, 0.0f, {20, 0.5f, 20}, material(0.7f, 0.6f));
        addBox(world, {-5, 0.5f, 0}, {0.025f, 0.5f, 5}, material(0.3f));
        addBox(world, {3, 0.5f, 0}, {0.5f, 0.5f, 2}, material(0), true);
        addBox(world, {7, 0.5f, 0}, {0.5f, 0.5f, 2}, material(0), true);
        ball = addBall(world, {0, 1, 0}, material(0.3f, 0.6f));
        world.setVelocity(ball, {1.5f, 3, 0.2f});
        racket = addBall(world, {0, 3, 0}, material(0.5f), 0.3f);
        world.setKinematic(racket, true);
        rays.reserve(16);
    }

    void step(int i)
    {
        world.setPose(racket, {0.02f * i, 3, 0}, glm::angleAxis(0.01f * i, glm::vec3(0, 1, 0)));
        world.step();
        for (const ContactEvent& e : world.events())
            ++kinds[static_cast<int>(e.kind)];
        const glm::vec3 p = world.position(ball);
        world.raycastAll({p.x, p.y + 10, p.z}, {0, -1, 0}, std::numeric_limits<float>::infinity(), rays);
        hitCount += rays.size();
    }

    PhysicsWorld& world;
    BodyId ball, racket;
    std::vector<RayHit> rays;
    int kinds[5] = {};
    std::size_t hitCount = 0;
};

TEST(PhysicsWorldSteadyState, BouncingAndRollingAllocateNothing)
{
    constexpr int kWarmUp = 20;
    installBulletAllocationCounter();
    PhysicsWorld world;
    Rally rally(world);
    for (int i = 0; i < kWarmUp; ++i)
        rally.step(i);
    const int bouncesBefore = rally.kinds[0];
    const int entersBefore = rally.kinds[3];

    const std::size_t news = allocationCount();
    const std::size_t bullets = bulletAllocationCount();
    for (int i = kWarmUp; i < kWarmUp + 200; ++i)
        rally.step(i);
    EXPECT_EQ(allocationCount() - news, 0u);
    EXPECT_EQ(bulletAllocationCount() - bullets, 0u);

    // The measured steps did bounce, roll and enter a new zone, so pairs came and went.
    EXPECT_GT(rally.kinds[0], bouncesBefore);
    EXPECT_GT(rally.kinds[1], 50);
    EXPECT_GT(rally.kinds[3], entersBefore);
}

// Objects are switched off and on in play (the serve demonstration's ball): a body taken
// out and put back must not rebuild what Bullet allocated for it, and must still find the
// trigger it sits in each time it comes back.
TEST(PhysicsWorldSteadyState, SwitchingABodyOffAndOnAllocatesNothing)
{
    installBulletAllocationCounter();
    PhysicsWorld world;
    Rally rally(world);
    const BodyId shown = addBall(world, {3, 0.5f, 0});
    world.setUseGravity(shown, false);
    int enters = 0;
    const auto cycle = [&](int i) {
        world.setEnabled(shown, i % 10 < 5);
        rally.step(i);
        for (const ContactEvent& e : world.events())
            enters += e.kind == ContactKind::TriggerEnter && (e.a == shown || e.b == shown);
    };
    for (int i = 0; i < 20; ++i)
        cycle(i);
    const int entersBefore = enters;

    const std::size_t news = allocationCount();
    const std::size_t bullets = bulletAllocationCount();
    for (int i = 20; i < 220; ++i)
        cycle(i);
    EXPECT_EQ(allocationCount() - news, 0u);
    EXPECT_EQ(bulletAllocationCount() - bullets, 0u);
    EXPECT_EQ(enters - entersBefore, 20);  // once each time it came back
}

std::uint64_t mix(std::uint64_t hash, std::uint32_t value)
{
    return (hash ^ value) * 0x100000001b3ull;  // FNV-1a, one word at a time
}

std::uint64_t mix(std::uint64_t hash, glm::vec3 v)
{
    for (int i = 0; i < 3; ++i)
        hash = mix(hash, std::bit_cast<std::uint32_t>(v[i]));
    return hash;
}

std::uint64_t runAndHash()
{
    PhysicsWorld world;
    Rally rally(world);
    const BodyId second = addBall(world, {-1, 2, 1}, material(0.6f));
    world.setVelocity(second, {-2, 1, -0.5f});
    world.setAngularVelocity(second, {3, 0, 1});
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 300; ++i) {
        rally.step(i);
        for (BodyId id : {rally.ball, second}) {
            hash = mix(hash, world.position(id));
            hash = mix(hash, world.velocity(id));
            hash = mix(hash, world.angularVelocity(id));
            const glm::quat q = world.rotation(id);
            hash = mix(hash, glm::vec3(q.x, q.y, q.z));
        }
        for (const ContactEvent& e : world.events()) {
            hash = mix(hash, static_cast<std::uint32_t>(e.kind));
            hash = mix(hash, e.a.index);
            hash = mix(hash, e.b.index);
            hash = mix(hash, e.point);
            hash = mix(hash, e.normal);
        }
    }
    EXPECT_GT(rally.kinds[0], 2);  // something happened worth hashing
    return hash;
}

TEST(PhysicsWorldSteadyState, TheSameCallsGiveBitIdenticalResults)
{
    const std::uint64_t first = runAndHash();
    // Another world alive meanwhile moves every allocation of the second run elsewhere.
    auto other = std::make_unique<PhysicsWorld>(glm::vec3(0, -1, 0));
    for (int i = 0; i < 20; ++i)
        addBall(*other, {float(i), 1, 0});
    other->step();
    EXPECT_EQ(runAndHash(), first);
}

} // namespace
