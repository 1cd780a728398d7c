// The ball's shadow lies on the ground where the sun casts the ball, stretched along the
// sun's bearing, and shows only while the ball does.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/BallShadow.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using namespace game;

constexpr float kShadowTestFrame = 1.0f / 60;

struct ShadowScene {
    engine::Runtime rt;
    engine::GameObject& sun = rt.createObject("sun");
    engine::GameObject& ball = rt.createObject("Ball");
    engine::GameObject& shadow = rt.createObject("BallShadow");
    engine::MeshRenderer& ballRenderer = ball.addComponent<engine::MeshRenderer>();
    engine::MeshRenderer& shadowRenderer = shadow.addComponent<engine::MeshRenderer>();

    explicit ShadowScene(glm::vec3 sunShinesAlong) {
        sun.transform().setRotation(engine::CameraMath::lookRotation(sunShinesAlong));
        auto& s = shadow.addComponent<BallShadow>();
        s.ball = &ball;
        s.sun = &sun.addComponent<engine::Light>();
    }
};

TEST(BallShadow, LiesWhereTheSunCastsTheBallAndStretchesAlongItsBearing) {
    // The sun shines down and towards -z at 45 degrees: a ball 2 high casts 2 further on.
    ShadowScene s(glm::vec3(0, -1, -1));
    s.ball.transform().setPosition({1, 2, 3});
    s.rt.frame(kShadowTestFrame);
    const auto& t = s.shadow.transform();
    EXPECT_NEAR(t.position().x, 1, 1e-4f);
    EXPECT_NEAR(t.position().y, 0.008f, 1e-4f);
    EXPECT_NEAR(t.position().z, 1, 1e-4f);
    // The disc's local z runs along the bearing and is lengthened by 1 / sin 45 degrees.
    const glm::vec3 along = t.rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(std::fabs(along.z), 1, 1e-4f);
    EXPECT_NEAR(t.localScale().z, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(t.localScale().x, 1, 1e-6f);
    EXPECT_TRUE(s.shadowRenderer.enabled());
}

TEST(BallShadow, ShowsOnlyWhileTheBallDoes) {
    ShadowScene s(glm::vec3(0.3f, -1, -0.5f));
    s.ball.transform().setPosition({0, 1, 0});
    s.ballRenderer.setEnabled(false); // the ball waits, hidden, for a serve
    s.rt.frame(kShadowTestFrame);
    EXPECT_FALSE(s.shadowRenderer.enabled());
    s.ballRenderer.setEnabled(true);
    s.rt.frame(kShadowTestFrame);
    EXPECT_TRUE(s.shadowRenderer.enabled());
    s.ball.setActive(false);
    s.rt.frame(kShadowTestFrame);
    EXPECT_FALSE(s.shadowRenderer.enabled());
}

} // namespace
