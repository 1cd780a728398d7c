// The idle camera motions scene cameras carry: the waggle's small circle about its start,
// the circling camera's sideways drift around a target, and the plain look-at.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/presentation/CameraWaggle.h"
#include "game/presentation/CircleCamera.h"
#include "game/presentation/LookAt.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace {

using namespace game;

constexpr float kFrame = 1.0f / 60;

// The angle between the object's forward axis and the direction to `point`.
float offAxis(const engine::GameObject& o, glm::vec3 point) {
    const glm::vec3 forward = o.transform().rotation() * glm::vec3(0, 0, 1);
    const glm::vec3 to = glm::normalize(point - o.transform().position());
    return std::acos(std::clamp(glm::dot(forward, to), -1.0f, 1.0f));
}

TEST(IdleCameras, TheWaggleCirclesItsStartAndWatchesItsPoint) {
    engine::Runtime rt;
    auto& cam = rt.createObject("camera");
    cam.transform().setPosition({2, 1, -5});
    auto& waggle = cam.addComponent<CameraWaggle>();
    waggle.speed = 0.5f;
    rt.frame(kFrame);  // start, then the first frame at angle 0
    EXPECT_NEAR(glm::distance(cam.transform().position(), glm::vec3(2.1f, 1, -5)), 0, 1e-5f);
    for (int i = 0; i < 120; ++i) {
        rt.frame(kFrame);
        const glm::vec3 d = cam.transform().position() - glm::vec3(2, 1, -5);
        ASSERT_NEAR(glm::length(d), 0.1f, 1e-5f) << "frame " << i;
        ASSERT_NEAR(d.z, 0, 1e-6f);
        ASSERT_LT(offAxis(cam, waggle.lookAt), 1e-3f);
    }
    // The last of 121 frames placed it at the angle reached after 120: 0.5 rad/s for 2 s.
    const glm::vec3 d = cam.transform().position() - glm::vec3(2, 1, -5);
    EXPECT_NEAR(std::atan2(d.y, d.x), 0.5f * 120 * kFrame, 1e-3f);
}

TEST(IdleCameras, TheCircleCameraGoesRoundItsTargetAndDriftsOutward) {
    engine::Runtime rt;
    auto& target = rt.createObject("target");
    target.transform().setPosition({0, 0, 0});
    auto& cam = rt.createObject("camera");
    cam.transform().setPosition({0, 0, -5});
    cam.addComponent<CircleCamera>().target = &target;
    float travelled = 0;
    glm::vec3 last = cam.transform().position();
    for (int i = 0; i < 600; ++i) {  // ten seconds
        rt.frame(kFrame);
        travelled += glm::distance(cam.transform().position(), last);
        last = cam.transform().position();
    }
    EXPECT_NEAR(travelled, 10.0f, 0.05f);  // one unit a second
    const float radius = glm::length(glm::vec2(last.x, last.z));
    EXPECT_GT(radius, 5.0f);   // the spiral opens
    EXPECT_LT(radius, 6.0f);
    EXPECT_GT(std::abs(std::atan2(last.x, -last.z)), 1.5f);  // a good way round
    EXPECT_NEAR(last.y, 0, 1e-4f);
    // Still facing the target (as of its last look, one step of drift ago).
    EXPECT_LT(offAxis(cam, {0, 0, 0}), 0.01f);
}

TEST(IdleCameras, LookAtFollowsItsTargetAndIgnoresAMissingOne) {
    engine::Runtime rt;
    auto& target = rt.createObject("target");
    auto& head = rt.createObject("head");
    head.transform().setPosition({1, 2, 3});
    auto& look = head.addComponent<LookAt>();
    look.target = &target;
    for (glm::vec3 p : {glm::vec3(5, 2, 3), glm::vec3(1, 2, -4), glm::vec3(0, 0, 0)}) {
        target.transform().setPosition(p);
        rt.frame(kFrame);
        EXPECT_LT(offAxis(head, p), 1e-3f);
    }
    const glm::quat heading = head.transform().rotation();
    rt.destroy(target);
    rt.runFrames(3, kFrame);
    EXPECT_EQ(head.transform().rotation(), heading);
}

} // namespace
