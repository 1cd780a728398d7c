#pragma once
// The two programs every batch of quads is drawn with (pictures, and glyphs from the
// distance-field atlas), and the ranges of a batch that share a texture, program and blend.

#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/QuadBatch.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace engine::gl {

class QuadPrograms {
public:
    enum class Blend { Alpha, Additive };
    struct Range {
        GLuint texture = 0;
        bool glyphs = false;
        Blend blend = Blend::Alpha;
        std::size_t first = 0, count = 0;
    };

    QuadPrograms();
    // Where a glyph's shadow falls, as an offset in the font atlas's uv.
    void setGlyphShadow(glm::vec2 uvOffset);
    bool ready() const { return _image.valid() && _glyphs.valid(); }

    // Starts a new range unless the last one has the same texture, program and blend.
    static void extend(std::vector<Range>& ranges, GLuint texture, bool glyphs, Blend blend, std::size_t firstQuad, std::size_t quads);
    // Draws the ranges in order (blending on, culling off; depth state as the caller set it).
    void draw(QuadBatch& batch, const std::vector<Range>& ranges, const glm::mat4& viewProjection);

private:
    GlShader _image, _glyphs;
    GLint _imageViewProjection = -1, _glyphViewProjection = -1;
};

} // namespace engine::gl
