// The match camera after a point: the orbit around the opponent, by a fixed angle per frame,
// and the return to the playing position, sweeping in when the user serves next.
#include <cmath>

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(NextServer, MatchCameraTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "User" : "Opponent"; });

} // namespace
} // namespace game::testing
