// The Bullet allocation counter must really see Bullet's allocations (or the zero-
// allocation tests would pass for nothing), and installing it late must be harmless.

#include "engine/physics/BulletAllocation.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace engine;
using namespace engine_test;

TEST(BulletAllocation, CountsEveryBodyCreatedAndFreesBlocksFromBeforeItWasInstalled)
{
    // Built before the counter is installed (when this test runs first in the process):
    // its blocks are freed through the counter's hooks below.
    auto world = std::make_unique<PhysicsWorld>();
    addGround(*world, 0.0f, {2, 0.5f, 2});
    installBulletAllocationCounter();
    installBulletAllocationCounter();  // again: no effect beyond the first

    const std::size_t before = bulletAllocationCount();
    const BodyId ball = addBall(*world, {0, 1, 0});
    EXPECT_GE(bulletAllocationCount() - before, 2u);  // at least the body and its shape
    world->destroy(ball);
    world->step();
    world.reset();
}

} // namespace
