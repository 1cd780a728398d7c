/*
 * Collects quads on the CPU as interleaved vertices, copies them to a streamed vertex buffer and
 * draws ranges of them as indexed triangles. The adding methods all end in the per-corner `add`,
 * which appends to `_vertices`; `upload` then sends the whole list, and `draw` picks ranges
 * counted in quads. The index buffer depends on a quad's position alone, so it is rebuilt when
 * more quads are needed, not when their contents change. Calls go in the order add, upload, draw.
 */
#include "engine/render/gl/QuadBatch.h"

namespace engine::gl {

QuadBatch::QuadBatch() {
    _vertices.reserve(kFloatsPerQuad * 1024);
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Nine floats make 36 bytes a vertex: the position at byte 0, the uv at 12 and the colour at
    // 20. The order must match the one `add` writes.
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    // The vertex array remembers its element buffer, so this binding has to happen while it is
    // bound; `growIndices` and `draw` then bind the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBindVertexArray(0);
    growIndices(1024);
}

QuadBatch::~QuadBatch() {
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
}

void QuadBatch::add(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4 (&c)[4]) {
    for (int i = 0; i < 4; ++i) {
        const float v[kFloatsPerVertex] = {p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c[i].x, c[i].y, c[i].z, c[i].w};
        _vertices.insert(_vertices.end(), v, v + kFloatsPerVertex);
    }
}

void QuadBatch::add(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4& c) {
    const glm::vec4 colors[4] = {c, c, c, c};
    add(p, uv, colors);
}

void QuadBatch::addRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color, float z) {
    const glm::vec3 p[4] = {{lo.x, lo.y, z}, {hi.x, lo.y, z}, {hi.x, hi.y, z}, {lo.x, hi.y, z}};
    const glm::vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}};
    add(p, uv, color);
}

// Splits each quad into two triangles along the diagonal from corner 0 to corner 2. Quad 1 starts
// at vertex 4 and gets the indices 4, 5, 6 and 4, 6, 7.
void QuadBatch::growIndices(std::size_t quads) {
    _indexStaging.resize(quads * 6);
    for (std::size_t q = 0; q < quads; ++q) {
        const auto b = static_cast<GLuint>(q * 4);
        const GLuint quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        for (int k = 0; k < 6; ++k) _indexStaging[q * 6 + static_cast<std::size_t>(k)] = quad[k];
    }
    glBindVertexArray(_vertexArray);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexStaging.size() * sizeof(GLuint)), _indexStaging.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    _indexQuads = quads;
}

void QuadBatch::upload() {
    const std::size_t quads = size();
    if (quads == 0) return;
    // Doubling leaves headroom, so a slowly growing batch seldom rebuilds its indices.
    if (quads > _indexQuads) growIndices(quads * 2);
    const std::size_t bytes = _vertices.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    if (bytes > _gpuBytes) _gpuBytes = bytes * 2;
    // A fresh store each time (orphaning): the draws of the last upload may still be reading
    // the old one, and writing into it would make the driver wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_gpuBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
}

// The offset is in bytes: `first` = 2 skips 12 indices, or 48 bytes. The range is not checked, so
// it must lie within the last upload.
void QuadBatch::draw(std::size_t first, std::size_t count) {
    if (count == 0) return;
    glBindVertexArray(_vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(GLuint)));
    glBindVertexArray(0);
}

} // namespace engine::gl
