// The exact overlap tests that decide trigger pairs: boxes against Bullet's own box-box
// detector over many random poses, the rounded box a sphere meets, and the normal and
// depth that come with an overlap.

#include "engine/physics/detail/OverlapTest.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>

namespace {

using engine::detail::OverlapTest;

// Whether Bullet's box-box detector (what solid boxes use) finds any contact.
bool bulletBoxesTouch(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB)
{
    struct Counter : btDiscreteCollisionDetectorInterface::Result {
        int points = 0;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++points; }
    } counter;
    btBoxBoxDetector detector(&a, &b);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = poseA;
    input.m_transformB = poseB;
    detector.getClosestPoints(input, counter, nullptr);
    return counter.points > 0;
}

class RandomPoses {
public:
    btTransform pose(float spread)
    {
        btQuaternion q(_normal(_rng), _normal(_rng), _normal(_rng), _normal(_rng));
        q.normalize();
        return btTransform(q, btVector3(uniform(-spread, spread), uniform(-spread, spread), uniform(-spread, spread)));
    }
    btVector3 half() { return btVector3(uniform(0.05f, 1.5f), uniform(0.05f, 1.5f), uniform(0.05f, 1.5f)); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }

private:
    std::mt19937 _rng{12345};
    std::normal_distribution<float> _normal{0.0f, 1.0f};
};

bool overlaps(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b, const btTransform& poseB)
{
    OverlapTest::Result unused;
    return OverlapTest::overlap(a, poseA, b, poseB, unused);
}

TEST(OverlapTest, BoxesAgreeWithBulletsBoxBoxDetectorAtRandomPoses)
{
    RandomPoses random;
    int overlapping = 0, apart = 0, apartOnlyByAnEdgePair = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 halfA = random.half(), halfB = random.half();
        const btTransform poseA = random.pose(0.2f), poseB = random.pose(2.5f);
        const btBoxShape a(halfA), b(halfB);
        // Judged a hair smaller and a hair larger, so that float noise at the touching
        // point cannot decide the comparison.
        const btVector3 hair(1e-3f, 1e-3f, 1e-3f);
        const btBoxShape smaller(halfB - hair), larger(halfB + hair);
        const bool bullet = bulletBoxesTouch(a, poseA, b, poseB);
        if (overlaps(a, poseA, smaller, poseB)) {
            EXPECT_TRUE(bullet) << "case " << i;
            ++overlapping;
        } else if (!overlaps(a, poseA, larger, poseB)) {
            EXPECT_FALSE(bullet) << "case " << i;
            ++apart;
            // Apart although every face axis shows overlap: only an edge-by-edge axis
            // separates these, the case a face-only test would get wrong.
            const btMatrix3x3 r = poseA.getBasis().transposeTimes(poseB.getBasis());
            const btVector3 t = poseA.getBasis().transpose() * (poseB.getOrigin() - poseA.getOrigin());
            bool facesOverlap = true;
            for (int k = 0; k < 3; ++k) {
                float reachA = 0, reachB = 0, alongB = 0;
                for (int m = 0; m < 3; ++m) {
                    reachB += halfB[m] * std::abs(r[k][m]);
                    reachA += halfA[m] * std::abs(r[m][k]);
                    alongB += t[m] * r[m][k];
                }
                facesOverlap = facesOverlap && std::abs(t[k]) <= halfA[k] + reachB && std::abs(alongB) <= reachA + halfB[k];
            }
            apartOnlyByAnEdgePair += facesOverlap;
        }
    }
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 500);
    EXPECT_GT(apartOnlyByAnEdgePair, 20);
}

TEST(OverlapTest, MovingAlongTheNormalByTheDepthSeparatesThePair)
{
    RandomPoses random;
    const btSphereShape sphere(0.3f);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const btBoxShape box(random.half());
        const btBoxShape other(random.half());
        const btTransform poseA = random.pose(1.5f), poseB = random.pose(0.5f);
        const btCollisionShape* shapesA[] = {&box, &sphere, &sphere};
        const btCollisionShape* shapesB[] = {&other, &other, &sphere};
        for (int k = 0; k < 3; ++k) {
            OverlapTest::Result r;
            if (!OverlapTest::overlap(*shapesA[k], poseA, *shapesB[k], poseB, r))
                continue;
            ++checked;
            ASSERT_LE(r.distance, 0.0f);
            ASSERT_NEAR(r.normal.length(), 1.0f, 1e-4f);
            btTransform moved = poseA;
            moved.setOrigin(poseA.getOrigin() + r.normal * (-r.distance + 1e-3f));
            EXPECT_FALSE(overlaps(*shapesA[k], moved, *shapesB[k], poseB)) << "case " << i << " kind " << k;
        }
    }
    EXPECT_GT(checked, 1000);
}

// A sphere against a turned box, at offsets from the box's centre given in the box's
// frame: faces are exact, edges and corners are rounded by the box's margin.
struct SphereCase {
    const char* name;
    btVector3 direction;  // in the box's frame, from the point below outwards
    btVector3 from;       // in the box's frame: the point of the box the sphere approaches
    float touchAt;        // distance from `from` at which the sphere just touches
};

constexpr float kRadius = 0.2f;
constexpr float kMargin = 0.01f;
const btVector3 kHalf(0.6f, 0.4f, 0.3f);
const float kEdge = kRadius - kMargin * (std::sqrt(2.0f) - 1.0f);
const float kCorner = kRadius - kMargin * (std::sqrt(3.0f) - 1.0f);

const SphereCase kSphereCases[] = {
    {"PlusX", {1, 0, 0}, {0, 0, 0}, 0.6f + kRadius},
    {"MinusX", {-1, 0, 0}, {0, 0, 0}, 0.6f + kRadius},
    {"PlusY", {0, 1, 0}, {0, 0, 0}, 0.4f + kRadius},
    {"MinusY", {0, -1, 0}, {0, 0, 0}, 0.4f + kRadius},
    {"PlusZ", {0, 0, 1}, {0, 0, 0}, 0.3f + kRadius},
    {"MinusZ", {0, 0, -1}, {0, 0, 0}, 0.3f + kRadius},
    {"FaceOffCentre", {0, 1, 0}, {0.5f, 0, -0.2f}, 0.4f + kRadius},
    {"Edge", btVector3(1, 1, 0).normalized(), {0.6f, 0.4f, 0.1f}, kEdge},
    {"Corner", btVector3(-1, 1, -1).normalized(), {-0.6f, 0.4f, -0.3f}, kCorner},
};

void PrintTo(const SphereCase& c, std::ostream* out) { *out << c.name; }

class SphereAgainstTurnedBox : public ::testing::TestWithParam<SphereCase> {};

TEST_P(SphereAgainstTurnedBox, TouchesExactlyWhereTheRoundedBoxEnds)
{
    const SphereCase& c = GetParam();
    btBoxShape box(kHalf);
    box.setMargin(kMargin);
    const btSphereShape sphere(kRadius);
    const btTransform boxPose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.7f), btVector3(1, -2, 0.5f));
    const auto sphereAt = [&](float distance) {
        return btTransform(btQuaternion::getIdentity(), boxPose(c.from + c.direction * distance));
    };
    OverlapTest::Result r;
    ASSERT_TRUE(OverlapTest::overlap(sphere, sphereAt(c.touchAt - 1e-4f), box, boxPose, r));
    EXPECT_NEAR(r.distance, -1e-4f, 2e-5f);
    const btVector3 outwards = boxPose.getBasis() * c.direction;
    EXPECT_NEAR(r.normal.dot(outwards), 1.0f, 1e-4f);  // from the box (b) towards the sphere (a)
    EXPECT_FALSE(overlaps(sphere, sphereAt(c.touchAt + 1e-4f), box, boxPose));
    // The other way round the normal turns too.
    ASSERT_TRUE(OverlapTest::overlap(box, boxPose, sphere, sphereAt(c.touchAt - 1e-4f), r));
    EXPECT_NEAR(r.normal.dot(outwards), -1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(OverlapTest, SphereAgainstTurnedBox, ::testing::ValuesIn(kSphereCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OverlapTest, ASphereDeepInsideABoxLeavesThroughTheNearestFace)
{
    btBoxShape box(btVector3(2, 1, 3));
    box.setMargin(kMargin);
    const btSphereShape sphere(0.5f);
    const btTransform boxPose = btTransform::getIdentity();
    OverlapTest::Result r;
    ASSERT_TRUE(OverlapTest::overlap(sphere, btTransform(btQuaternion::getIdentity(), btVector3(0.5f, -0.8f, 1)), box,
                                     boxPose, r));
    EXPECT_NEAR(r.normal.y(), -1.0f, 1e-6f);
    EXPECT_NEAR(r.distance, -(0.2f + 0.5f), 1e-5f);
    EXPECT_NEAR(r.point.y(), -1.0f + 0.35f, 1e-5f);  // halfway between the face and the sphere's far side
}

TEST(OverlapTest, SpheresTouchAtTheSumOfTheirRadii)
{
    const btSphereShape a(0.3f), b(0.5f);
    const btTransform at = btTransform::getIdentity();
    const auto placed = [](float x) { return btTransform(btQuaternion::getIdentity(), btVector3(x, 0, 0)); };
    OverlapTest::Result r;
    ASSERT_TRUE(OverlapTest::overlap(a, placed(0.7999f), b, at, r));
    EXPECT_NEAR(r.normal.x(), 1.0f, 1e-6f);
    EXPECT_NEAR(r.point.x(), 0.5f, 1e-4f);
    EXPECT_FALSE(overlaps(a, placed(0.8001f), b, at));
    ASSERT_TRUE(OverlapTest::overlap(a, at, b, at, r));  // concentric: still a unit normal
    EXPECT_NEAR(r.normal.length(), 1.0f, 1e-6f);
}

} // namespace
