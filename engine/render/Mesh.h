#pragma once
// Triangle geometry on the CPU side; a GPU backend uploads it on first use. Optional vertex
// colours multiply the material colour (the procedural models paint with them).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<std::uint32_t> indices;
    // The whole surface of a solid, with no holes: from any side, its faces turned away lie
    // behind faces turned towards the viewer, so a pass that keeps only the nearest surface
    // (the shadow map's) may cull them.
    bool closed = false;
    mutable std::uint32_t gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;
    std::uint32_t version = 1;

    glm::vec3 boundsMin() const;
    glm::vec3 boundsMax() const;
};

} // namespace engine
