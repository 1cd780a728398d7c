#include "engine/render/gl/ShadowMap.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>

using engine::CameraProjection;
using engine::gl::fitShadow;
using engine::gl::ShadowBounds;
using engine::gl::ShadowFit;

namespace {

const glm::vec3 kToLight = -glm::normalize(glm::vec3(0.35f, -1.0f, -0.55f));
constexpr float kDistance = 30, kReach = 30;
// The venue of a match: the court, its surrounds and the stands.
const ShadowBounds kVenue{{0.75f, 2.0f, -0.25f}, {10.75f, 2.0f, 11.25f}};

CameraProjection matchCamera(const glm::vec3& position, const glm::vec3& look) {
    CameraProjection c;
    c.position = position;
    c.rotation = engine::CameraMath::lookRotation(look - position);
    c.fieldOfView = 40;
    c.nearPlane = 0.1f;
    c.farPlane = 200;
    c.pixelRect = {0, 0, 1136, 640};
    return c;
}

const CameraProjection kPlay = matchCamera({0, 2.5f, 9.8f}, {0, 0.6f, 3.2f});

// Where a world point lands in the map: x, y in [0, 1] across it, z its depth in [0, 1].
glm::vec3 inMap(const ShadowFit& f, const glm::vec3& world) {
    const glm::vec4 p = f.lightViewProjection * glm::vec4(world, 1);
    return glm::vec3(p) / p.w * 0.5f + 0.5f;
}

void expectInside(const ShadowFit& f, const glm::vec3& world, const std::string& what) {
    const glm::vec3 p = inMap(f, world);
    EXPECT_TRUE(p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1 && p.z >= 0 && p.z <= 1)
        << what << " at (" << world.x << ", " << world.y << ", " << world.z << ") lands at (" << p.x << ", " << p.y << ", "
        << p.z << ")";
}

void expectBoxInside(const ShadowFit& f, const ShadowBounds& b, const std::string& what) {
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) expectInside(f, b.center + b.extent * glm::vec3(sx, sy, sz), what);
}

bool sameMatrix(const glm::mat4& a, const glm::mat4& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a[i][j] != b[i][j]) return false;
    return true;
}

} // namespace

TEST(ShadowFitTest, FollowingTheCameraCoversTheNearSliceAtTheGivenSize) {
    for (const ShadowBounds& bounds : {ShadowBounds{}, ShadowBounds{{0, 0, 0}, {200, 200, 200}}}) {
        const ShadowFit f = fitShadow(kPlay, kToLight, kDistance, kReach, bounds, 2048);
        const std::string what = bounds.empty() ? "no box" : "a box larger than the slice";
        EXPECT_EQ(f.size, 2048) << what;
        // The slice's far corners and the camera's own spot.
        const float tanY = std::tan(glm::radians(20.0f)), tanX = tanY * kPlay.aspect();
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                expectInside(f, kPlay.position + kDistance * (kPlay.forward() + sx * tanX * kPlay.right() + sy * tanY * kPlay.up()),
                             what);
        expectInside(f, kPlay.position + kPlay.forward() * 0.2f, what);
    }
}

TEST(ShadowFitTest, AVenueBoxTakesFewerTexelsAndKeepsThemAsFine) {
    const ShadowFit following = fitShadow(kPlay, kToLight, kDistance, kReach, {}, 2048);
    struct Case {
        int base;
    };
    for (const Case c : {Case{2048}, Case{1024}, Case{512}}) {
        const std::string what = "base " + std::to_string(c.base);
        const ShadowFit plain = fitShadow(kPlay, kToLight, kDistance, kReach, {}, c.base);
        const ShadowFit fitted = fitShadow(kPlay, kToLight, kDistance, kReach, kVenue, c.base);
        expectBoxInside(fitted, kVenue, what);
        EXPECT_LT(fitted.size, c.base) << what;
        EXPECT_GE(fitted.size, 256) << what;
        EXPECT_LE(fitted.texelWorld, plain.texelWorld) << what;
        // A caster high above the box and towards the sun still lands in the map's depth.
        expectInside(fitted, kVenue.center + kToLight * 12.0f, what + ", a caster towards the sun");
    }
    // The venue seen from the sun is well under two thirds as wide as the slice round the
    // match's view.
    EXPECT_LE(fitShadow(kPlay, kToLight, kDistance, kReach, kVenue, 2048).size, 1280)
        << "following the camera, a texel covers " << following.texelWorld;
}

TEST(ShadowFitTest, TheMapStaysStillWhileTheBoxLiesInsideTheSlice) {
    const ShadowFit at = fitShadow(kPlay, kToLight, kDistance, kReach, kVenue, 2048);
    // The camera at play moves and turns a little with the ball.
    const struct {
        glm::vec3 position, look;
    } moves[] = {{{0.4f, 2.5f, 9.8f}, {0, 0.6f, 3.2f}}, {{0, 2.7f, 10.1f}, {0.3f, 0.5f, 3.0f}}, {{-0.5f, 2.4f, 9.6f}, {-0.4f, 0.6f, 3.4f}}};
    for (const auto& m : moves) {
        const ShadowFit moved = fitShadow(matchCamera(m.position, m.look), kToLight, kDistance, kReach, kVenue, 2048);
        EXPECT_TRUE(sameMatrix(at.lightViewProjection, moved.lightViewProjection)) << "camera at x " << m.position.x;
        EXPECT_EQ(moved.size, at.size);
    }
}

TEST(ShadowFitTest, ABoxTheSliceCutsCoversWhatOfItTheSliceHolds) {
    // Close to the net, looking along the court: only part of the venue is within reach.
    const CameraProjection close = matchCamera({0, 1.2f, -2.0f}, {0.5f, 0.25f, -2.6f});
    const ShadowFit fitted = fitShadow(close, kToLight, 12, kReach, kVenue, 2048);
    const ShadowFit plain = fitShadow(close, kToLight, 12, kReach, {}, 2048);
    EXPECT_LE(fitted.texelWorld, plain.texelWorld);
    // Ground points in front of the camera, inside both the box and the slice.
    for (float d : {0.5f, 2.0f, 5.0f, 9.0f}) {
        glm::vec3 p = close.position + close.forward() * d;
        p.y = 0;
        expectInside(fitted, p, "ground " + std::to_string(d) + " ahead");
    }
}
