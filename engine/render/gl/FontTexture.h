#pragma once
// The font atlas on the GPU: created from the atlas's pixels, then brought up to date with
// the rows that newly rendered glyphs touched, before the texts that use them are drawn.

#include "engine/render/gl/FontAtlas.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine::gl {

class FontTexture {
public:
    explicit FontTexture(FontAtlas& atlas);
    ~FontTexture();
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;

    // Uploads the rows changed since the last call.
    void update();
    GLuint id() const { return _id; }
    std::size_t bytes() const { return _bytes; }

private:
    FontAtlas& _atlas;
    GLuint _id = 0;
    std::size_t _bytes = 0;
};

} // namespace engine::gl
