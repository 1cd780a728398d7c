/*
 * Checks the camera's conversions between world, screen and ray, and the rotation helpers behind
 * them, by comparing independent routes to the same result. Screen points carry pixels in x and y,
 * measured from the bottom left, and the depth along the camera's forward axis in z. The
 * projection tests run over a shared set of cameras and world points, through worldToScreen, its
 * inverse, the matrices and the pick ray. The rotation tests compare lookRotation and slerp with
 * known turns, and the two shortcuts with the general construction. Degenerate input must still
 * give finite numbers and unit quaternions.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::CameraProjection;
namespace CameraMath = engine::CameraMath;

namespace {

// The tolerance applies to each component separately, so one call can mix pixels and depth, as the
// screen-space checks do.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Same orientation (q and -q are the same turn).
void expectSameRotation(const glm::quat& actual, const glm::quat& expected, const std::string& what) {
    // The dot product of two unit quaternions is 1 for equal ones and -1 for q against -q, so the
    // absolute value accepts both signs.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << what;
}

// The near plane is left at its default, and the tests read it back from the camera instead of
// assuming a number. The rect is x, y, width, height in pixels.
CameraProjection camera(glm::vec3 position, glm::quat rotation, float fov, glm::vec4 rect) {
    CameraProjection c;
    c.position = position;
    c.rotation = rotation;
    c.fieldOfView = fov;
    c.pixelRect = rect;
    return c;
}

struct CameraCase {
    const char* name;
    CameraProjection camera;
};

// Full screen, a tilted and moved camera in a sub-window, and a narrow zoomed one: the
// conversions must hold for each.
std::vector<CameraCase> cameraCases() {
    // The right-hand factor acts first: the camera pitches by 20° about x and is then turned by
    // 30° about the vertical axis.
    const glm::quat tilted = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    return {
        {"identity full screen", camera({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, {0, 0, 800, 600})},
        {"match camera in a sub-window",
         camera({0.5f, 3.0f, 14.0f}, CameraMath::lookRotation({0, -3, -14}), 40.0f, {100, 50, 400, 300})},
        {"tilted portrait zoom", camera({-2, 1, 5}, tilted, 20.0f, {200, 0, 360, 1280})},
    };
}

// Some of these lie behind a camera or on it. The identity camera sees {-4, 0.13, -10} at depth
// -10 and the origin at depth 0, so tests that divide by depth have to skip such points.
const glm::vec3 kWorldPoints[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.13f, -10}, {3, -1, 20}, {0.2f, 5, 1}};

} // namespace

TEST(CameraProjection, IdentityCameraLooksDownPlusZWithPlusXOnTheRight) {
    // Vertical field of view 90: at depth 1 the picture spans y -1 .. 1 and x -4/3 .. 4/3.
    const CameraProjection c = camera({0, 0, 0}, glm::quat(1, 0, 0, 0), 90.0f, {0, 0, 800, 600});
    expectNear(c.worldToScreen({0, 0, 1}), {400, 300, 1}, 1e-3f, "centre");
    // Screen y grows upwards, so the top edge is at 600 and not at 0.
    expectNear(c.worldToScreen({0, 1, 1}), {400, 600, 1}, 1e-3f, "top edge");
    expectNear(c.worldToScreen({4.0f / 3.0f, 0, 1}), {800, 300, 1}, 1e-3f, "right edge");
    // At depth 4 the half height is 4 and the half width 16/3. So x = 400 + 400 * (-2 / (16/3)) =
    // 250 and y = 300 + 300 * (-1/4) = 225.
    expectNear(c.worldToScreen({-2, -1, 4}), {250, 225, 4}, 1e-3f, "lower left");
    EXPECT_LT(c.worldToScreen({0, 0, -3}).z, 0.0f) << "behind the camera";
}

TEST(CameraProjection, RectCentreIsTheForwardAxis) {
    for (const CameraCase& cc : cameraCases()) {
        const CameraProjection& c = cc.camera;
        const glm::vec4& r = c.pixelRect;
        // For the sub-window {100, 50, 400, 300} this is (300, 200). An offset left out of either
        // conversion would show up here.
        const glm::vec2 centre(r.x + r.z / 2, r.y + r.w / 2);
        const glm::vec3 ahead = c.position + c.forward() * 7.0f;
        expectNear(c.worldToScreen(ahead), {centre, 7.0f}, 1e-3f, cc.name);
        expectNear(c.screenToWorld({centre, 7.0f}), ahead, 1e-4f, cc.name);
    }
}

TEST(CameraProjection, WorldToScreenToWorldRoundTrips) {
    for (const CameraCase& cc : cameraCases()) {
        // Points behind the camera take part too: the signed depth kept in z is what lets
        // screenToWorld bring them back to the correct side.
        for (const glm::vec3& p : kWorldPoints) {
            const glm::vec3 s = cc.camera.worldToScreen(p);
            expectNear(cc.camera.screenToWorld(s), p, 1e-3f, cc.name);
        }
        // The opposite trip starts from a pixel that lies inside each of the rects. Its tolerance
        // is looser because x and y are compared in pixels, not world units.
        const glm::vec3 screen(cc.camera.pixelRect.x + 17, cc.camera.pixelRect.y + 230, 12.5f);
        expectNear(cc.camera.worldToScreen(cc.camera.screenToWorld(screen)), screen, 1e-2f, cc.name);
    }
}

TEST(CameraProjection, MatricesAgreeWithWorldToScreen) {
    for (const CameraCase& cc : cameraCases()) {
        const CameraProjection& c = cc.camera;
        // The view matrix acts first and takes the point into camera space; the projection then
        // gives clip space.
        const glm::mat4 viewProjection = c.projectionMatrix() * c.viewMatrix();
        for (const glm::vec3& p : kWorldPoints) {
            const glm::vec3 s = c.worldToScreen(p);
            // At or behind the camera clip.w is zero or negative, and the division below would
            // give no usable pixel.
            if (s.z <= c.nearPlane) continue;
            const glm::vec4 clip = viewProjection * glm::vec4(p, 1.0f);
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            // Maps -1 .. 1 onto the rect, offset included: in the sub-window, ndc.x = 0 gives 100
            // + 0.5 * 400 = 300.
            const glm::vec2 pixel(c.pixelRect.x + (ndc.x + 1) / 2 * c.pixelRect.z,
                                  c.pixelRect.y + (ndc.y + 1) / 2 * c.pixelRect.w);
            EXPECT_NEAR(pixel.x, s.x, 1e-2f) << cc.name;
            EXPECT_NEAR(pixel.y, s.y, 1e-2f) << cc.name;
            EXPECT_NEAR(clip.w, s.z, 1e-4f) << cc.name << ": GL clip w is the view depth";
        }
    }
}

TEST(CameraProjection, RayThroughAScreenPointPassesThroughWhatProjectsThere) {
    for (const CameraCase& cc : cameraCases()) {
        const CameraProjection& c = cc.camera;
        for (const glm::vec3& p : kWorldPoints) {
            const glm::vec3 s = c.worldToScreen(p);
            // The ray starts on the near plane, so a point nearer than that would lie behind its
            // origin.
            if (s.z <= c.nearPlane) continue;
            // The depth is dropped here, so the ray is built from the pixel alone and cannot
            // simply be aimed at p.
            const CameraProjection::Ray ray = c.screenPointToRay(glm::vec2(s));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << cc.name;
            EXPECT_NEAR(c.worldToScreen(ray.origin).z, c.nearPlane, 1e-4f) << cc.name << ": starts on the near plane";
            // With a unit direction this is the distance along the ray to the point closest to p.
            // If that point is p itself, the ray passes through it.
            const float along = glm::dot(p - ray.origin, ray.direction);
            EXPECT_GT(along, 0.0f) << cc.name << ": points away from the camera";
            expectNear(ray.origin + ray.direction * along, p, 1e-3f, cc.name);
        }
    }
}

TEST(CameraProjection, EmptyRectStaysFinite) {
    // With no width or height the aspect would be 0 / 0 and the pixel scale a division by zero.
    // The aspect is expected to fall back to 1.
    const CameraProjection c = camera({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, {0, 0, 0, 0});
    EXPECT_FLOAT_EQ(c.aspect(), 1.0f);
    const glm::vec3 w = c.screenToWorld({10, 10, 5});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
    const glm::vec3 s = c.worldToScreen({1, 0, 0}); // on the camera's own plane
    // At depth 0 the perspective division has no finite answer. The pixel may be anything finite,
    // but z must still report the true depth of 0.
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_FLOAT_EQ(s.z, 0.0f);
    const glm::mat4 p = c.projectionMatrix();
    // The horizontal and vertical scale terms; the horizontal one depends on the aspect, so it is
    // the one a zero-sized rect would spoil.
    EXPECT_TRUE(std::isfinite(p[0][0]) && std::isfinite(p[1][1]));
}

TEST(CameraMath, LookRotationPointsPlusZAtTheTargetAndKeepsUpUp) {
    const glm::vec3 worldUp(0, 1, 0);
    // The lengths differ on purpose, since forward need not be normalised. {0, 0, -1} is a half
    // turn, where the direction alone leaves the turning axis open and up has to settle it.
    const glm::vec3 forwards[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -3, -14}, {2, 5, -1}, {-1, -1, 1}};
    for (const glm::vec3& f : forwards) {
        const glm::quat q = CameraMath::lookRotation(f, worldUp);
        const std::string what = "forward " + std::to_string(f.x) + "," + std::to_string(f.y) + "," +
                                 std::to_string(f.z);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f) << what;
        expectNear(q * glm::vec3(0, 0, 1), glm::normalize(f), 1e-5f, what);
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        const glm::vec3 right = q * glm::vec3(1, 0, 0);
        // Pointing +z at the target still leaves the turn about that axis free. An up vector on
        // the upper side and a level right vector pin it down.
        EXPECT_GT(glm::dot(up, worldUp), 0.0f) << what << ": not upside down";
        EXPECT_NEAR(right.y, 0.0f, 1e-5f) << what << ": no roll";
    }
    // The turn by +90° about y is the one that sends +z to +x.
    expectSameRotation(CameraMath::lookRotation({1, 0, 0}),
                       glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0)), "+x");
    // Short up vectors are still honoured.
    expectNear(CameraMath::lookRotation({1, 0, 0}, {0, 0, 1e-7f}) * glm::vec3(0, 1, 0), {0, 0, 1}, 1e-5f, "tiny up");
}

TEST(CameraMath, LookRotationIsSafeWhenForwardIsParallelToUpOrUnusable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        glm::vec3 forward, up, expectedForward;
    };
    // The first three rows have forward along up or against it, so their cross product is zero and
    // gives no right vector. The fourth has no up at all. In the last two forward itself is
    // unusable, and the result has to look along +z.
    const Case cases[] = {
        {{0, -1, 0}, {0, 1, 0}, {0, -1, 0}},
        {{0, 2, 0}, {0, 1, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 0, 1}, {0, 0, -1}},
        {{1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{nan, 0, 1}, {0, 1, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const glm::quat q = CameraMath::lookRotation(c.forward, c.up);
        // This also catches a NaN, since no comparison with one holds.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expectNear(q * glm::vec3(0, 0, 1), c.expectedForward, 1e-5f, "parallel or unusable");
    }
    // Looking straight down, the picture's top is towards world +z, as when tilting down.
    expectNear(CameraMath::lookRotation({0, -1, 0}) * glm::vec3(0, 1, 0), {0, 0, 1}, 1e-5f, "straight down");
}

TEST(CameraMath, SlerpFollowsTheShortArcAndClampsItsWeight) {
    const glm::quat a(1, 0, 0, 0);
    const glm::quat b = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    const glm::quat half = glm::angleAxis(glm::quarter_pi<float>(), glm::vec3(0, 1, 0));
    expectSameRotation(CameraMath::slerp(a, b, 0.0f), a, "t = 0");
    expectSameRotation(CameraMath::slerp(a, b, 1.0f), b, "t = 1");
    expectSameRotation(CameraMath::slerp(a, b, 0.5f), half, "midpoint");
    // The dot product of a and -b is negative. Blending the two as they stand would take the long
    // way round and miss the 45° midpoint.
    expectSameRotation(CameraMath::slerp(a, -b, 0.5f), half, "same turn written as -q");
    // The weight is held to 0 .. 1: 3 gives b, a turn of 90°, and not 270°.
    expectSameRotation(CameraMath::slerp(a, b, 3.0f), b, "weight above 1");
    expectSameRotation(CameraMath::slerp(a, b, -1.0f), a, "weight below 0");

    // A 300° turn about y is reached the short way, through -30°.
    const glm::quat far = glm::angleAxis(glm::radians(300.0f), glm::vec3(0, 1, 0));
    // The plain halfway angle would be 150°; the short arc from 0° to -60° has its middle at -30°.
    expectSameRotation(CameraMath::slerp(a, far, 0.5f), glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0)),
                       "short way round");
    // Nearly equal inputs stay unit length.
    const glm::quat tiny = glm::angleAxis(1e-4f, glm::vec3(1, 0, 0));
    // The cosine of the half angle, 5e-5, rounds to 1 in a float, so an angle recovered from it is
    // 0 and dividing by its sine would fail. Such inputs need another path.
    EXPECT_NEAR(glm::length(CameraMath::slerp(a, tiny, 0.3f)), 1.0f, 1e-6f);
}

// The shortcut for world up must give the same orientation as the general construction.
TEST(CameraMathLookRotation, WorldUpShortcutMatchesTheGeneralConstruction) {
    // A fixed seed, so a failing vector comes up again on the next run.
    std::uint32_t s = 12345;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        // The product wraps modulo 2^32 by design. The upper 24 bits fit a float exactly, and
        // dividing by 2^24 and rescaling gives values from -1 up to, but not including, 1.
        return static_cast<float>(s >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    const glm::vec3 almostUp(0.0f, 1.0f, 1e-30f); // not exactly world up: takes the general path
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 f(next(), next() * 0.98f, next());
        // Close to vertical, the heading hangs on a tiny horizontal part. Rounding differences
        // between the two paths would then grow into visible turns, so such vectors are left out.
        if (glm::length(glm::vec2(f.x, f.z)) < 1e-3f) continue;
        const glm::quat fast = engine::CameraMath::lookRotation(f);
        const glm::quat general = engine::CameraMath::lookRotation(f, almostUp);
        EXPECT_NEAR(std::fabs(glm::dot(fast, general)), 1.0f, 1e-5f) << f.x << " " << f.y << " " << f.z;
        EXPECT_NEAR(glm::length(fast), 1.0f, 1e-5f);
    }
}

// The crowd's shortcut must turn as lookRotation does, sign included, from a few centimetres to
// far beyond the court, and hand what it has no shortcut for to lookRotation.
TEST(CameraMathLookRotation, UprightShortcutMatchesLookRotation) {
    std::uint32_t s = 777;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f * 2.0f - 1.0f;
    };
    std::vector<glm::vec3> forwards;
    for (int i = 0; i < 3000; ++i) {
        // Spreads the lengths evenly over powers of ten: next() = -1 gives 0.001, 0 gives 1, and
        // values near 1 approach 1000.
        const float scale = std::pow(10.0f, 3.0f * next()); // 1 mm .. 1 km
        forwards.push_back(glm::vec3(next(), next(), next()) * scale);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Inputs at the borders of the shortcut: exactly and almost straight back, vertical, negative
    // zero, zero or tiny length, huge, NaN and infinite. Whichever path takes them, the result
    // must match lookRotation.
    const glm::vec3 special[] = {
        {0, 0, 1},     {0, 0, -1},        {1, 0, 0},     {-1, 0, 0},    {-0.0f, 0, -3}, {1e-6f, 0, -5},
        {-1e-6f, 2, -5}, {0, -1, 0},      {1e-5f, 1, 0}, {0, 0, 0},     {1e-7f, 0, 0},  {3e9f, 1, 2},
        {nan, 0, 1},   {inf, 0, 1},       {0.3f, -7, 1e-3f},
    };
    forwards.insert(forwards.end(), std::begin(special), std::end(special));
    for (const glm::vec3& f : forwards) {
        const glm::quat fast = CameraMath::lookRotationUpright(f);
        const glm::quat ref = CameraMath::lookRotation(f);
        // No absolute value here, unlike in expectSameRotation: the opposite quaternion gives -1
        // and fails, although it is the same turn.
        EXPECT_NEAR(glm::dot(fast, ref), 1.0f, 2e-6f) << f.x << " " << f.y << " " << f.z;
        EXPECT_NEAR(glm::length(fast), 1.0f, 2e-6f) << f.x << " " << f.y << " " << f.z;
    }
}
