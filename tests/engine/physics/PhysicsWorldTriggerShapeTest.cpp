// Trigger overlap is decided from the exact shapes: a ball entering and leaving a turned
// box trigger through each face, an edge and a corner, and boxes against turned box
// triggers, with the enter and exit on the very step the shapes start and stop touching.

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "tests/engine/physics/support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <ostream>

namespace {

using namespace engine;
using namespace engine_test;

// A body moved by setPose along `direction` (world space) towards `touchPoint`, one small
// step per physics step: it starts 10.5 steps short of touching, goes 10 steps deeper than
// touching, and comes back the same way. So it must enter on step 11 and leave on step 32.
struct Pass {
    glm::vec3 touchPoint;  // where the mover's pose is when the shapes just touch
    glm::vec3 direction;   // unit, the way in
};

constexpr float kStride = 0.001f;  // a quarter of what the rounding of an edge moves the touch
constexpr int kIn = 21;

glm::vec3 passPose(const Pass& pass, int step)
{
    const int depth = step < kIn ? step : 2 * kIn - step;  // 0 .. 21 .. 0
    return pass.touchPoint + pass.direction * ((static_cast<float>(depth) - 10.5f) * kStride);
}

// Steps the pass and returns the steps of the enters and exits between mover and zone.
std::vector<int> stepsOfTriggerEvents(PhysicsWorld& world, BodyId mover, BodyId zone, const Pass& pass,
                                      glm::quat moverRotation)
{
    std::vector<int> steps;
    for (int i = 0; i <= 2 * kIn; ++i) {
        world.setPose(mover, passPose(pass, i), moverRotation);
        world.step();
        for (const ContactEvent& e : world.events()) {
            EXPECT_TRUE(e.kind == ContactKind::TriggerEnter || e.kind == ContactKind::TriggerExit);
            EXPECT_TRUE((e.a == mover && e.b == zone) || (e.a == zone && e.b == mover));
            steps.push_back(e.kind == ContactKind::TriggerEnter ? i : -i);
        }
    }
    return steps;
}

const std::vector<int> kEnterThenExit{11, -32};

// The zone: a box 1.2 x 0.8 x 0.6, turned about a slanted axis, away from the origin.
const glm::vec3 kZoneCentre{1.0f, 2.0f, -0.5f};
const glm::vec3 kZoneHalf{0.6f, 0.4f, 0.3f};
const glm::quat kZoneTurn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3)));

glm::vec3 zonePoint(glm::vec3 local) { return kZoneCentre + kZoneTurn * local; }
glm::vec3 zoneDirection(glm::vec3 local) { return kZoneTurn * glm::normalize(local); }

struct BallCase {
    const char* name;
    glm::vec3 surfacePoint;  // zone's frame: where the ball meets the box
    glm::vec3 outwards;      // zone's frame: the way the ball comes from
    float reach;             // from the surface point to the ball's centre on touching
};

// A box's edges and corners are rounded against a sphere by its collision margin, as they
// are for a solid box: the ball has to come that much closer before it touches.
const float kMargin = detail::ShapeFactory::kMaxBoxMargin;
const BallCase kBallCases[] = {
    {"PlusX", {0.6f, 0, 0}, {1, 0, 0}, kBallRadius},
    {"MinusX", {-0.6f, 0.1f, 0}, {-1, 0, 0}, kBallRadius},
    {"PlusY", {0, 0.4f, 0.2f}, {0, 1, 0}, kBallRadius},
    {"MinusY", {-0.3f, -0.4f, 0}, {0, -1, 0}, kBallRadius},
    {"PlusZ", {0, 0, 0.3f}, {0, 0, 1}, kBallRadius},
    {"MinusZ", {0.2f, -0.1f, -0.3f}, {0, 0, -1}, kBallRadius},
    {"Edge", {0.6f, -0.4f, 0.1f}, {1, -1, 0}, kBallRadius - kMargin * (std::sqrt(2.0f) - 1.0f)},
    {"Corner", {-0.6f, 0.4f, 0.3f}, {-1, 1, 1}, kBallRadius - kMargin * (std::sqrt(3.0f) - 1.0f)},
};

void PrintTo(const BallCase& c, std::ostream* out) { *out << c.name; }

class BallThroughTurnedTrigger : public ::testing::TestWithParam<BallCase> {};

TEST_P(BallThroughTurnedTrigger, EntersAndLeavesOnTheStepItStartsAndStopsTouching)
{
    const BallCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc zoneDesc;
    zoneDesc.halfExtents = kZoneHalf;
    zoneDesc.position = kZoneCentre;
    zoneDesc.rotation = kZoneTurn;
    zoneDesc.isTrigger = true;
    const BodyId zone = world.create(zoneDesc);
    const BodyId ball = addBall(world, {10, 10, 10});
    world.setKinematic(ball, true);  // hovering, as before a serve

    const glm::vec3 out = zoneDirection(c.outwards);
    const Pass pass{zonePoint(c.surfacePoint) + out * c.reach, -out};
    EXPECT_EQ(stepsOfTriggerEvents(world, ball, zone, pass, glm::quat(1, 0, 0, 0)), kEnterThenExit);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, BallThroughTurnedTrigger, ::testing::ValuesIn(kBallCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoxCase {
    const char* name;
    glm::quat zoneTurn;
    glm::vec3 moverHalf;
    glm::quat moverTurn;
    Pass pass;  // of the mover, with the zone at the origin
};

// A kinematic box whose edge runs along (0, 1, -1) comes at the zone's edge along x from
// the diagonal (0, 1, 1): every face axis of either box still shows overlap when they are
// already apart, only the cross product of the two edges tells.
glm::quat crossingEdgeTurn()
{
    const float s = std::sqrt(0.5f);
    const glm::mat3 axes(glm::vec3(0, s, -s), glm::vec3(s, 0.5f, 0.5f), glm::vec3(s, -0.5f, -0.5f));
    return glm::quat_cast(axes);
}

std::vector<BoxCase> boxCases()
{
    const float s = std::sqrt(0.5f);
    const glm::quat none(1, 0, 0, 0);
    const glm::quat diamond = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const glm::vec3 diagonal = glm::normalize(glm::vec3(0, 1, 1));
    return {
        // The zone turned into a diamond: the box's face meets the zone's vertical edge.
        {"FaceOntoTurnedEdge", diamond, {0.2f, 0.2f, 0.2f}, none, {{-1.0f * std::sqrt(2.0f) - 0.2f, 0, 0}, {1, 0, 0}}},
        // A turned box's edge onto the zone's top face.
        {"TurnedEdgeOntoFace", none, {0.2f, 0.2f, 0.2f}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)),
         {{0.3f, 1.0f + 0.2f * std::sqrt(2.0f), 0.1f}, {0, -1, 0}}},
        {"CrossingEdges", none, {0.2f, 0.2f, 0.2f}, crossingEdgeTurn(),
         {glm::vec3(0, 1, 1) + diagonal * (0.2f * 2.0f * s), -diagonal}},
    };
}

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class BoxThroughTurnedTrigger : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxThroughTurnedTrigger, EntersAndLeavesOnTheStepItStartsAndStopsTouching)
{
    const BoxCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc zoneDesc;
    zoneDesc.halfExtents = glm::vec3(1.0f);
    zoneDesc.rotation = c.zoneTurn;
    zoneDesc.isTrigger = true;
    const BodyId zone = world.create(zoneDesc);
    BodyDesc moverDesc;
    moverDesc.halfExtents = c.moverHalf;
    moverDesc.position = {10, 10, 10};
    moverDesc.dynamic = true;
    moverDesc.kinematic = true;
    const BodyId mover = world.create(moverDesc);
    EXPECT_EQ(stepsOfTriggerEvents(world, mover, zone, c.pass, c.moverTurn), kEnterThenExit);
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, BoxThroughTurnedTrigger, ::testing::ValuesIn(boxCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldTriggerShapes, AFallingTurnedBoxEntersATiltedZoneWhenItsLowestCornerReachesIt)
{
    // The zone's bounds reach far above its tilted top face, so a test of bounds would
    // report the enter long before the box's corner gets there.
    PhysicsWorld world;
    BodyDesc zoneDesc;
    zoneDesc.halfExtents = {3, 0.01f, 3};
    zoneDesc.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
    zoneDesc.isTrigger = true;
    const BodyId zone = world.create(zoneDesc);
    BodyDesc d;
    d.halfExtents = {0.3f, 0.2f, 0.1f};
    d.rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
    d.position = {0.5f, 1.5f, 0.2f};
    d.dynamic = true;
    const BodyId box = world.create(d);

    // Height of the box's lowest point above the zone's top face, along the face's normal.
    const glm::vec3 up = zoneDesc.rotation * glm::vec3(0, 1, 0);
    float reach = 0;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 local(0.0f);
        local[axis] = 1;
        reach += d.halfExtents[axis] * std::abs(glm::dot(up, d.rotation * local));
    }
    const float clearance = glm::dot(up, d.position) - zoneDesc.halfExtents.y - reach;
    int expected = 0;
    while (clearance - up.y * 0.5f * (expected * expected + expected) * 9.81f * kDt * kDt > 0.0f)
        ++expected;
    ASSERT_GT(expected, 10);

    for (int i = 0; i < 80; ++i) {
        world.step();
        if (count(world.events(), ContactKind::TriggerEnter) == 1) {
            EXPECT_EQ(i, expected);
            EXPECT_EQ(world.events()[0].a, zone);
            EXPECT_EQ(world.events()[0].b, box);
            return;
        }
    }
    FAIL() << "the box never entered the zone";
}

} // namespace
