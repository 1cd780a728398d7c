/*
 * Turns a string into positioned glyph quads. Breaking and measuring work in em units, so a wrap
 * width is the rectangle's width divided by the font size, and results are multiplied by the size
 * when placed. Both fits() and layout() refill the same line list, so the lines held are those of
 * whichever ran last; the quads and bounds change in layout() alone.
 */
#include "engine/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {
// Sizes are compared with a little slack so that a text measured to fit exactly still does.
constexpr float kSlack = 0.01f;
} // namespace

TextLayout::TextLayout() {
    _lines.reserve(16);
    _quads.reserve(256);
}

// Adds up advances and the kerning between neighbours for the bytes from begin to end.
// nextCodepoint moves i on, which is why the loop has no step of its own.
float TextLayout::width(FontFace& face, std::string_view text, std::size_t begin, std::size_t end) const {
    float w = 0;
    const Glyph* previous = nullptr;
    for (std::size_t i = begin; i < end;) {
        const Glyph& g = face.glyph(nextCodepoint(text.data(), end, i));
        if (previous) w += face.kerning(*previous, g);
        w += g.advance;
        previous = &g;
    }
    return w;
}

// Fills lines greedily, paragraph by paragraph. The <= in the loop lets an empty text, or one
// ending in a newline, still give a final empty line, so there is at least one line and size() - 1
// cannot wrap round.
void TextLayout::breakLines(FontFace& face, std::string_view text, float wrapEm) {
    _lines.clear();
    std::size_t paragraph = 0;
    while (paragraph <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraph);
        if (paragraphEnd == std::string_view::npos) paragraphEnd = text.size();
        std::size_t lineStart = paragraph, lastWordEnd = paragraph, pos = paragraph;
        while (pos < paragraphEnd) {
            std::size_t wordStart = pos;
            while (wordStart < paragraphEnd && text[wordStart] == ' ') ++wordStart;
            std::size_t wordEnd = wordStart;
            while (wordEnd < paragraphEnd && text[wordEnd] != ' ') ++wordEnd;
            if (wordStart == wordEnd) break; // trailing spaces
            // A line breaks only once it holds a word, so a word wider than the wrap width gets a
            // line to itself. With glyphs 1 em wide, no kerning and a wrap of 5, "aa bb cc" keeps
            // "aa bb" (5) and moves "cc" down, as 8 is too wide.
            if (wrapEm > 0 && lastWordEnd > lineStart && width(face, text, lineStart, wordEnd) > wrapEm) {
                _lines.push_back({lineStart, lastWordEnd, width(face, text, lineStart, lastWordEnd)});
                lineStart = wordStart;
            }
            lastWordEnd = wordEnd;
            pos = wordEnd;
        }
        _lines.push_back({lineStart, lastWordEnd, width(face, text, lineStart, lastWordEnd)});
        // Steps over the newline; after the last paragraph this passes text.size() and ends the
        // loop.
        paragraph = paragraphEnd + 1;
    }
}

bool TextLayout::fits(FontFace& face, std::string_view text, Rect rect, float size) {
    if (size <= 0) return false;
    breakLines(face, text, rect.width > 0 ? rect.width / size : 0);
    // Wrapping cannot split a single long word, so line widths are still checked here.
    if (rect.width > 0)
        for (const Line& l : _lines)
            if (l.width * size > rect.width + kSlack) return false;
    const float blockHeight = (static_cast<float>(_lines.size() - 1) * face.lineHeight() + face.ascent() - face.descent()) * size;
    return rect.height <= 0 || blockHeight <= rect.height + kSlack;
}

float TextLayout::layout(FontFace& face, const Request& r) {
    _quads.clear();
    float size = std::max(r.fontSize, 1.0f);
    if (r.bestFit) {
        int lo = static_cast<int>(std::floor(std::max(std::min(r.minFontSize, r.fontSize), 1.0f)));
        int hi = static_cast<int>(std::floor(std::max(r.fontSize, 1.0f)));
        int best = lo;
        // Binary search over whole sizes, relying on smaller sizes fitting wherever a larger one
        // does. If 16 is the largest fit between 10 and 20, it tries 15, 18, 16 and 17 and keeps
        // 16. When nothing fits, best stays at the lower end.
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(face, r.text, r.rect, static_cast<float>(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // The search's last trial may have been a size that failed, so the lines are broken again for
    // the chosen one.
    breakLines(face, r.text, r.rect.width > 0 ? r.rect.width / size : 0);

    const int alignment = static_cast<int>(r.alignment);
    // Relies on the enumeration running row by row from the top, left to right: value 5 gives row
    // 1, column 2, the middle right.
    const int row = alignment / 3, column = alignment % 3;
    const float lineHeight = face.lineHeight() * size;
    const float blockHeight = static_cast<float>(_lines.size() - 1) * lineHeight + (face.ascent() - face.descent()) * size;
    const float rectTop = r.rect.y + r.rect.height;
    // With y up, the block hangs down from top. For a middle row, a rectangle at y 100 of height
    // 50 and a block of 20 give 135, leaving 15 free above and below.
    const float top = row == 0 ? rectTop : row == 1 ? r.rect.y + (r.rect.height + blockHeight) * 0.5f : r.rect.y + blockHeight;
    float widest = 0;
    for (std::size_t k = 0; k < _lines.size(); ++k) {
        const Line& line = _lines[k];
        const float w = line.width * size;
        widest = std::max(widest, w);
        const float baseline = top - face.ascent() * size - static_cast<float>(k) * lineHeight;
        float pen = column == 0 ? r.rect.x : column == 1 ? r.rect.x + (r.rect.width - w) * 0.5f : r.rect.x + r.rect.width - w;
        const Glyph* previous = nullptr;
        for (std::size_t i = line.begin; i < line.end;) {
            const Glyph& g = face.glyph(nextCodepoint(r.text.data(), line.end, i));
            if (previous) pen += face.kerning(*previous, g) * size;
            // A glyph with nothing to draw adds no quad but still moves the pen.
            if (g.visible)
                _quads.push_back({{pen + g.planeMin.x * size, baseline + g.planeMin.y * size},
                                  {pen + g.planeMax.x * size, baseline + g.planeMax.y * size},
                                  g.uvMin,
                                  g.uvMax});
            pen += g.advance * size;
            previous = &g;
        }
    }
    const float left = column == 0 ? r.rect.x : column == 1 ? r.rect.x + (r.rect.width - widest) * 0.5f : r.rect.x + r.rect.width - widest;
    _bounds = {left, top - blockHeight, widest, blockHeight};
    return size;
}

} // namespace engine::gl
