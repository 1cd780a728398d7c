/*
 * Builds a picture program and a glyph program from the same shader sources, and draws a batch
 * with them range by range. `extend` merges neighbouring quads that need the same state while a
 * batch is filled; `draw` uploads the batch itself, then walks the ranges in order and changes
 * program and blending where they differ.
 */
#include "engine/render/gl/QuadPrograms.h"

#include "engine/render/gl/ShaderSources.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {

QuadPrograms::QuadPrograms() {
    if (_image.build("quads", shaders::kQuadVertex, shaders::kQuadFragment)) {
        _imageViewProjection = _image.uniform("uViewProjection");
        _image.setSampler("uTexture", 0);
    }
    if (_glyphs.build("glyphs", shaders::kQuadVertex, shaders::kQuadFragment, "#define DISTANCE_FIELD\n")) {
        _glyphViewProjection = _glyphs.uniform("uViewProjection");
        _glyphs.setSampler("uTexture", 0);
    }
}

// A uniform is written to the program in use, hence the `use` first; the value stays with the
// glyph program until set again.
void QuadPrograms::setGlyphShadow(glm::vec2 uvOffset) {
    if (!_glyphs.valid()) return;
    _glyphs.use();
    glUniform2f(_glyphs.uniform("uShadowOffset"), uvOffset.x, uvOffset.y);
}

void QuadPrograms::extend(std::vector<Range>& ranges, GLuint texture, bool glyphs, Blend blend, std::size_t first, std::size_t quads) {
    if (quads == 0) return;
    if (!ranges.empty()) {
        Range& last = ranges.back();
        // The quads must also follow on directly: a range of 3 from quad 0 grows to 5 when 2 more
        // start at quad 3, but not when they start at 4.
        if (last.texture == texture && last.glyphs == glyphs && last.blend == blend && last.first + last.count == first) {
            last.count += quads;
            return;
        }
    }
    ranges.push_back({texture, glyphs, blend, first, quads});
}

void QuadPrograms::draw(QuadBatch& batch, const std::vector<Range>& ranges, const glm::mat4& viewProjection) {
    if (!ready() || ranges.empty()) return;
    batch.upload();
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // -1 equals neither state, so the first range sets both program and blending.
    int bound = -1;
    int blend = -1;
    for (const Range& r : ranges) {
        const int program = r.glyphs ? 1 : 0;
        if (program != bound) {
            bound = program;
            const GlShader& s = r.glyphs ? _glyphs : _image;
            s.use();
            glUniformMatrix4fv(r.glyphs ? _glyphViewProjection : _imageViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        }
        const int b = r.blend == Blend::Additive ? 1 : 0;
        if (b != blend) {
            blend = b;
            // Additive quads add their colour weighted by alpha and leave the target's alpha as it
            // was.
            if (b) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindTexture(GL_TEXTURE_2D, r.texture);
        batch.draw(r.first, r.count);
    }
    glDisable(GL_BLEND);
}

} // namespace engine::gl
