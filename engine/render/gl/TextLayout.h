#pragma once
// Places the glyphs of a UI text in its rectangle: lines broken at explicit newlines and,
// when the rectangle has a width, between words that would overflow it; one of nine
// alignments; with best fit, the largest whole pixel size between the smallest and the
// largest that fits the rectangle (the smallest when none does). Reuses its buffers, so
// laying out the same texts every frame allocates nothing.

#include "engine/render/gl/FontAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec2.hpp>

#include <string_view>
#include <vector>

namespace engine::gl {

struct GlyphQuad {
    glm::vec2 min{0}, max{0};     // pixels (or the caller's units), y up
    glm::vec2 uvMin{0}, uvMax{0};
};

class TextLayout {
public:
    TextLayout();

    struct Request {
        std::string_view text;
        Rect rect;
        float fontSize = 14;
        float minFontSize = 14;
        bool bestFit = false;
        TextAlignment alignment = TextAlignment::UpperLeft;
    };

    // Lays the text out and returns the pixel size used; quads() holds the glyphs.
    float layout(FontFace& face, const Request& request);
    const std::vector<GlyphQuad>& quads() const { return _quads; }
    // The box the laid-out lines cover (not the glyphs' ink).
    Rect bounds() const { return _bounds; }
    std::size_t lineCount() const { return _lines.size(); }

    // Whether the text at `size` fits `rect` (lines within its width, block within its height).
    bool fits(FontFace& face, std::string_view text, Rect rect, float size);

private:
    struct Line {
        std::size_t begin = 0, end = 0; // byte range, trailing spaces excluded
        float width = 0;                // em units
    };
    // Breaks `text` into _lines for a wrap width in em units (0: no wrapping).
    void breakLines(FontFace& face, std::string_view text, float wrapEm);
    float width(FontFace& face, std::string_view text, std::size_t begin, std::size_t end) const;

    std::vector<Line> _lines;
    std::vector<GlyphQuad> _quads;
    Rect _bounds;
};

} // namespace engine::gl
