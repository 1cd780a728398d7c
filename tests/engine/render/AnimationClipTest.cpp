// Clip data on its own: the Euler order, wrapping of play time, the derived length and
// the event list.
#include "engine/render/AnimationClip.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

glm::vec3 turn(const glm::quat& q, const glm::vec3& v) { return q * v; }

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(AnimationClipTest, EulerAnglesTurnAboutZThenXThenY) {
    // (0, 90, 90): Z first takes +X to +Y, which Y then leaves alone. Y first would have
    // taken +X to -Z, and Z would have left that alone.
    expectNear(turn(AnimationClip::eulerToQuaternion({0, 90, 90}), {1, 0, 0}), {0, 1, 0}, 1e-5f);
    // (90, 90, 0): X first takes +Y to +Z, then Y takes +Z to +X.
    expectNear(turn(AnimationClip::eulerToQuaternion({90, 90, 0}), {0, 1, 0}), {1, 0, 0}, 1e-5f);
    // (90, 0, 90): Z takes +X to +Y, then X takes +Y to +Z.
    expectNear(turn(AnimationClip::eulerToQuaternion({90, 0, 90}), {1, 0, 0}), {0, 0, 1}, 1e-5f);
}

TEST(AnimationClipTest, EulerAnglesSurviveTheRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 170, -120}, {89, -30, 60}, {-60, 0, 179}};
    for (const glm::vec3& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const glm::quat q = AnimationClip::eulerToQuaternion(e);
        const glm::vec3 back = AnimationClip::quaternionToEuler(q);
        expectNear(back, e, 1e-3f);
        EXPECT_NEAR(std::abs(glm::dot(AnimationClip::eulerToQuaternion(back), q)), 1.0f, 1e-6f);
    }
    // Straight down: the angles are not unique, the turn must still be the same.
    const glm::quat down = AnimationClip::eulerToQuaternion({90, 40, 25});
    EXPECT_NEAR(std::abs(glm::dot(AnimationClip::eulerToQuaternion(AnimationClip::quaternionToEuler(down)), down)), 1.0f,
                1e-5f);
}

TEST(AnimationClipTest, LocalTimeFollowsTheWrapMode) {
    AnimationClip clip("c");
    clip.setLength(1);
    struct Case { WrapMode mode; float stateTime; float expected; };
    const Case cases[] = {
        {WrapMode::Once, 0.25f, 0.25f},         {WrapMode::Once, 1.5f, 1.0f},
        {WrapMode::Once, -0.5f, 0.0f},          {WrapMode::ClampForever, 7.0f, 1.0f},
        {WrapMode::Loop, 1.25f, 0.25f},         {WrapMode::Loop, 2.0f, 0.0f},
        {WrapMode::Loop, -0.25f, 0.75f},        {WrapMode::PingPong, 0.75f, 0.75f},
        {WrapMode::PingPong, 1.25f, 0.75f},     {WrapMode::PingPong, 2.25f, 0.25f},
        {WrapMode::PingPong, 1.0f, 1.0f},       {WrapMode::PingPong, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.stateTime);
        EXPECT_NEAR(clip.localTime(c.stateTime, c.mode), c.expected, 1e-6f);
    }
    // A clip of no length and a NaN time both sit at the start instead of spreading NaN.
    EXPECT_EQ(AnimationClip("empty").localTime(3, WrapMode::Loop), 0.0f);
    EXPECT_EQ(clip.localTime(std::numeric_limits<float>::quiet_NaN(), WrapMode::PingPong), 0.0f);
}

TEST(AnimationClipTest, LengthIsTheLastKeyOrEventUnlessSet) {
    AnimationClip clip("c");
    EXPECT_EQ(clip.length(), 0.0f);
    clip.setCurve("", AnimatedProperty::PositionX, AnimationCurve::linear(0, 0, 1.5f, 1));
    clip.addEvent(2.0f, "done");
    EXPECT_EQ(clip.length(), 2.0f);
    clip.setLength(3.0f);
    EXPECT_EQ(clip.length(), 3.0f);
}

TEST(AnimationClipTest, EventsAreKeptInTimeOrderAndBadTimesAreDropped) {
    LogCapture log;
    AnimationClip clip("c");
    clip.addEvent(0.5f, "b");
    clip.addEvent(0.1f, "a");
    clip.addEvent(0.5f, "c"); // same time: after the one given first
    clip.addEvent(-1.0f, "negative");
    clip.addEvent(std::numeric_limits<float>::infinity(), "never");
    ASSERT_EQ(clip.events().size(), 3u);
    EXPECT_EQ(clip.events()[0].operation, "a");
    EXPECT_EQ(clip.events()[1].operation, "b");
    EXPECT_EQ(clip.events()[2].operation, "c");
    EXPECT_EQ(log.count("dropped event"), 2u);
    EXPECT_EQ(clip.length(), 0.5f);
}

TEST(AnimationClipTest, ASecondCurveForTheSamePropertyReplacesTheFirst) {
    AnimationClip clip("c");
    clip.setCurve("arm", AnimatedProperty::ScaleY, AnimationCurve::linear(0, 0, 1, 1));
    clip.setCurve("arm", AnimatedProperty::ScaleY, AnimationCurve::linear(0, 5, 1, 5));
    clip.setCurve("leg", AnimatedProperty::ScaleY, AnimationCurve::linear(0, 0, 1, 1));
    ASSERT_EQ(clip.curves().size(), 2u);
    EXPECT_EQ(clip.curves()[0].curve.evaluate(0.5f), 5.0f);
}

} // namespace
