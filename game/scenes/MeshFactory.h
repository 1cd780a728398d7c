#pragma once
// Procedural meshes for the scenes: boxes, spheres, capsules, flat panels and the finger
// figure's body. Built once when a scene or template is made and shared between objects.
// UVs: boxes and panels repeat per `uvScale`; spheres and capsules wrap u once around
// (u = 0.5 faces +z, the front) and run v from the bottom (0) to the top (1).
// Boxes, spheres and capsules are closed solids (`engine::Mesh::closed`); panels, quads and discs
// are not.

#include "engine/render/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace game::mesh {

std::shared_ptr<engine::Mesh> box(glm::vec3 size, glm::vec2 uvScale = {1, 1});
std::shared_ptr<engine::Mesh> sphere(float radius, int segments = 24, int rings = 16);
// A capsule standing on y = 0, of total height `height`.
std::shared_ptr<engine::Mesh> capsule(float radius, float height, int segments = 24, int rings = 8);
// A flat panel in the x-z plane, facing +y, centred on the origin.
std::shared_ptr<engine::Mesh> panel(glm::vec2 size, glm::vec2 uvScale = {1, 1});
// A vertical quad in the x-y plane facing +z (billboards, the net's mesh).
std::shared_ptr<engine::Mesh> quad(glm::vec2 size, glm::vec2 uvScale = {1, 1});
// A flat disc in the x-z plane facing +y, centred on the origin, for a soft shadow: its vertex
// alpha is `alpha` out to `radius` - `rim` and falls smoothly to 0 at `radius`.
std::shared_ptr<engine::Mesh> softDisc(float radius, float rim, float alpha, int segments = 32);
// Several boxes merged into one mesh, each with its own vertex colour.
struct ColoredBox {
    glm::vec3 center;
    glm::vec3 size;
    glm::vec4 color{1};
};
std::shared_ptr<engine::Mesh> boxes(const ColoredBox* parts, std::size_t count);

} // namespace game::mesh
