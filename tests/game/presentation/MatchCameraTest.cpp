// The match camera after a point: the orbit around the opponent, by a fixed angle per frame,
// and the return to the playing position, sweeping in when the user serves next.
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "tests/game/players/support/MatchScene.h"

namespace game::testing {
namespace {

class MatchCameraTest : public MatchScene, public ::testing::WithParamInterface<bool> {
protected:
    void beforeLoad() override { DataStore::setFirstTime(false); }
    engine::Camera& lens() const { return *camera->gameObject().getComponent<engine::Camera>(); }
    glm::vec3 cameraPosition() const { return camera->transform().position(); }
    glm::vec3 opponentPosition() const { return opponent->transform().position(); }
    // Two soft serves that land on the user's own half: the point goes to the opponent.
    void doubleFault() {
        for (int serve = 0; serve < 2; ++serve) {
            untilUserServe();
            press(ballOnScreen());
            release(ballOnScreen());
            ASSERT_TRUE(untilCalls(1, 3));
        }
    }
};

// true: the user serves next, as after any point within a set; false: the opponent does.
TEST_P(MatchCameraTest, OrbitsTheOpponentAfterAPointThenReturns) {
    const bool userServesNext = GetParam();
    doubleFault();
    ASSERT_EQ(referee->player2Score, Score::Fifteen);
    const glm::vec3 base = camera->basePosition;
    const float baseFieldOfView = camera->baseFieldOfView;

    // 1 s after the call: the orbit starts 0.2 rad to the outer side of the opponent.
    ASSERT_TRUE(runUntil([&] { return camera->isAudiencePosition; }, 1.5f));
    EXPECT_FLOAT_EQ(lens().fieldOfView, 20);
    const bool right = opponentPosition().x > 0;
    const float step = right ? 0.015f : -0.015f;
    EXPECT_FLOAT_EQ(camera->_lookOpponentASpeed, step);
    EXPECT_NEAR(camera->_lookOpponentA, 1.5707964f + (right ? -0.2f : 0.2f) + step, 1e-5f);
    if (!userServesNext) referee->servePlayer = Global::player2;

    // The same angle per frame at 60 and at 30 frames per second.
    for (float dt : {1.0f / 60, 1.0f / 30}) {
        for (int i = 0; i < 10; ++i) {
            const float a = camera->_lookOpponentA;
            frames(1, dt);
            ASSERT_NEAR(camera->_lookOpponentA - a, step, 1e-6f);
            const glm::vec3 o = opponentPosition(), c = cameraPosition();
            EXPECT_NEAR(c.x, o.x + 6 * std::cos(a), 1e-4f);
            EXPECT_NEAR(c.y, 2 + 0.2f * std::cos(5 * a), 1e-4f);
            EXPECT_NEAR(c.z, o.z + 6 * std::sin(a), 1e-4f);
        }
    }

    // 2 s later it is back at the playing position and field of view; when the user serves
    // next it jumps aside and behind and glides home over 1 s.
    ASSERT_TRUE(runUntil([&] { return !camera->isAudiencePosition; }, 2));
    EXPECT_FLOAT_EQ(lens().fieldOfView, baseFieldOfView);
    if (userServesNext) {
        const glm::vec3 aside = base + glm::vec3(referee->serveRightSide ? -0.5f : 0.5f, -1, -1);
        EXPECT_LT(glm::distance(cameraPosition(), aside), 0.01f);
        seconds(0.5f);
        EXPECT_GT(glm::distance(cameraPosition(), aside), 0.2f);
        EXPECT_GT(glm::distance(cameraPosition(), base), 0.2f);
        seconds(0.55f);
    }
    EXPECT_LT(glm::distance(cameraPosition(), base), 1e-4f);
}

// Paused (time scale 0), the camera holds its placement, in the orbit shot as in play, and
// the orbit goes on from the same angle once the match resumes.
TEST_F(MatchCameraTest, StandsStillWhileThePauseLasts) {
    doubleFault();
    ASSERT_TRUE(runUntil([&] { return camera->isAudiencePosition; }, 1.5f));
    frames(3);
    for (const bool orbit : {true, false}) {
        SCOPED_TRACE(orbit ? "in the orbit shot" : "in play");
        if (!orbit) {
            ASSERT_TRUE(runUntil([&] { return !camera->isAudiencePosition; }, 3));
        }
        gui->togglePause();
        ASSERT_EQ(rt->timeScale(), 0);
        const glm::vec3 position = cameraPosition();
        const glm::quat rotation = camera->transform().rotation();
        const float angle = camera->_lookOpponentA;
        seconds(4);
        EXPECT_EQ(cameraPosition(), position);
        EXPECT_EQ(camera->transform().rotation(), rotation);
        EXPECT_EQ(camera->_lookOpponentA, angle);
        gui->togglePause();
        ASSERT_EQ(rt->timeScale(), 1);
        if (orbit) {
            frames(1);
            EXPECT_NEAR(camera->_lookOpponentA - angle, camera->_lookOpponentASpeed, 1e-6f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NextServer, MatchCameraTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "User" : "Opponent"; });

// The look point during play, with the followed object and the second anchor placed by hand.
class MatchCameraLookTest : public MatchScene {
protected:
    void beforeLoad() override { DataStore::setFirstTime(false); }
    void place(glm::vec3 cam, glm::vec3 target, glm::vec3 reference) {
        if (!followed) {
            followed = &rt->createObject("Followed");
            anchor = &rt->createObject("Anchor");
        }
        camera->target = followed;
        camera->reference = anchor;
        camera->transform().setPosition(cam);
        followed->transform().setPosition(target);
        anchor->transform().setPosition(reference);
    }
    // The orientation that looks along `direction` with the world's up as up (+z forward).
    static glm::quat looking(glm::vec3 direction) { return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)); }
    static void expectSameOrientation(const glm::quat& actual, const glm::quat& expected) {
        for (const glm::vec3 axis : {glm::vec3(0, 0, 1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)}) {
            const glm::vec3 a = actual * axis, e = expected * axis;
            EXPECT_NEAR(a.x, e.x, 1e-4f);
            EXPECT_NEAR(a.y, e.y, 1e-4f);
            EXPECT_NEAR(a.z, e.z, 1e-4f);
        }
    }

    engine::GameObject* followed = nullptr;
    engine::GameObject* anchor = nullptr;
};

// The scene leaves the second anchor empty: once the venue is in, the camera anchors on the net.
TEST_F(MatchCameraLookTest, TheSecondAnchorIsTheNet) {
    ASSERT_TRUE(runUntil([&] { return camera->gameObject().activeInHierarchy(); }, 2));
    ASSERT_NE(rt->find("Net"), nullptr);
    EXPECT_EQ(camera->reference, rt->find("Net"));
}

// Far from the anchor (more than 5 units) the camera looks between the followed object and the
// anchor, 2 units further towards +z; otherwise 1 unit above the followed object. The distance
// that decides is the camera's to the anchor, not to the followed object.
TEST_F(MatchCameraLookTest, LooksBetweenTargetAndAnchorWhenFarAndAboveTheTargetWhenNear) {
    struct Case {
        const char* name;
        glm::vec3 cam, target, reference, look;
    };
    const glm::vec3 net(0, 0.5f, 0);
    const Case cases[] = {
        {"far: midpoint, 2 towards +z", {0, 4, 10}, {3, 1, -6}, net, {1.5f, 0.75f, -1}},
        {"near: 1 above the target", {1, 1.5f, 2}, {3, 1, -6}, net, {3, 2, -6}},
        {"exactly 5 away counts as near", {0, 3.5f, 4}, {3, 1, -6}, net, {3, 2, -6}},
        {"just beyond 5 counts as far", {0, 3.5f, 4.05f}, {3, 1, -6}, net, {1.5f, 0.75f, -1}},
        {"target beside the camera, anchor far", {0, 3, 10}, {0.5f, 1, 9}, net, {0.25f, 0.75f, 6.5f}},
        {"target far, anchor near", {0, 1.5f, 2}, {0, 0, -10}, net, {0, 1, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(c.cam, c.target, c.reference);
        expectSameOrientation(camera->getDesiredLook(), looking(c.look - c.cam));
    }
}

// Back from the orbit the camera stands at its playing position, turned halfway between its
// playing orientation and the look point seen from there, whoever serves next.
TEST_F(MatchCameraLookTest, ReturnsFromTheOrbitHalfwayTowardsTheLookPoint) {
    const glm::vec3 base(0, 4, 10), target(3, 1, -6), look(1.5f, 0.75f, -1);
    const glm::quat baseRotation = looking({-0.6f, -0.1f, -1});
    for (const bool userServesNext : {false, true}) {
        SCOPED_TRACE(userServesNext ? "the user serves next" : "the opponent serves next");
        place({4, 2, -3}, target, {0, 0.5f, 0}); // somewhere on the orbit
        camera->basePosition = base;
        camera->baseRotation = baseRotation;
        camera->isAudiencePosition = true;
        referee->servePlayer = userServesNext ? Global::player1 : Global::player2;
        camera->resetCamera();
        EXPECT_FALSE(camera->isAudiencePosition);
        expectSameOrientation(camera->transform().rotation(), glm::slerp(baseRotation, looking(look - base), 0.5f));
    }
}

} // namespace
} // namespace game::testing
