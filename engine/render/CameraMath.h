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

// Spherical interpolation along the shorter arc; t is clamped to 0 .. 1 (callers pass
// frame time × rate, which can exceed 1 on a long frame). The result is unit length.
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);

// The turn by `radians` about the unit `axis` (glm::angleAxis, with the same bits on every
// platform: see PortableMath).
glm::quat angleAxis(float radians, const glm::vec3& axis);

} // namespace CameraMath

} // namespace engine
