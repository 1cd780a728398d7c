// The procedural meshes all wind their triangles the same way round their outward normals:
// the renderer culls by winding, so a mesh wound the other way shows the inside of its far
// half (a finger showing its back, mirrored, lit from behind). And none sends a triangle
// without area to the rasteriser (a sphere's or capsule's poles).
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "game/scenes/MeshFactory.h"

namespace game::testing {
namespace {

struct MeshCase {
    const char* name;
    std::function<std::shared_ptr<engine::Mesh>()> make;
};

class MeshWindingTest : public ::testing::TestWithParam<MeshCase> {};

// +1 when the corners a, b, c turn one way round the normal, -1 the other.
int turn(const engine::Mesh& m, std::size_t t) {
    const auto ia = m.indices[t], ib = m.indices[t + 1], ic = m.indices[t + 2];
    const glm::vec3 n = m.normals[ia] + m.normals[ib] + m.normals[ic];
    const glm::vec3 face = glm::cross(m.positions[ib] - m.positions[ia], m.positions[ic] - m.positions[ia]);
    return glm::dot(face, n) > 0 ? 1 : -1;
}

TEST_P(MeshWindingTest, EveryTriangleTurnsAsTheBoxFacesDo) {
    const auto reference = mesh::box({1, 1, 1});
    const int expected = turn(*reference, 0);
    const auto m = GetParam().make();
    ASSERT_FALSE(m->indices.empty());
    int wrong = 0, slivers = 0;
    for (std::size_t t = 0; t + 2 < m->indices.size(); t += 3) {
        const glm::vec3 face = glm::cross(m->positions[m->indices[t + 1]] - m->positions[m->indices[t]],
                                          m->positions[m->indices[t + 2]] - m->positions[m->indices[t]]);
        if (glm::dot(face, face) < 1e-12f) {
            ++slivers; // no direction to judge
            continue;
        }
        if (turn(*m, t) != expected) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << GetParam().name;
    EXPECT_EQ(slivers, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshWindingTest,
                         ::testing::Values(MeshCase{"box", [] { return mesh::box({1, 2, 3}); }},
                                           MeshCase{"panel", [] { return mesh::panel({2, 2}); }},
                                           MeshCase{"quad", [] { return mesh::quad({2, 1}); }},
                                           MeshCase{"softDisc", [] { return mesh::softDisc(0.5f, 0.2f, 0.6f, 12); }},
                                           MeshCase{"softDiscAllRim", [] { return mesh::softDisc(0.5f, 0.5f, 0.6f, 12); }},
                                           MeshCase{"sphere", [] { return mesh::sphere(0.5f, 12, 8); }},
                                           MeshCase{"capsule", [] { return mesh::capsule(0.3f, 1.35f, 12, 4); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::testing
