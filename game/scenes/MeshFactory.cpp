/*
 * Builds meshes by appending vertices and indices to a fresh engine::Mesh, handed back in a shared
 * pointer. Flat-sided shapes go through addQuad, which takes a corner and two edges; addBox calls
 * it six times, and boxes repeats that for a list of parts. Spheres and capsules first write a
 * full grid of vertex rows from the bottom up, and only then call addBands, which reads those
 * positions to choose the triangles. The soft disc wires its own rings round a centre vertex.
 * Triangles run counter-clockwise seen from the side their normals point to.
 */
#include "game/scenes/MeshFactory.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game::mesh {

namespace {
constexpr float kPi = 3.14159265358979f;

// The edges must be given so that u cross v points along n: the index order 0 1 2, 0 2 3 faces
// that way, and n is stored as it comes. The four vertices belong to this quad alone, so adjoining
// faces keep their own normals and sharp edges.
void addQuad(engine::Mesh& m, glm::vec3 o, glm::vec3 u, glm::vec3 v, glm::vec3 n, glm::vec2 uv, glm::vec4 color, bool colored) {
    // Taken before the pushes, so that quads can be appended: the second face of a box starts at 4
    // and gets the indices 4 5 6, 4 6 7.
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 p[4] = {o, o + u, o + u + v, o + v};
    const glm::vec2 t[4] = {{0, 0}, {uv.x, 0}, {uv.x, uv.y}, {0, uv.y}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(n);
        m.uvs.push_back(t[i]);
        // Colours stay either empty or one per vertex, as each caller passes the same `colored`
        // for its whole mesh.
        if (colored) m.colors.push_back(color);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// The two triangles of each cell of a grid of rings (rows of `segments` + 1 vertices), wound
// as the boxes' faces. At a pole a ring shrinks to a point, and the triangle of its cell with
// two corners there has no area: it is left out rather than sent to be rasterised.
void addBands(engine::Mesh& m, int bands, int segments) {
    // A pole's vertices differ by rounding only (the sine of a float pi is not 0).
    const auto same = [](glm::vec3 u, glm::vec3 v) { return glm::dot(u - v, u - v) < 1e-12f; };
    // The extra vertex repeats the first column's place with u = 1, so the texture does not run
    // backwards across the seam. Indices count from 0, so the mesh must hold only this grid,
    // `bands` + 1 rows of it.
    const int row = segments + 1;
    for (int j = 0; j < bands; ++j)
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<std::uint32_t>(j * row + i), b = a + 1, c = a + static_cast<std::uint32_t>(row), d = c + 1;
            const std::uint32_t triangles[2][3] = {{a, b, c}, {b, d, c}};
            for (const auto& t : triangles) {
                const glm::vec3 &p = m.positions[t[0]], &q = m.positions[t[1]], &r = m.positions[t[2]];
                // In a sphere's bottom band a and b coincide, so the first triangle goes; in its
                // top band c and d do, so the second goes. With 24 segments and 16 rings that
                // leaves 2 * 24 * 15 = 720 triangles.
                if (same(p, q) || same(q, r) || same(r, p)) continue;
                m.indices.insert(m.indices.end(), t, t + 3);
            }
        }
}

// Each side face starts at its lower left corner seen from outside, so a picture stands upright on
// all four. One box adds 24 vertices and 36 indices.
void addBox(engine::Mesh& m, glm::vec3 c, glm::vec3 s, glm::vec2 uv, glm::vec4 color, bool colored) {
    const glm::vec3 h = s * 0.5f;
    const glm::vec3 x(s.x, 0, 0), y(0, s.y, 0), z(0, 0, s.z);
    addQuad(m, c + glm::vec3(-h.x, -h.y, h.z), x, y, {0, 0, 1}, uv, color, colored);   // +z
    addQuad(m, c + glm::vec3(h.x, -h.y, -h.z), -x, y, {0, 0, -1}, uv, color, colored); // -z
    addQuad(m, c + glm::vec3(h.x, -h.y, h.z), -z, y, {1, 0, 0}, uv, color, colored);   // +x
    addQuad(m, c + glm::vec3(-h.x, -h.y, -h.z), z, y, {-1, 0, 0}, uv, color, colored); // -x
    addQuad(m, c + glm::vec3(-h.x, h.y, h.z), x, -z, {0, 1, 0}, uv, color, colored);   // +y
    addQuad(m, c + glm::vec3(-h.x, -h.y, -h.z), x, z, {0, -1, 0}, uv, color, colored); // -y
}
} // namespace

std::shared_ptr<engine::Mesh> box(glm::vec3 size, glm::vec2 uvScale) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "box";
    m->closed = true;
    addBox(*m, glm::vec3(0), size, uvScale, glm::vec4(1), false);
    return m;
}

std::shared_ptr<engine::Mesh> boxes(const ColoredBox* parts, std::size_t count) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "boxes";
    m->closed = true;
    for (std::size_t i = 0; i < count; ++i) addBox(*m, parts[i].center, parts[i].size, {1, 1}, parts[i].color, true);
    return m;
}

std::shared_ptr<engine::Mesh> panel(glm::vec2 size, glm::vec2 uvScale) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "panel";
    // The second edge runs along -z because x cross -z is +y; along +z the panel would face down.
    addQuad(*m, {-size.x * 0.5f, 0, size.y * 0.5f}, {size.x, 0, 0}, {0, 0, -size.y}, {0, 1, 0}, uvScale, glm::vec4(1), false);
    return m;
}

std::shared_ptr<engine::Mesh> quad(glm::vec2 size, glm::vec2 uvScale) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "quad";
    addQuad(*m, {-size.x * 0.5f, -size.y * 0.5f, 0}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, 1}, uvScale, glm::vec4(1), false);
    return m;
}

std::shared_ptr<engine::Mesh> softDisc(float radius, float rim, float alpha, int segments) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "softDisc";
    rim = std::clamp(rim, 0.0f, 0.9f * radius); // a core of no size would leave triangles without area
    segments = std::max(segments, 3);
    const auto vertex = [&](glm::vec3 p, float a) {
        m->positions.push_back(p);
        m->normals.push_back({0, 1, 0});
        // Lays the texture flat over the disc, its middle at (0.5, 0.5) and v growing towards -z,
        // as on the panel.
        m->uvs.push_back({0.5f + 0.5f * p.x / radius, 0.5f - 0.5f * p.z / radius});
        m->colors.push_back({1, 1, 1, a});
    };
    vertex(glm::vec3(0), alpha);
    // Rings from the core's edge out: the rim's alpha follows a smoothstep down to clear.
    const int rings = rim > 0 ? 4 : 1;
    for (int k = 0; k < rings; ++k) {
        // With radius 1, rim 0.3 and alpha 1, t is 0, 1/3, 2/3 and 1: the radii are 0.7, 0.8, 0.9
        // and 1, the alphas 1, 0.74, 0.26 and 0. Without a rim the single ring lies at the full
        // radius with full alpha, a hard edge.
        const float t = rings > 1 ? static_cast<float>(k) / static_cast<float>(rings - 1) : 0.0f;
        const float r = radius - rim * (1 - t);
        const float a = alpha * (1 - t * t * (3 - 2 * t));
        for (int i = 0; i < segments; ++i) {
            const float th = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            vertex({r * std::cos(th), 0, -r * std::sin(th)}, a); // counter-clockwise seen from above
        }
    }
    // Vertex 0 is the centre, hence the 1. The modulo joins the last segment to the first: with 32
    // segments ring(1, 32) is 33, the same as ring(1, 0).
    const auto ring = [&](int k, int i) { return static_cast<std::uint32_t>(1 + k * segments + (i % segments)); };
    for (int i = 0; i < segments; ++i) m->indices.insert(m->indices.end(), {0u, ring(0, i), ring(0, i + 1)});
    for (int k = 0; k + 1 < rings; ++k)
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t a = ring(k, i), b = ring(k, i + 1), c = ring(k + 1, i), d = ring(k + 1, i + 1);
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

// Rows go bottom to top and columns by growing angle, the order in which addBands' triangles face
// outwards. Segments and rings are divisors here and must be above 0.
std::shared_ptr<engine::Mesh> sphere(float r, int segments, int rings) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "sphere";
    m->closed = true;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        const float phi = v * kPi; // from the bottom pole up
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float th = (u - 0.5f) * 2 * kPi; // u = 0.5 faces +z
            const glm::vec3 n(std::sin(phi) * std::sin(th), -std::cos(phi), std::sin(phi) * std::cos(th));
            m->positions.push_back(n * r);
            m->normals.push_back(n);
            m->uvs.push_back({u, v});
        }
    }
    addBands(*m, rings, segments);
    return m;
}

std::shared_ptr<engine::Mesh> capsule(float r, float height, int segments, int rings) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "capsule";
    m->closed = true;
    // A height below twice the radius leaves no straight part: the two middle rings then coincide,
    // and addBands drops the band between them.
    const float body = std::max(0.0f, height - 2 * r);
    // Rings: the bottom cap (rings), the straight body (2 rings), the top cap (rings).
    struct Ring { float y, radius, ny, v; };
    std::vector<Ring> list;
    for (int j = 0; j <= rings; ++j) {
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(j) / static_cast<float>(rings);
        list.push_back({r + r * std::sin(a), r * std::cos(a), std::sin(a), 0});
    }
    for (int j = 0; j <= rings; ++j) {
        const float a = (kPi / 2) * static_cast<float>(j) / static_cast<float>(rings);
        list.push_back({r + body + r * std::sin(a), r * std::cos(a), std::sin(a), 0});
    }
    // v follows the height, not the ring number, so the caps get no more than their share of the
    // texture: with radius 0.5 and height 2 the bottom cap spans 0 to 0.25 and the body ends at
    // 0.75.
    for (auto& ring : list) ring.v = height > 0 ? ring.y / height : 0;
    for (const Ring& ring : list) {
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float th = (u - 0.5f) * 2 * kPi;
            const float s = std::sin(th), c = std::cos(th);
            // The horizontal length of the unit normal; the max guards the root against a value
            // rounded below 0.
            const float nxz = std::sqrt(std::max(0.0f, 1 - ring.ny * ring.ny));
            m->positions.push_back({ring.radius * s, ring.y, ring.radius * c});
            m->normals.push_back({nxz * s, ring.ny, nxz * c});
            m->uvs.push_back({u, ring.v});
        }
    }
    // One band fewer than the list has rings: 8 per cap gives 18 rings and 17 bands.
    addBands(*m, static_cast<int>(list.size()) - 1, segments);
    return m;
}

} // namespace game::mesh
