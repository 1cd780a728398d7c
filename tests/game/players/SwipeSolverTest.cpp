// The swipe solver: the heading and its wedge towards the target area's far corners, the
// depth blend, spikes, serves, the swipe's duration and the debug line, on a small court
// whose target boxes have round sizes and curves whose values are easy to read off.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/match/Ball.h"
#include "game/players/Player.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
float radians(float degrees) { return degrees * kPi / 180; }
float degrees(float radians) { return radians * 180 / kPi; }

// The screen is 300 x 400 pixels, so its diagonal is 500: a movement of 125 pixels is a
// normalised swipe length of 0.25. Screen y grows upwards, and the movement is the press
// position minus the final one, so an upward swipe has a negative movement.y.
class SwipeSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.registerScene("court", [](engine::Scene& s) {
            // The opponent's half: back court x -4..4, z -10..-5; service boxes x 0..4 (saque1,
            // the right-hand serve's) and x -4..0 (saque2), z -5..0.
            auto zone = [&](const char* name, glm::vec3 centre, glm::vec3 size) {
                auto& o = s.createObject(name);
                o.transform().setPosition(centre);
                auto& box = o.addComponent<engine::BoxCollider>();
                box.size = size;
                box.isTrigger = true;
            };
            zone("fondo1", {0, 0.01f, -7.5f}, {8, 0.02f, 5});
            zone("saque1", {2, 0.01f, -2.5f}, {4, 0.02f, 5});
            zone("saque2", {-2, 0.01f, -2.5f}, {4, 0.02f, 5});
            auto& ball = s.createObject("Ball").addComponent<Ball>();
            auto& player = s.createObject("Player").addComponent<Player>();
            player.ball = &ball;
            // Speed 20 + 10 n near, 40 + 10 n far; elevation 10 degrees near, 30 far, 5 for serves.
            player.nearSpeedCurve = engine::AnimationCurve::linear(-2, 0, 2, 40);
            player.farSpeedCurve = engine::AnimationCurve::linear(-2, 20, 2, 60);
            player.nearAngleCurve = engine::AnimationCurve({{0, 10, 0, 0}});
            player.farAngleCurve = engine::AnimationCurve({{0, 30, 0, 0}});
            player.serveAngleCurve = engine::AnimationCurve({{0, 5, 0, 0}});
        });
        rt.loadSceneNow("court");
        player = rt.find("Player")->getComponent<Player>();
        ball = rt.find("Ball")->getComponent<Ball>();
        frames(10); // 0.2 s of game time, so that a swipe can have begun before now
        player->initialTime = static_cast<float>(rt.time().time);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frame(0.02f);
    }
    void placeBall(float x, float y, float z) { ball->transform().setPosition({x, y, z}); }
    static float elevation(glm::vec3 v) { return std::atan2(v.y, std::hypot(v.x, v.z)); }

    engine::LogCapture log;
    engine::Runtime rt{{300, 400, false}};
    Player* player = nullptr;
    Ball* ball = nullptr;
};

// The swipe's heading (h = 180 is straight down the court, positive when the finger moves
// left, which sends the ball towards +x) and the wedge that holds it between the rays from the
// ball to the far corners of the target area, or to a near corner where that is the inner ray.
TEST_F(SwipeSolverTest, HeadingIsHeldInTheWedgeTowardsTheFarCorners) {
    struct Case {
        const char* name;
        glm::vec2 ball; // ground point (x, z)
        bool serve, rightSide;
        glm::vec2 movement;
        float heading;         // degrees, after the wedge
        float limitLo, limitHi; // the wedge for this heading's sign (0, 0: not checked)
    };
    const float s30 = 100 * std::sin(radians(30)), c30 = 100 * std::cos(radians(30));
    const float s5 = 100 * std::sin(radians(5)), c5 = 100 * std::cos(radians(5));
    const Case cases[] = {
        {"straight up the screen flies straight down the court", {0, 10}, false, false, {0, -100}, 180, 168.69f, 191.31f},
        {"worked wedge: 30 degrees left is held at the left ray", {0, 10}, false, false, {s30, -c30}, 168.69f, 168.69f, 191.31f},
        {"worked wedge: 30 degrees right is held at the right ray", {0, 10}, false, false, {-s30, -c30}, -168.69f, -191.31f, -168.69f},
        {"5 degrees left stays inside the wedge", {0, 10}, false, false, {s5, -c5}, 175, 0, 0},
        {"5 degrees right stays inside the wedge", {0, 10}, false, false, {-s5, -c5}, -175, 0, 0},
        {"straight down the screen: same heading as straight up", {0, 10}, false, false, {0, 100}, 180, 0, 0},
        {"down and to the left: same heading as up and to the left", {0, 10}, false, false, {s30, c30}, 168.69f, 0, 0},
        {"sideways only is held at the ray", {0, 10}, false, false, {100, 0}, 168.69f, 0, 0},
        {"from the side of the court the wedge turns with the ball", {3, 10}, false, false, {0, -100}, 180, 177.14f, 199.29f},
        // A ball wide of the target: the ray to the near corner on its own side is the inner
        // one, so a straight swipe still lands inside the sideline.
        {"from beyond the sideline: held at the ray to the near corner", {5, 10}, false, false, {0, -100}, 185.71f, 185.71f, 204.23f},
        // Serves aim into the diagonal service box only: saque1 from the right, saque2 from the
        // left, between the rays to its far outer and its near inner corner (the ray to the far
        // inner corner runs through the other box all the way to the far edge).
        {"serve from the right: held at the ray to saque1's near inner corner", {-1, 10}, true, true, {0, -100}, 174.29f, 161.57f, 174.29f},
        {"serve from the left: held at the ray to saque2's near inner corner", {1, 10}, true, false, {0, -100}, 185.71f, 185.71f, 198.43f},
        {"serve from the right leaning far out: held at the far outer corner", {-1, 10}, true, true, {s30, -c30}, 161.57f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeBall(c.ball.x, 0.5f, c.ball.y);
        player->_isServe = c.serve;
        player->_serveRightSide = c.rightSide;
        const glm::vec3 v = player->calculateVelocity(c.movement);
        const float ground = std::hypot(v.x, v.z);
        ASSERT_GT(ground, 0);
        EXPECT_NEAR(v.x / ground, std::sin(radians(c.heading)), 2e-4f);
        EXPECT_NEAR(v.z / ground, std::cos(radians(c.heading)), 2e-4f);
        // A heading of 180 flies with no sideways speed at all; leftward headings go to +x.
        if (c.heading == 180) {
            EXPECT_NEAR(v.x, 0, 1e-5f);
        }
        if (c.heading > 0 && c.heading < 180) {
            EXPECT_GT(v.x, 0);
        }
        if (c.limitLo != 0 || c.limitHi != 0) {
            float lo = 0, hi = 0;
            Player::wedgeLimits(player->getTargetRect(), c.ball, c.heading, lo, hi);
            EXPECT_NEAR(lo, c.limitLo, 0.01f);
            EXPECT_NEAR(hi, c.limitHi, 0.01f);
        }
    }
}

TEST_F(SwipeSolverTest, TargetRectOfRallyShotsAndServes) {
    const GroundRect whole = player->getTargetRect();
    EXPECT_FLOAT_EQ(whole.x, -4);
    EXPECT_FLOAT_EQ(whole.z, -10);
    EXPECT_FLOAT_EQ(whole.width, 8);
    EXPECT_FLOAT_EQ(whole.depth, 10);
    player->_isServe = true;
    player->_serveRightSide = true;
    EXPECT_FLOAT_EQ(player->getTargetRect().x, 0);
    player->_serveRightSide = false;
    EXPECT_FLOAT_EQ(player->getTargetRect().x, -4);
    EXPECT_FLOAT_EQ(player->getTargetRect().z, -5);
    EXPECT_FLOAT_EQ(player->getTargetRect().depth, 5);
}

// The depth blend is a straight interpolation between nearLimit and farLimit driven by the
// ball's z clamped to 0..1, itself clamped to 0..1 when it mixes the near and far curves; the
// debug line carries the unclamped blend.
TEST_F(SwipeSolverTest, DepthBlendMixesNearAndFarCurves) {
    struct Case {
        float z, nearLimit, farLimit;
        float speed, elevationDegrees;
        const char* line;
    };
    const Case cases[] = {
        {0.0f, 0, 3, 22.5f, 10, "NM ->0.25Speed ->22.5 NSC ->22.5 FSC ->42.5 NDTN ->0"},
        {0.1f, 0, 3, 28.5f, 16, "NM ->0.25Speed ->28.5 NSC ->22.5 FSC ->42.5 NDTN ->0.3"},
        {0.2f, 0, 3, 34.5f, 22, "NM ->0.25Speed ->34.5 NSC ->22.5 FSC ->42.5 NDTN ->0.6"},
        {0.5f, 0, 3, 42.5f, 30, "NM ->0.25Speed ->42.5 NSC ->22.5 FSC ->42.5 NDTN ->1.5"},
        {2.0f, 0, 3, 42.5f, 30, "NM ->0.25Speed ->42.5 NSC ->22.5 FSC ->42.5 NDTN ->3"},
        {-1.0f, 0, 3, 22.5f, 10, "NM ->0.25Speed ->22.5 NSC ->22.5 FSC ->42.5 NDTN ->0"},
        {0.5f, 0.5f, 1, 37.5f, 25, "NM ->0.25Speed ->37.5 NSC ->22.5 FSC ->42.5 NDTN ->0.75"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "z " << c.z << ", limits " << c.nearLimit << ".." << c.farLimit);
        placeBall(0, 0.5f, c.z);
        player->nearLimit = c.nearLimit;
        player->farLimit = c.farLimit;
        log.clear();
        const glm::vec3 v = player->calculateVelocity({0, -125});
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);
        EXPECT_NEAR(degrees(elevation(v)), c.elevationDegrees, 1e-3f);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], c.line);
    }
}

// A spike (ball in the spike area and higher than 0.7) is aimed down at -0.15 rad with the
// swipe's length counted half as much again; a serve keeps its own elevation even then. A
// downward swipe evaluates the curves at minus its length.
TEST_F(SwipeSolverTest, SpikesServesAndDownwardSwipes) {
    struct Case {
        const char* name;
        bool spikeArea;
        float y;
        bool serve;
        glm::vec2 movement;
        float speed;     // 40 + 10 n on the far curve
        float elevation; // radians
    };
    const float thirty = radians(30), five = radians(5);
    const Case cases[] = {
        {"upward rally shot", false, 1.0f, false, {0, -125}, 42.5f, thirty},
        {"spike", true, 1.0f, false, {0, -125}, 43.75f, -0.15f},
        {"spike with a sideways swipe: its length counts, not just the upward part", true, 1.0f, false, {50, -125}, 44.039f, -0.15f},
        {"in the spike area but not above 0.7: no spike", true, 0.7f, false, {0, -125}, 42.5f, thirty},
        {"high but outside the spike area: no spike", false, 1.0f, false, {0, -125}, 42.5f, thirty},
        {"a serve that meets the spike condition keeps the serve's elevation", true, 1.0f, true, {0, -125}, 43.75f, five},
        {"downward swipe: the curves at minus the length", false, 1.0f, false, {0, 125}, 37.5f, thirty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeBall(0, c.y, 0.5f);
        ball->isInSpikeArea = c.spikeArea;
        player->_isServe = c.serve;
        player->_serveRightSide = true;
        const glm::vec3 v = player->calculateVelocity(c.movement);
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f);
        EXPECT_NEAR(elevation(v), c.elevation, 1e-4f);
    }
}

// The time the swipe took lowers the vertical launch speed by elapsed x g, and nothing else.
TEST_F(SwipeSolverTest, LongerSwipeLeavesLower) {
    placeBall(0, 0.5f, 3);
    const float now = static_cast<float>(rt.time().time);
    player->initialTime = now - 0.05f;
    const glm::vec3 quick = player->calculateVelocity({10, -125});
    player->initialTime = now - 0.1f;
    const glm::vec3 slow = player->calculateVelocity({10, -125});
    EXPECT_FLOAT_EQ(slow.x, quick.x);
    EXPECT_FLOAT_EQ(slow.z, quick.z);
    EXPECT_NEAR(slow.y - quick.y, 0.05f * -9.81f, 1e-4f);
}

} // namespace
} // namespace game
