#include "engine/render/CameraMath.h"

#include "engine/core/PortableMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Nearest depth a point may have and still get a (huge but finite) screen position.
constexpr float kMinDepth = 1e-6f;

glm::vec2 toNdc(const glm::vec4& rect, const glm::vec2& screen) {
    const float w = rect.z != 0.0f ? rect.z : 1.0f;
    const float h = rect.w != 0.0f ? rect.w : 1.0f;
    return {(screen.x - rect.x) / w * 2.0f - 1.0f, (screen.y - rect.y) / h * 2.0f - 1.0f};
}

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

float CameraProjection::aspect() const {
    return pixelRect.z > 0.0f && pixelRect.w > 0.0f ? pixelRect.z / pixelRect.w : 1.0f;
}

float CameraProjection::tanHalfFov() const { return PortableMath::tan(glm::radians(fieldOfView) * 0.5f); }

glm::vec3 CameraProjection::forward() const { return rotation * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 CameraProjection::up() const { return rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
glm::vec3 CameraProjection::right() const { return rotation * glm::vec3(1.0f, 0.0f, 0.0f); }

glm::mat4 CameraProjection::viewMatrix() const {
    // World to camera frame, then flip z: the camera frame looks along +Z, GL view space
    // along -Z.
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 CameraProjection::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
}

glm::vec3 CameraProjection::worldToScreen(const glm::vec3& world) const {
    const glm::vec3 local = glm::inverse(glm::normalize(rotation)) * (world - position);
    float depth = local.z;
    if (std::abs(depth) < kMinDepth) depth = kMinDepth;

    const float halfHeight = depth * tanHalfFov();
    const float halfWidth = halfHeight * aspect();
    const float ndcX = local.x / halfWidth;
    const float ndcY = local.y / halfHeight;
    return {pixelRect.x + (ndcX + 1.0f) * 0.5f * pixelRect.z,
            pixelRect.y + (ndcY + 1.0f) * 0.5f * pixelRect.w, local.z};
}

glm::vec3 CameraProjection::screenToWorld(const glm::vec3& screen) const {
    const glm::vec2 ndc = toNdc(pixelRect, glm::vec2(screen));
    const float halfHeight = screen.z * tanHalfFov();
    const float halfWidth = halfHeight * aspect();
    const glm::vec3 local(ndc.x * halfWidth, ndc.y * halfHeight, screen.z);
    return position + glm::normalize(rotation) * local;
}

CameraProjection::Ray CameraProjection::screenPointToRay(const glm::vec2& screen) const {
    // Through the camera's centre and the point's image at unit depth; starting on the near
    // plane, as picking expects nothing nearer than that to be hit.
    const glm::vec3 atUnitDepth = screenToWorld(glm::vec3(screen, 1.0f));
    const glm::vec3 direction = glm::normalize(atUnitDepth - position);
    return {screenToWorld(glm::vec3(screen, nearPlane)), direction};
}

namespace CameraMath {

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    if (!finite(forward) || glm::dot(forward, forward) < 1e-12f) return identity;
    const glm::vec3 f = glm::normalize(forward);

    // World up, the common case (the crowd turns every frame): a turn about y followed by a
    // tilt about x, each from its half-angle, with no trigonometry and no matrix.
    if (up.x == 0.0f && up.z == 0.0f && up.y > 0.0f) {
        const float h = std::sqrt(f.x * f.x + f.z * f.z); // cos of the tilt
        if (h > 1e-4f) {
            const float cy = f.z / h, sy = f.x / h;        // the turn's cos and sin
            const float cyHalf = std::sqrt(std::max(0.0f, (1.0f + cy) * 0.5f));
            const float syHalf = std::copysign(std::sqrt(std::max(0.0f, (1.0f - cy) * 0.5f)), sy);
            const float cxHalf = std::sqrt(std::max(0.0f, (1.0f + h) * 0.5f));
            const float sxHalf = std::copysign(std::sqrt(std::max(0.0f, (1.0f - h) * 0.5f)), -f.y);
            // (cyHalf, 0, syHalf, 0) * (cxHalf, sxHalf, 0, 0)
            return glm::quat(cyHalf * cxHalf, cyHalf * sxHalf, syHalf * cxHalf, -syHalf * sxHalf);
        }
    }

    // Up is normalised first so that a short up vector is not mistaken for a parallel one.
    const bool upUsable = finite(up) && glm::dot(up, up) > 1e-24f;
    const glm::vec3 side = upUsable ? glm::cross(glm::normalize(up), f) : glm::vec3(0.0f);
    if (glm::dot(side, side) < 1e-12f) {
        // No up to keep: take the shortest turn from +Z onto f.
        const glm::vec3 z(0.0f, 0.0f, 1.0f);
        const float c = glm::dot(z, f);
        if (c < -0.999999f) return angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::vec3 axis = glm::cross(z, f);
        const float s = std::sqrt((1.0f + c) * 2.0f);
        return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
    }

    const glm::vec3 r = glm::normalize(side);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    // GLM normalises a zero quaternion to the identity, so degenerate input stays harmless.
    const glm::quat from = glm::normalize(a);
    glm::quat to = glm::normalize(b);
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        to = -to;
        cosTheta = -cosTheta;
    }
    // Nearly equal orientations: the sine below would vanish, and a straight blend is exact
    // enough.
    if (cosTheta > 0.9995f) return glm::normalize(from * (1.0f - t) + to * t);

    const float theta = PortableMath::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = PortableMath::sin(theta);
    const float wa = PortableMath::sin((1.0f - t) * theta) / sinTheta;
    const float wb = PortableMath::sin(t * theta) / sinTheta;
    return glm::normalize(from * wa + to * wb);
}

glm::quat angleAxis(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    return glm::quat(PortableMath::cos(half), axis * PortableMath::sin(half));
}

} // namespace CameraMath

} // namespace engine
