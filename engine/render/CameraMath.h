#pragma once
// The geometry of a perspective camera, without a renderer: where a world point appears
// on the screen, which world point lies under a screen point, and the orientation helpers
// the match camera turns with. The game's screen-space helpers and touch picking rely on
// these, so they work in the headless build too.
//
// Conventions (those of the common game runtime the game was written against):
//   - World: y is up. A camera's own frame has +X to the right of the picture, +Y up and
//     +Z the viewing direction: a camera at the origin with the identity rotation looks
//     towards world +z, with world +x on the right of the screen.
//   - Screen: pixels, origin at the bottom-left corner of the screen, y growing upwards.
//     The camera draws into `pixelRect` (x, y, width, height), which may be a sub-window.
//   - Screen z: the distance of the point along the viewing direction, in world units
//     (negative behind the camera).
//   - viewMatrix()/projectionMatrix() are in the OpenGL convention (view space looks down
//     -Z, clip depth -1 .. 1), so a renderer can upload them as they are.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

struct CameraProjection {
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    };

    glm::vec3 position{0.0f};
    glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    glm::vec4 pixelRect{0.0f, 0.0f, 1.0f, 1.0f}; // x, y, width, height in screen pixels

    // Width over height of pixelRect; 1 for an empty rect so that nothing divides by zero.
    float aspect() const;

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

    // (x, y) in screen pixels and z = distance along the view direction. Points behind the
    // camera come out mirrored with a negative z, as perspective does; points on the
    // camera's own plane (z = 0) have no image and are pushed a hair in front of it so the
    // result stays finite.
    glm::vec3 worldToScreen(const glm::vec3& world) const;

    // The inverse of worldToScreen: screen.z is the distance along the view direction.
    glm::vec3 screenToWorld(const glm::vec3& screen) const;

    // The ray from the near plane through a screen point, away from the camera.
    Ray screenPointToRay(const glm::vec2& screen) const;

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

private:
    // tan of half the vertical field of view.
    float tanHalfFov() const;
};

namespace CameraMath {

// The orientation whose +Z is `forward` and whose +Y is as close to `up` as it can be.
// When forward is parallel to up, the shortest turn from +Z onto forward is used (looking
// straight down, +Y then points along world +z); a zero or non-finite forward gives the
// identity.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

// lookRotation(forward) with world up, to within float rounding, for the many figures that
// turn every frame: half the square roots and no division on the way. lookRotation keeps
// its own rounding because recorded matches depend on it (the match camera turns with it,
// and touch picking follows the camera). Directions it has no shortcut for (nearly
// vertical, zero, huge or not finite) go to lookRotation. Inline, so that a loop over many
// figures overlaps their square roots.
inline glm::quat lookRotationUpright(const glm::vec3& f) {
    const float h2 = f.x * f.x + f.z * f.z, l2 = h2 + f.y * f.y;
    // The bounds keep every square below in range; they also refuse NaN and infinity.
    if (!(l2 >= 1e-12f && l2 <= 1e16f && h2 > 1e-8f * l2)) return lookRotation(f);
    const float h = std::sqrt(h2), l = std::sqrt(l2);
    // A turn about y (yaw), then a tilt about x (pitch), each built from its half angle: the
    // half angle's (cos, sin) is parallel to (1 + cos, sin) and to (sin, 1 - cos) of the
    // whole angle, here scaled by h or l. The first loses its digits facing -z, the second
    // facing +z; both keep cos of the half angle >= 0, as lookRotation does.
    float ya, yb;
    if (f.z >= 0.0f) {
        ya = h + f.z;
        yb = f.x;
    } else {
        ya = std::abs(f.x);
        yb = std::copysign(h - f.z, f.x);
    }
    const float pa = l + h, pb = -f.y;
    const float s = 1.0f / std::sqrt((ya * ya + yb * yb) * (pa * pa + pb * pb));
    // (ya, 0, yb, 0) * (pa, pb, 0, 0), scaled to unit length.
    return glm::quat(ya * pa * s, ya * pb * s, yb * pa * s, -yb * pb * s);
}

// Spherical interpolation along the shorter arc; t is clamped to 0 .. 1 (callers pass
// frame time × rate, which can exceed 1 on a long frame). The result is unit length.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

// The turn by `radians` about the unit `axis` (glm::angleAxis, with the same bits on every
// platform: see PortableMath).
glm::quat angleAxis(float radians, const glm::vec3& axis);

} // namespace CameraMath

} // namespace engine
