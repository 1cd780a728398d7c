#pragma once
// What a canvas shows in one frame, in draw order, for the renderer: textured or flat
// quads and texts, each with its screen rectangle in pixels (origin bottom-left) and its
// final colour (tints and canvas-group alpha applied). A sliced image arrives as its nine
// quads, so the renderer only ever draws plain quads and text runs.
//
// The items point into the components and sprites they came from (texture, text); they are
// meant to be drawn in the frame they were built, before the game runs again. clear() keeps
// the capacity, so a list reused every frame stops allocating once it has grown.

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec4.hpp>

#include <string_view>
#include <vector>

namespace engine {

struct UIDrawItem {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    Rect rect;
    glm::vec4 color{1};

    // Quad: null texture draws the flat colour.
    const Texture* texture = nullptr;
    glm::vec4 uv{0, 0, 1, 1}; // x, y, width, height in texture space

    // Text: sizes in pixels; with bestFit, fontSize is the largest size to try and
    // minFontSize the smallest.
    std::string_view text;
    float fontSize = 0;
    float minFontSize = 0;
    bool bestFit = false;
    bool bold = false;
    TextAlignment alignment = TextAlignment::UpperLeft;
};

class UIDrawList {
public:
    UIDrawList() { _items.reserve(64); }

    void clear() { _items.clear(); }
    void add(const UIDrawItem& item) { _items.push_back(item); }
    // Zero-area quads and fully transparent items are dropped: they would draw nothing.
    void addQuad(const Rect& rect, const glm::vec4& color, const Texture* texture, const glm::vec4& uv);
    void addText(const Rect& rect, const glm::vec4& color, const Text& text, float pixelsPerUnit);
    const std::vector<UIDrawItem>& items() const { return _items; }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    const UIDrawItem& operator[](std::size_t i) const { return _items[i]; }

private:
    std::vector<UIDrawItem> _items;
};

} // namespace engine
