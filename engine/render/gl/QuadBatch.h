#pragma once
// Geometry rebuilt every frame (particles, trail ribbons, 3-D text, the UI) as quads of four
// vertices (position, uv, colour) in one streamed vertex buffer, drawn in ranges through a
// shared index buffer. The CPU side and the GPU buffers keep their size between frames, so
// a frame like the last one allocates nothing.

#include <GLES3/gl3.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::gl {

class QuadBatch {
public:
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    void clear() { _vertices.clear(); }
    // Drops the quads from `quads` on.
    void truncate(std::size_t quads) { _vertices.resize(std::min(_vertices.size(), quads * kFloatsPerQuad)); }
    // Corners in order round the quad (lower-left, lower-right, upper-right, upper-left for
    // a screen quad).
    void add(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4 (&colors)[4]);
    void add(const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4& color);
    // A screen-aligned rectangle.
    void addRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color, float z = 0);
    std::size_t size() const { return _vertices.size() / kFloatsPerQuad; }

    // Sends this frame's quads to the GPU; call once after adding, before drawing.
    void upload();
    // Draws quads [first, first + count) with whatever program and state are bound.
    void draw(std::size_t first, std::size_t count);

private:
    static constexpr std::size_t kFloatsPerVertex = 9;
    static constexpr std::size_t kFloatsPerQuad = kFloatsPerVertex * 4;
    void growIndices(std::size_t quads);

    std::vector<float> _vertices;
    std::vector<GLuint> _indexStaging;
    GLuint _vertexArray = 0, _vertexBuffer = 0, _indexBuffer = 0;
    std::size_t _gpuBytes = 0, _indexQuads = 0;
};

} // namespace engine::gl
