/*
 * Scans the vertex positions on each call for the mesh's box, caching nothing.
 */
#include "engine/render/Mesh.h"

#include <glm/common.hpp>

namespace engine {

glm::vec3 Mesh::boundsMin() const {
    glm::vec3 m(0);
    if (positions.empty()) return m;
    // Starting from a vertex, not zero, keeps the origin from stretching the box.
    m = positions.front();
    for (auto& p : positions) m = glm::min(m, p);
    return m;
}

glm::vec3 Mesh::boundsMax() const {
    glm::vec3 m(0);
    if (positions.empty()) return m;
    m = positions.front();
    for (auto& p : positions) m = glm::max(m, p);
    return m;
}

} // namespace engine
