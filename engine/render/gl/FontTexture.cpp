/*
 * Keeps a single-channel GL texture equal to the CPU glyph atlas. Construction uploads the whole
 * atlas, update() later sends just the band of rows marked dirty, and both clear the marks once
 * the pixels are handed over. The atlas has one set of marks, so a second texture on the same
 * atlas would miss rows.
 */
#include "engine/render/gl/FontTexture.h"

namespace engine::gl {

FontTexture::FontTexture(FontAtlas& atlas) : _atlas(atlas) {
    glGenTextures(1, &_id);
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With no font loaded a single zero texel stands in, so the texture can still be bound and
    // sampled.
    const int w = atlas.ready() ? atlas.width() : 1, h = atlas.ready() ? atlas.height() : 1;
    const unsigned char blank = 0;
    _bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.ready() ? atlas.pixels().data() : &blank);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.clearDirty();
}

FontTexture::~FontTexture() { glDeleteTextures(1, &_id); }

void FontTexture::update() {
    if (!_atlas.ready() || _atlas.dirtyEndRow() <= _atlas.dirtyFirstRow()) return;
    // Growth shows as a changed byte count: 2048 x 256 is 524288, and doubling the rows gives
    // 1048576.
    if (static_cast<std::size_t>(_atlas.width()) * static_cast<std::size_t>(_atlas.height()) != _bytes) {
        // The atlas grew: a texture of its new size, all of it.
        _bytes = static_cast<std::size_t>(_atlas.width()) * static_cast<std::size_t>(_atlas.height());
        glBindTexture(GL_TEXTURE_2D, _id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.width(), _atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE, _atlas.pixels().data());
        _atlas.clearDirty();
        return;
    }
    const int first = _atlas.dirtyFirstRow(), rows = _atlas.dirtyEndRow() - first;
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With dirty rows [40, 56) in a 2048-wide atlas, 16 rows are sent, starting at byte 81920.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, _atlas.width(), rows, GL_RED, GL_UNSIGNED_BYTE,
                    _atlas.pixels().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(_atlas.width()));
    _atlas.clearDirty();
}

} // namespace engine::gl
