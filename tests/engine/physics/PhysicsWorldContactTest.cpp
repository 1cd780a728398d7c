// Contact events: begin / stay / end for solid pairs, enter / exit for triggers, derived
// by comparing touching pairs step by step.

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/support/PhysicsScene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace engine_test;

// Steps a world and reads its event list after each step, checking which kinds appear, in what
// number and between which bodies. The first two tests follow a solid contact from landing to
// leaving, and at rest. The trigger table builds one scene per row through a function pointer, and
// a shared test moves or drops the body and totals the events. The Forgetting cases disable or
// destroy one of a touching pair and check that it goes without an end event. The last tests cover
// a disabled body's frozen state and the order of pairs.
TEST(PhysicsWorldContacts, ABallLandingRunningAlongAndLeavingABoxGivesExactCounts)
{
    // Frictionless and without bounce, so the ball keeps vx and its steps can be counted:
    // it touches on the first step that starts with it at or below resting height, and
    // stops touching on the first step that starts with its centre beyond the edge x = 1.
    const float y0 = kBallRadius + 0.1f;
    const float x0 = -0.51f;
    const float vx = 2.0f;
    int landing = 0;
    // Speed is updated before position, so n steps fall 9.81 * 0.0004 * n * (n + 1) / 2: 0.082
    // after 6 and 0.110 after 7, the first to pass the 0.1 gap. That makes landing 7, counted from
    // 0 as the loop below counts its steps.
    while (y0 - 0.5f * (landing * landing + landing) * 9.81f * kDt * kDt > kBallRadius)
        ++landing;
    int leaving = 0;
    // A step moves the ball 0.04: -0.51 + 37 * 0.04 = 0.97 is still on the box, and 38 steps reach
    // 1.01.
    while (x0 + leaving * vx * kDt <= 1.0f)
        ++leaving;
    // Pins the two counts, so that a changed step length shows here rather than as a puzzling list
    // of events.
    ASSERT_EQ(landing, 7);
    ASSERT_EQ(leaving, 38);

    PhysicsWorld world;
    const BodyId box = addGround(world, 0.0f, {1, 0.5f, 1}, material(0.0f, 0.0f));
    const BodyId ball = addBall(world, {x0, y0, 0}, material(0.0f, 0.0f));
    world.setVelocity(ball, {vx, 0, 0});

    std::vector<int> begins, stays, ends;
    for (int i = 0; i < 60; ++i) {
        world.step();
        for (const ContactEvent& e : world.events()) {
            ASSERT_EQ(e.a, box);
            ASSERT_EQ(e.b, ball);
            if (e.kind == ContactKind::CollisionBegin) {
                begins.push_back(i);
                // Normal from b (ball) towards a (box); relative velocity a - b on arrival.
                EXPECT_NEAR(e.normal.y, -1.0f, 1e-3f);
                EXPECT_NEAR(e.relativeVelocity.x, -vx, 1e-4f);
                // Box minus ball: the ball falls at 7 * 0.02 * 9.81 = 1.37 after seven steps of
                // gravity, and the subtraction turns that upwards.
                EXPECT_NEAR(e.relativeVelocity.y, 9.81f * kDt * landing, 1e-3f);
                EXPECT_NEAR(e.point.y, 0.0f, 0.02f);
            }
            if (e.kind == ContactKind::CollisionStay)
                stays.push_back(i);
            if (e.kind == ContactKind::CollisionEnd)
                ends.push_back(i);
        }
    }
    EXPECT_EQ(begins, std::vector<int>{landing});
    EXPECT_EQ(ends, std::vector<int>{leaving});
    // Begin and end take steps 7 and 38 for themselves, which leaves 38 - 7 - 1 = 30 stays, from 8
    // to 37.
    ASSERT_EQ(stays.size(), static_cast<std::size_t>(leaving - landing - 1));
    EXPECT_EQ(stays.front(), landing + 1);
    EXPECT_EQ(stays.back(), leaving - 1);
}

TEST(PhysicsWorldContacts, ARestingBallStaysTouchingEveryStep)
{
    PhysicsWorld world;
    addGround(world, 0.0f, {2, 0.5f, 2}, material(0.0f));
    addBall(world, {0, kBallRadius, 0});
    world.step();
    ASSERT_EQ(count(world.events(), ContactKind::CollisionBegin), 1);
    for (int i = 0; i < 300; ++i) {
        world.step();
        // Exactly one event, so a begin or end beside the stay would fail too.
        ASSERT_EQ(world.events().size(), 1u) << "step " << i;
        ASSERT_EQ(world.events()[0].kind, ContactKind::CollisionStay) << "step " << i;
    }
}

// --- Triggers -------------------------------------------------------------------------

struct TriggerScene {
    BodyId mover;          // the body that goes through (or is gone through)
    glm::vec3 from, to;    // its path when moved by setPose; equal: left to the simulation
};

struct TriggerCase {
    const char* name;
    TriggerScene (*build)(PhysicsWorld&);
    int enters;
    int exits;
};

// The four flags go by position: dynamic, kinematic, trigger, gravity. Callers must keep that
// order, as the compiler can't tell one bool from another.
BodyId addSphere(PhysicsWorld& world, glm::vec3 at, bool dynamic, bool kinematic, bool trigger, bool gravity)
{
    BodyDesc d;
    d.shape = ShapeKind::Sphere;
    d.radius = kBallRadius;
    d.position = at;
    d.dynamic = dynamic;
    d.kinematic = kinematic;
    d.isTrigger = trigger;
    d.useGravity = gravity;
    return world.create(d);
}

const TriggerCase kTriggerCases[] = {
    {"DynamicBallFallsThroughStaticTrigger",
     [](PhysicsWorld& w) {
         addBox(w, {0, 0, 0}, glm::vec3(0.5f), material(0), true);
         // Starts 1 above the top of the zone and falls about 12.7 in the 80 steps, so it has time
         // to enter and to leave.
         const BodyId ball = addSphere(w, {0, 1.5f, 0}, true, false, false, true);
         return TriggerScene{ball, {}, {}};
     },
     1, 1},
    {"TriggerMovedAcrossAFloatingBall",
     [](PhysicsWorld& w) {
         const BodyId zone = addBox(w, {-2, 0, 0}, glm::vec3(0.3f), material(0), true);
         // Without gravity this ball stays at the origin, where the zone passes over it.
         addSphere(w, {0, 0, 0}, true, false, false, false);
         return TriggerScene{zone, {-2, 0, 0}, {2, 0, 0}};
     },
     1, 1},
    {"KinematicBallMovedThroughStaticTrigger",
     [](PhysicsWorld& w) {
         addBox(w, {0, 0, 0}, glm::vec3(0.5f), material(0), true);
         const BodyId ball = addSphere(w, {-2, 0, 0}, true, true, false, true);
         return TriggerScene{ball, {-2, 0, 0}, {2, 0, 0}};
     },
     1, 1},
    {"BallsOwnTriggerFallsThroughTheCourt",
     [](PhysicsWorld& w) {
         addGround(w, 0.0f, {2, 0.2f, 2});
         const BodyId ball = addSphere(w, {0, 1, 0}, true, false, true, true);
         // A path with equal ends leaves the body to the simulation; it is a trigger, so the solid
         // ground lets it through.
         return TriggerScene{ball, {}, {}};
     },
     1, 1},
    {"StaticTriggerMovedThroughStaticBox",
     [](PhysicsWorld& w) {
         addBox(w, {0, 0, 0}, glm::vec3(0.5f));
         // Two bodies that are both static give no trigger events, even when one is moved over the
         // other by setPose.
         const BodyId zone = addBox(w, {-2, 0, 0}, glm::vec3(0.3f), material(0), true);
         return TriggerScene{zone, {-2, 0, 0}, {2, 0, 0}};
     },
     0, 0},
    {"KinematicBallMovedThroughStaticSolid",
     [](PhysicsWorld& w) {
         addBox(w, {0, 0, 0}, glm::vec3(0.5f));
         const BodyId ball = addSphere(w, {-2, 0, 0}, true, true, false, true);
         return TriggerScene{ball, {-2, 0, 0}, {2, 0, 0}};
     },
     0, 0},
};

class Triggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(Triggers, ReportEnterAndExitOnlyAndPushNothing)
{
    const TriggerCase& c = GetParam();
    PhysicsWorld world;
    const TriggerScene scene = c.build(world);
    const bool moved = scene.from != scene.to;
    const glm::vec3 startVelocity = world.velocity(scene.mover);
    const int steps = 80;
    int enters = 0, exits = 0, collisions = 0;
    for (int i = 0; i < steps; ++i) {
        // The pose is set before the step, so that the step sees it. The path of 4 takes 79 moves
        // of about 0.05, small beside the zones, so none is jumped over.
        if (moved)
            world.setPose(scene.mover, glm::mix(scene.from, scene.to, i / float(steps - 1)), glm::quat(1, 0, 0, 0));
        world.step();
        enters += count(world.events(), ContactKind::TriggerEnter);
        exits += count(world.events(), ContactKind::TriggerExit);
        // What is left after the two trigger kinds are taken out is a collision event, and there
        // must be none.
        collisions += static_cast<int>(world.events().size()) - count(world.events(), ContactKind::TriggerEnter) -
                      count(world.events(), ContactKind::TriggerExit);
    }
    EXPECT_EQ(enters, c.enters);
    EXPECT_EQ(exits, c.exits);
    EXPECT_EQ(collisions, 0);
    if (!moved && world.useGravity(scene.mover)) {
        // Fell freely all the way: nothing pushed it.
        EXPECT_NEAR(world.velocity(scene.mover).y, startVelocity.y - 9.81f * kDt * steps, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, Triggers, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Disabling and destroying -----------------------------------------------------------

enum class Removal { Disable, Destroy };

struct ForgetCase {
    const char* name;
    bool trigger;       // the ball rests in a trigger volume instead of on a box
    Removal removal;
    bool removeTheBall; // otherwise the box goes
};

class Forgetting : public ::testing::TestWithParam<ForgetCase> {};

TEST_P(Forgetting, ReportsNoEndAndBeginsAgainOnReturn)
{
    const ForgetCase& c = GetParam();
    PhysicsWorld world;
    const BodyId box = c.trigger ? addBox(world, {0, 0, 0}, glm::vec3(1.0f), material(0), true)
                                 : addGround(world, 0.0f, {2, 0.5f, 2});
    const BodyId ball = addBall(world, {0, c.trigger ? 0.0f : kBallRadius, 0});
    if (c.trigger)
        world.setUseGravity(ball, false);
    world.step();
    world.step();
    // A trigger has no event for staying inside, so after the enter of the first step the second
    // is empty; a solid pair reports its stay.
    ASSERT_EQ(world.events().size(), c.trigger ? 0u : 1u);  // stays, or quietly inside

    const BodyId gone = c.removeTheBall ? ball : box;
    const BodyId kept = c.removeTheBall ? box : ball;
    if (c.removal == Removal::Disable)
        world.setEnabled(gone, false);
    else
        world.destroy(gone);
    for (int i = 0; i < 3; ++i) {
        world.step();
        // The pair is dropped without an end or exit event, whichever body went.
        EXPECT_TRUE(world.events().empty()) << "step " << i;
    }
    EXPECT_TRUE(world.alive(kept));
    EXPECT_EQ(world.alive(gone), c.removal == Removal::Disable);

    if (c.removal == Removal::Disable) {
        const glm::vec3 frozen = world.position(gone);
        // With the box gone, a ball under gravity has been falling for three steps, so it is put
        // back in its place and stopped before the pair can touch again.
        world.setPose(ball, {0, c.trigger ? 0.0f : kBallRadius, 0}, glm::quat(1, 0, 0, 0));
        world.setVelocity(ball, glm::vec3(0.0f));
        world.setEnabled(gone, true);
        world.step();
        ASSERT_EQ(world.events().size(), 1u);
        // The pair counts as new, so it starts with an enter or begin, not a stay.
        EXPECT_EQ(world.events()[0].kind, c.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionBegin);
        if (!c.removeTheBall) {
            // The box was not posed again, so it must come back exactly where it was.
            EXPECT_EQ(world.position(box), frozen);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsWorld, Forgetting,
    ::testing::Values(ForgetCase{"DisabledBallOnBox", false, Removal::Disable, true},
                      ForgetCase{"DisabledBoxUnderBall", false, Removal::Disable, false},
                      ForgetCase{"DisabledBallInTrigger", true, Removal::Disable, true},
                      ForgetCase{"DisabledTriggerAroundBall", true, Removal::Disable, false},
                      ForgetCase{"DestroyedBallOnBox", false, Removal::Destroy, true},
                      ForgetCase{"DestroyedBoxUnderBall", false, Removal::Destroy, false},
                      ForgetCase{"DestroyedBallInTrigger", true, Removal::Destroy, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorldContacts, ADisabledBodyIsNotSteppedAndKeepsItsVelocity)
{
    PhysicsWorld world;
    const BodyId ball = addBall(world, {0, 5, 0});
    world.setVelocity(ball, {1, 2, 3});
    world.setEnabled(ball, false);
    EXPECT_FALSE(world.enabled(ball));
    for (int i = 0; i < 10; ++i)
        world.step();
    EXPECT_EQ(world.position(ball), glm::vec3(0, 5, 0));
    // Ten steps of gravity would have taken about 1.96 from the vertical speed.
    EXPECT_EQ(world.velocity(ball), glm::vec3(1, 2, 3));
}

// --- Order and identity -------------------------------------------------------------------

TEST(PhysicsWorldContacts, EventsAreSortedByPairWithTheLowerIndexFirst)
{
    PhysicsWorld world;
    // Balls created before and after the court, so the court is `a` for some and `b` for others.
    const auto ball = [&](float x, std::uint64_t user) {
        BodyDesc d;
        d.shape = ShapeKind::Sphere;
        d.radius = kBallRadius;
        d.position = {x, kBallRadius, 0};
        d.dynamic = true;
        d.user = user;
        return world.create(d);
    };
    // Created before the court, so it has the lower index; the later two have higher ones.
    const BodyId early = ball(-1, 0x1111'0000'0000'0001ull);
    const BodyId court = addGround(world, 0.0f, {3, 0.5f, 3});
    const BodyId late1 = ball(0, 0x2222'0000'0000'0002ull);
    const BodyId late2 = ball(1, 0x3333'0000'0000'0003ull);
    world.step();
    const auto& events = world.events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].a, early);
    EXPECT_EQ(events[0].b, court);
    EXPECT_NEAR(events[0].normal.y, 1.0f, 1e-3f);  // from the court (b) towards the ball (a)
    EXPECT_EQ(events[1].a, court);
    EXPECT_EQ(events[1].b, late1);
    EXPECT_NEAR(events[1].normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(events[2].b, late2);
    // The user values have bits in both 32-bit halves, so a cut to 32 bits would show.
    EXPECT_EQ(events[0].userA, 0x1111'0000'0000'0001ull);
    // The court was made without a user value, which reads as 0.
    EXPECT_EQ(events[0].userB, 0u);
    EXPECT_EQ(events[2].userB, 0x3333'0000'0000'0003ull);
}

} // namespace
