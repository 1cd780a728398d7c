#pragma once
// The two faces the game writes with (regular and bold), rendered into one single-channel
// atlas of signed distance fields, so that text stays sharp and smoothly anti-aliased at
// any size, on the screen and in the 3-D scene. A glyph is rendered the first time it is
// asked for (start-up pays only for the characters shown); the rows it touched are marked
// for upload. Covers printable ASCII and Latin-1; any other character shows as '?'. CPU
// side only: the renderer uploads pixels(). A glyph's texture coordinates change when the
// atlas grows, so whatever was laid out before that is laid out again.

#include "engine/platform/MappedFile.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gl {

// A glyph's box and advance in em units (multiply by the pixel size), y up from the
// baseline, and where its field lies in the atlas.
struct Glyph {
    float advance = 0;
    glm::vec2 planeMin{0}, planeMax{0};
    glm::vec2 uvMin{0}, uvMax{0};
    int index = 0;        // the font's glyph index, for kerning
    bool visible = false; // has an outline (a space has none)
    bool known = false;   // looked up (and rendered, if it has an outline)
};

class FontAtlas;

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Vertical metrics in em units: ascent above the baseline, descent below it (negative).
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float lineGap() const { return _lineGap; }
    float lineHeight() const { return _ascent - _descent + _lineGap; }
    float capHeight() const { return _capHeight; }

    // Renders the glyph into the atlas on first use.
    const Glyph& glyph(std::uint32_t codepoint);
    // Extra advance between two glyphs, em units.
    float kerning(const Glyph& left, const Glyph& right) const;

private:
    friend class FontAtlas;
    struct Info;
    void bake(Glyph& glyph, std::uint32_t codepoint);

    std::unique_ptr<Info> _info;
    FontAtlas* _atlas = nullptr;
    std::unique_ptr<MappedFile> _data; // the face's file, which stb_truetype reads in place
    std::array<Glyph, 256> _glyphs{};
    float _ascent = 0.8f, _descent = -0.2f, _lineGap = 0, _capHeight = 0.7f;
    float _unitsToEm = 0;
};

class FontAtlas {
public:
    static constexpr int kEmPixels = 48; // size the fields are rendered at
    static constexpr int kPadding = 8;   // field reach beyond the outline, atlas pixels
    // The atlas starts with room for what most screens show and doubles its rows as glyphs
    // need them, up to what every covered character of both faces takes.
    static constexpr int kWidth = 2048, kFirstHeight = 256, kMaxHeight = 1024;

    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `directory`. Without a bold face
    // the regular one serves for both; without a regular face nothing is loaded (false; a
    // file that is there but is no font is also logged).
    bool load(const std::filesystem::path& directory);
    bool ready() const { return _regular != nullptr; }
    FontFace& face(bool bold) { return bold && _bold ? *_bold : *_regular; }

    // Renders every character a text shows now, so a later frame does not (optional).
    void prepare(std::string_view text, bool bold);
    // Renders up to `glyphs` more of the characters most screens show (digits, letters and
    // common punctuation, in both faces); false once all are in. The start renders only what
    // its first frame shows (each glyph's field costs about a millisecond on a phone) and the
    // frames after it the rest, a few at a time, so that the next screens find them.
    bool prepareCommon(int glyphs);

    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<std::uint8_t>& pixels() const { return _pixels; }
    // The texture coordinates from a glyph's pixel to the part that shades it (down and to
    // the right): they change as the atlas grows.
    glm::vec2 glyphShadowOffset() const;
    // Rows changed since the last call to clearDirty(): [first, end); empty when equal.
    int dirtyFirstRow() const { return _dirtyFirst; }
    int dirtyEndRow() const { return _dirtyEnd; }
    void clearDirty() { _dirtyFirst = _dirtyEnd = 0; }
    // How far the field reaches on either side of an outline, in em units: the text
    // shaders turn it into an anti-aliasing width.
    static float fieldReachEm() { return static_cast<float>(kPadding) / static_cast<float>(kEmPixels); }

private:
    friend class FontFace;
    std::unique_ptr<FontFace> loadFace(const std::filesystem::path& file);
    // Room for a w x h field: its lower-left atlas pixel, or false when the atlas is full.
    bool allocate(int w, int h, int& x, int& y);
    // Twice the rows; the glyphs already rendered keep their pixels, their coordinates follow.
    void grow();

    std::unique_ptr<FontFace> _regular, _bold;
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    int _dirtyFirst = 0, _dirtyEnd = 0;
    bool _full = false;
    std::size_t _commonDone = 0; // of the common characters, regular then bold
};

// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes give U+FFFD.
std::uint32_t nextCodepoint(const char* text, std::size_t size, std::size_t& i);

} // namespace engine::gl
