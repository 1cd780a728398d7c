/*
 * Turns a Mesh into one interleaved vertex buffer, an index buffer and the vertex array that ties
 * them together, and hands back the same copy until the mesh's version changes. get() asks the
 * copy table for the mesh's entry and runs upload() only when the table reports a change. upload()
 * filters the indices, fills in missing attributes and sends the result to GL. The two staging
 * vectors are scratch space reused by successive uploads. The GL context must be current
 * throughout, the destructor included.
 */
#include "engine/render/gl/GpuMeshCache.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <string>

namespace engine::gl {

namespace {
constexpr int kFloatsPerVertex = 12; // position 3, normal 3, uv 2, colour 4

// Smooth normals for a mesh that brings none, so it still takes the light.
void fillNormals(const Mesh& m, const std::vector<std::uint32_t>& indices, std::vector<glm::vec3>& out) {
    // The cross product is as long as twice the triangle's area, so larger faces weigh more in the
    // sum at a shared vertex. The indices are used unchecked: upload() passes only the triangles
    // it has kept.
    out.assign(m.positions.size(), glm::vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = m.positions[indices[i]];
        const glm::vec3& b = m.positions[indices[i + 1]];
        const glm::vec3& c = m.positions[indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) out[indices[i + static_cast<std::size_t>(k)]] += n;
    }
    // A vertex in no triangle, or only in ones without area, sums to zero. Normalizing that would
    // give NaN, so it points up instead.
    for (auto& n : out) n = glm::dot(n, n) > 1e-20f ? glm::normalize(n) : glm::vec3(0, 1, 0);
}
} // namespace

GpuMeshCache::~GpuMeshCache() {
    _copies.releaseAll([this](GpuMesh& g) { release(g); });
}

const GpuMesh* GpuMeshCache::get(const Mesh& mesh) {
    bool changed = false;
    GpuMesh& gpu = _copies.use(mesh, changed).payload;
    // The table has already recorded the new version, so a failed upload is not tried again each
    // frame: the zero count keeps the mesh undrawn until its version changes.
    if (changed && !upload(mesh, gpu)) gpu.indexCount = 0;
    return gpu.indexCount > 0 ? &gpu : nullptr;
}

bool GpuMeshCache::upload(const Mesh& m, GpuMesh& g) {
    const std::size_t n = m.positions.size();
    if (n == 0) return false;
    ++_uploads;

    // Indices that point past the vertices would make the GPU read outside the buffer:
    // such triangles are dropped, with one line naming the mesh.
    _indexStaging.clear();
    std::size_t dropped = 0;
    if (m.indices.empty()) {
        // Without indices, every three vertices in turn make a triangle: 7 vertices give indices 0
        // to 5 and the last vertex is left out.
        for (std::uint32_t i = 0; i + 2 < n; i += 3)
            for (std::uint32_t k = 0; k < 3; ++k) _indexStaging.push_back(i + k);
    } else {
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            if (a >= n || b >= n || c >= n) {
                ++dropped;
                continue;
            }
            _indexStaging.insert(_indexStaging.end(), {a, b, c});
        }
    }
    if (dropped > 0)
        Log::warning("renderer: mesh \"" + m.name + "\" has " + std::to_string(dropped) +
                     " triangles with indices past its vertices; they are not drawn");
    if (_indexStaging.empty()) return false;

    std::vector<glm::vec3> generated;
    const bool hasNormals = m.normals.size() == n;
    if (!hasNormals) fillNormals(m, _indexStaging, generated);
    const std::vector<glm::vec3>& normals = hasNormals ? m.normals : generated;
    const bool hasUvs = m.uvs.size() == n, hasColors = m.colors.size() == n;

    _staging.resize(n * kFloatsPerVertex);
    glm::vec3 lo = m.positions[0], hi = m.positions[0];
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &_staging[i * kFloatsPerVertex];
        const glm::vec3& p = m.positions[i];
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
        const glm::vec2 uv = hasUvs ? m.uvs[i] : glm::vec2(0);
        const glm::vec4 c = hasColors ? m.colors[i] : glm::vec4(1);
        const float vertex[kFloatsPerVertex] = {p.x, p.y, p.z, normals[i].x, normals[i].y, normals[i].z,
                                                uv.x, uv.y, c.x, c.y, c.z, c.w};
        std::copy(vertex, vertex + kFloatsPerVertex, v);
    }

    if (!g.vertexArray) {
        glGenVertexArrays(1, &g.vertexArray);
        glGenBuffers(1, &g.vertexBuffer);
        glGenBuffers(1, &g.indexBuffer);
    }
    // Bound before the buffers, because the vertex array records the index buffer bound while it
    // is current.
    glBindVertexArray(g.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(float)), _staging.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexStaging.size() * sizeof(std::uint32_t)),
                 _indexStaging.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        // Offsets run 0, 12, 24 and 32 bytes in a stride of 48, the order in which the staging
        // loop wrote the floats.
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(_indexStaging.size());
    // The old size goes out before the new one comes in, so a second upload is not counted twice.
    // 4 vertices and 6 indices take 4 * 48 + 6 * 4 = 216 bytes.
    _bytes -= g.bytes;
    g.bytes = _staging.size() * sizeof(float) + _indexStaging.size() * sizeof(std::uint32_t);
    _bytes += g.bytes;
    g.closed = m.closed;
    g.boundsMin = lo;
    g.boundsMax = hi;
    return true;
}

// The GL names are not zeroed, so a released copy must not be uploaded into again; the table's
// endFrame() replaces the whole entry right after this.
void GpuMeshCache::release(GpuMesh& g) {
    if (g.vertexArray) {
        glDeleteVertexArrays(1, &g.vertexArray);
        glDeleteBuffers(1, &g.vertexBuffer);
        glDeleteBuffers(1, &g.indexBuffer);
    }
    _bytes -= g.bytes;
    g.bytes = 0;
}

void GpuMeshCache::endFrame() {
    _copies.endFrame(kEvictAfterFrames, [this](GpuMesh& g) { release(g); });
}

} // namespace engine::gl
