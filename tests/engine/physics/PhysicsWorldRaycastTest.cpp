// raycastAll: every collider along the ray, triggers included, nearest first.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/BulletAllocation.h"
#include "tests/engine/physics/support/PhysicsScene.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;
using namespace engine_test;

// The area lookup's shape: a court slab, a thin zone box lying on it, a trigger volume
// above them and a ball in the air, all under x = z = 0; plus a box off to the side.
class Raycast : public ::testing::Test {
protected:
    // Top surfaces met by a ray down the y axis: the ball at 4 + kBallRadius, the volume at 2.5,
    // the zone at 0.01 and the court at 0. GoogleTest builds a new fixture for each test, so
    // bodies moved or destroyed in one test don't affect the next.
    void SetUp() override
    {
        court = addBox(world, {0, -0.5f, 0}, {10, 0.5f, 10});
        zone = addBox(world, {0, 0.005f, 0}, {2, 0.005f, 2});
        volume = addBox(world, {0, 2, 0}, {1, 0.5f, 1}, material(0), true);
        ball = addBall(world, {0, 4, 0});
        world.setKinematic(ball, true);
        aside = addBox(world, {5, 1, 5}, glm::vec3(0.5f));
        // Room for more than the five colliders, so the output vector has no need to grow; the
        // allocation test depends on this.
        hits.reserve(16);
    }

    // Keeps the order of the hits, so one comparison checks both which bodies were hit and their
    // sorting.
    std::vector<BodyId> bodies() const
    {
        std::vector<BodyId> ids;
        for (const RayHit& h : hits)
            ids.push_back(h.body);
        return ids;
    }

    PhysicsWorld world;
    BodyId court, zone, volume, ball, aside;
    std::vector<RayHit> hits;
};

TEST_F(Raycast, ReportsEveryColliderNearestFirstWithPointsAndNormals)
{
    world.raycastAll({0, 10, 0}, {0, -1, 0}, 100, hits);
    // ASSERT rather than EXPECT, because the loop below indexes tops by hit and needs exactly
    // these four.
    ASSERT_EQ(bodies(), (std::vector<BodyId>{ball, volume, zone, court}));
    const float tops[] = {4 + kBallRadius, 2.5f, 0.01f, 0.0f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // The ray starts at y = 10 and points straight down, so distance is 10 minus the height:
        // 7.5 for the volume, 9.99 for the zone.
        EXPECT_NEAR(hits[i].distance, 10 - tops[i], 1e-3f) << i;
        EXPECT_NEAR(hits[i].point.y, tops[i], 1e-3f) << i;
        EXPECT_NEAR(hits[i].normal.y, 1.0f, 1e-3f) << i;
        EXPECT_EQ(hits[i].user, world.user(hits[i].body));
    }
}

TEST_F(Raycast, StopsAtMaxDistanceAndReachesFarWithAnUnlimitedOne)
{
    // The limit is in world units: the volume at 7.5 is inside 7.6 and the zone at 9.99 is not. If
    // the length of 2 scaled the limit, the ray would reach 15.2 and report the zone and court
    // too.
    world.raycastAll({0, 10, 0}, {0, -2, 0}, 7.6f, hits);  // the direction need not be unit length
    EXPECT_EQ(bodies(), (std::vector<BodyId>{ball, volume}));
    // Infinity needs care in raycastAll: an end point computed as origin + direction * infinity
    // would be NaN in x and z, where the direction is 0.
    world.raycastAll({0, 1000, 0}, {0, -1, 0}, std::numeric_limits<float>::infinity(), hits);
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(Raycast, SkipsDisabledAndDestroyedBodies)
{
    world.setEnabled(volume, false);
    world.destroy(zone);
    world.raycastAll({0, 10, 0}, {0, -1, 0}, 100, hits);
    EXPECT_EQ(bodies(), (std::vector<BodyId>{ball, court}));
}

TEST_F(Raycast, SeesABodyMovedBySetPoseBeforeTheNextStep)
{
    // The box moves onto the ray with its top at 6.5, above the ball, so it must come first at
    // distance 3.5. No step follows, so a query against its old bounds near (5, 1, 5) would miss
    // it.
    world.setPose(aside, {0, 6, 0}, glm::quat(1, 0, 0, 0));
    world.raycastAll({0, 10, 0}, {0, -1, 0}, 100, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].body, aside);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-3f);
}

TEST_F(Raycast, GivesNormalsInWorldSpaceForRotatedBoxes)
{
    world.setPose(aside, {5, 1, 5}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    // Turned into a diamond: a ray 0.2 above its centre meets the upper-left face.
    world.raycastAll({0, 1.2f, 5}, {1, 0, 0}, 100, hits);
    ASSERT_EQ(hits.size(), 1u);
    // The face hit is the box's own +y face, so a normal left in the box's frame would read (0, 1,
    // 0).
    EXPECT_NEAR(hits[0].normal.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 0.7071f, 1e-3f);
    // The diamond's left corner is at x = 5 - 0.7071 = 4.2929; the face rises at 45 degrees, so
    // 0.2 higher it is met 0.2 further on, at 4.4929.
    EXPECT_NEAR(hits[0].distance, 5 - 0.5f * std::sqrt(2.0f) + 0.2f, 1e-3f);
}

TEST_F(Raycast, ClearsOutputForRaysThatCannotHit)
{
    // A stale entry, so that returning early without clearing the output would be noticed.
    hits.push_back(RayHit{});
    world.raycastAll({0, 10, 0}, {0, 0, 0}, 100, hits);
    EXPECT_TRUE(hits.empty());
    hits.push_back(RayHit{});
    world.raycastAll({0, 10, 0}, {0, -1, 0}, 0, hits);
    EXPECT_TRUE(hits.empty());
    world.raycastAll({0, 10, 0}, {0, 1, 0}, 100, hits);  // pointing away from everything
    EXPECT_TRUE(hits.empty());
}

TEST_F(Raycast, AllocatesNothingOnceTheOutputHasCapacity)
{
    installBulletAllocationCounter();
    // One query before the baselines are read, so that anything set up on first use isn't counted.
    world.raycastAll({0, 10, 0}, {0, -1, 0}, 100, hits);
    const std::size_t news = allocationCount();
    const std::size_t bullets = bulletAllocationCount();
    // The origin shifts slightly each time, up to x = 0.099, where the last ray must still meet
    // all four colliders.
    for (int i = 0; i < 100; ++i)
        world.raycastAll({0.001f * i, 10, 0}, {0, -1, 0}, 100, hits);
    EXPECT_EQ(allocationCount() - news, 0u);
    EXPECT_EQ(bulletAllocationCount() - bullets, 0u);
    EXPECT_EQ(hits.size(), 4u);
}

} // namespace
