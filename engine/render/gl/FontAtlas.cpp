/*
 * Renders glyphs on demand as distance fields and packs them into one atlas that both faces share.
 * glyph() bakes a character on first use: bake() gets a place from the atlas, copies the field in,
 * widens the range of dirty rows and stores metrics and texture coordinates. When room runs out
 * the atlas grows in height, which changes the v coordinates of glyphs already baked, so
 * coordinates copied earlier have to be fetched again.
 */
#include "engine/render/gl/FontAtlas.h"

#include "engine/core/Log.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>

namespace engine::gl {

// Defined here so the stb type stays out of the header; the constructor and destructor come after
// it because unique_ptr needs the complete type.
struct FontFace::Info {
    stbtt_fontinfo font{};
};

FontFace::FontFace() : _info(std::make_unique<Info>()) {}
FontFace::~FontFace() = default;

const Glyph& FontFace::glyph(std::uint32_t codepoint) {
    const bool covered = codepoint >= 32 && codepoint < _glyphs.size() && (codepoint < 127 || codepoint >= 160);
    if (!covered) codepoint = '?';
    Glyph& g = _glyphs[codepoint];
    if (!g.known) bake(g, codepoint);
    // A character the font lacks is shown as '?'. Excluding '?' itself prevents endless recursion
    // in a font without one.
    if (g.index == 0 && codepoint != '?') return glyph('?');
    return g;
}

float FontFace::kerning(const Glyph& left, const Glyph& right) const {
    if (!left.index || !right.index) return 0;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_info->font, left.index, right.index)) * _unitsToEm;
}

// Decodes one UTF-8 sequence and moves i past it; i must be below size on entry. The bytes C3 A9
// give 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
std::uint32_t nextCodepoint(const char* s, std::size_t size, std::size_t& i) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || b0 > 0xF4) return kReplacement;
    std::uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed: the next call starts at it, so a broken sequence
        // does not swallow the character that follows.
        if (i >= size || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::unique_ptr<FontFace> FontAtlas::loadFace(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    auto face = std::make_unique<FontFace>();
    // stb_truetype keeps a pointer into this data instead of copying it, so the mapping has to
    // live as long as the face.
    face->_data = std::make_unique<MappedFile>(file);
    const unsigned char* data = face->_data->data();
    const int offset = face->_data->empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&face->_info->font, data, offset)) {
        Log::error("renderer: " + file.string() + " is not a font it can read");
        return nullptr;
    }
    stbtt_fontinfo& f = face->_info->font;
    // Factor from font units to ems, for example 1/2048 in a font with 2048 units per em.
    face->_unitsToEm = stbtt_ScaleForMappingEmToPixels(&f, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
    face->_ascent = static_cast<float>(ascent) * face->_unitsToEm;
    face->_descent = static_cast<float>(descent) * face->_unitsToEm;
    face->_lineGap = static_cast<float>(gap) * face->_unitsToEm;
    int x0, y0, x1, y1;
    if (stbtt_GetCodepointBox(&f, 'H', &x0, &y0, &x1, &y1)) face->_capHeight = static_cast<float>(y1) * face->_unitsToEm;
    return face;
}

void FontFace::bake(Glyph& g, std::uint32_t codepoint) {
    // Set before any early exit, so a missing character or one refused by a full atlas is not
    // tried again on every use.
    g.known = true;
    stbtt_fontinfo& f = _info->font;
    g.index = stbtt_FindGlyphIndex(&f, static_cast<int>(codepoint));
    if (g.index == 0 && codepoint != '?') return;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * _unitsToEm;

    constexpr int em = FontAtlas::kEmPixels, pad = FontAtlas::kPadding;
    const float scale = stbtt_ScaleForMappingEmToPixels(&f, static_cast<float>(em));
    const float toEm = 1.0f / static_cast<float>(em);
    // 128 on the outline, falling by this much per pixel: 0 at `pad` pixels outside.
    const float falloff = 128.0f / static_cast<float>(pad);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* field = stbtt_GetGlyphSDF(&f, scale, g.index, pad, 128, falloff, &w, &h, &xoff, &yoff);
    if (!field) return; // no outline (a space): advance only
    int x = 0, y = 0;
    if (_atlas->allocate(w, h, x, y)) {
        FontAtlas& a = *_atlas;
        // Atlas rows run from the bottom, as GL samples them; the field's rows from the top.
        for (int row = 0; row < h; ++row)
            std::copy(field + row * w, field + row * w + w,
                      &a._pixels[static_cast<std::size_t>(y + h - 1 - row) * static_cast<std::size_t>(a._width) + static_cast<std::size_t>(x)]);
        a._dirtyFirst = a._dirtyEnd > a._dirtyFirst ? std::min(a._dirtyFirst, y) : y;
        a._dirtyEnd = std::max(a._dirtyEnd, y + h);
        g.visible = true;
        // The field's offsets count downwards from the baseline, plane coordinates upwards: yoff =
        // -30 with h = 40 puts the bottom at -10 and the top at 30 pixels, which toEm turns into
        // ems.
        g.planeMin = {static_cast<float>(xoff) * toEm, -static_cast<float>(yoff + h) * toEm};
        g.planeMax = {static_cast<float>(xoff + w) * toEm, -static_cast<float>(yoff) * toEm};
        // The height has to be read after allocate(), which may have grown the atlas.
        const float iw = 1.0f / static_cast<float>(a._width), ih = 1.0f / static_cast<float>(a._height);
        g.uvMin = {static_cast<float>(x) * iw, static_cast<float>(y) * ih};
        g.uvMax = {static_cast<float>(x + w) * iw, static_cast<float>(y + h) * ih};
    }
    stbtt_FreeSDF(field, nullptr);
}

// Fills rows from left to right, leaving a pixel between glyphs so that filtering does not pick up
// a neighbour. A row is as tall as its tallest glyph; one that does not fit in the remaining width
// starts a new row.
bool FontAtlas::allocate(int w, int h, int& x, int& y) {
    if (_penX + w + 1 > _width) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    while (_penY + h + 1 > _height && _height < kMaxHeight) grow();
    // No room even at the maximum height: x and y stay untouched, and _full limits the error to
    // one message.
    if (_penY + h + 1 > _height) {
        if (!_full) Log::error("renderer: the font atlas is full; further characters are left out");
        _full = true;
        return false;
    }
    x = _penX;
    y = _penY;
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    return true;
}

void FontAtlas::grow() {
    const int height = std::min(_height * 2, kMaxHeight);
    // Rows run from the bottom: the new ones go after the old in memory.
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(height), 0);
    // Glyphs keep their texels but cover a smaller share of the height: from 512 to 1024 rows, v =
    // 0.8 becomes 0.4.
    const float shrink = static_cast<float>(_height) / static_cast<float>(height);
    for (FontFace* face : {_regular.get(), _bold.get()}) {
        if (!face) continue;
        for (Glyph& g : face->_glyphs) {
            g.uvMin.y *= shrink;
            g.uvMax.y *= shrink;
        }
    }
    _height = height;
    // Old rows count as changed too, since the whole picture has a new size.
    _dirtyFirst = 0;
    _dirtyEnd = height;
}

glm::vec2 FontAtlas::glyphShadowOffset() const {
    if (!ready()) return glm::vec2(0);
    // A twentieth of an em to the right and down (atlas rows run upwards).
    const float texels = 0.05f * static_cast<float>(kEmPixels);
    return {-texels / static_cast<float>(_width), texels / static_cast<float>(_height)};
}

void FontAtlas::prepare(std::string_view text, bool bold) {
    if (!ready()) return;
    FontFace& f = face(bold);
    for (std::size_t i = 0; i < text.size();) f.glyph(nextCodepoint(text.data(), text.size(), i));
}

bool FontAtlas::load(const std::filesystem::path& directory) {
    _regular = loadFace(directory / "DejaVuSans.ttf");
    if (!_regular) return false;
    _bold = loadFace(directory / "DejaVuSans-Bold.ttf");
    _width = kWidth;
    _height = kFirstHeight;
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), 0);
    _penX = _penY = 1;
    _rowHeight = 0;
    _full = false;
    // bake() goes through this pointer, so no glyph may be requested before it is set, and the
    // atlas must stay at this address.
    _regular->_atlas = this;
    if (_bold) _bold->_atlas = this;
    _commonDone = 0;
    return true;
}

// Bakes at most the given number of glyphs per call, resuming at _commonDone, and returns true
// while characters remain. The counter runs through both faces: with 68 characters, 70 means the
// bold face and index 2, the digit '2'.
bool FontAtlas::prepareCommon(int glyphs) {
    constexpr std::string_view common = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!?.,:-";
    if (!ready()) return false;
    for (; _commonDone < 2 * common.size() && glyphs > 0; ++_commonDone) {
        FontFace& f = face(_commonDone >= common.size());
        const auto c = static_cast<unsigned char>(common[_commonDone % common.size()]);
        if (f._glyphs[c].known) continue; // a text asked for it already
        f.glyph(c);
        --glyphs;
    }
    return _commonDone < 2 * common.size();
}

} // namespace engine::gl
