/*
 * Turns the object's forward axis into a unit direction for lighting, with no normalising of zero
 * length.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

namespace engine {

glm::vec3 Light::toLight() const {
    const glm::vec3 forward = transform().forward();
    return glm::dot(forward, forward) > 0 ? -glm::normalize(forward) : glm::vec3(0, 1, 0);
}

} // namespace engine
