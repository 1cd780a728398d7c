#pragma once
// The six planes of a view-projection's clip volume, for skipping what a camera (or the
// sun's shadow map) cannot see.

#include <glm/glm.hpp>

#include <cmath>

namespace engine::gl {

struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }

    // An axis-aligned box given by its centre and half extents.
    bool intersects(const glm::vec3& center, const glm::vec3& extent) const {
        for (const glm::vec4& p : planes) {
            const float r = extent.x * std::fabs(p.x) + extent.y * std::fabs(p.y) + extent.z * std::fabs(p.z);
            if (glm::dot(glm::vec3(p), center) + p.w + r < 0) return false;
        }
        return true;
    }
};

} // namespace engine::gl
