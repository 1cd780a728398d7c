#include "engine/ui/UIDrawList.h"

#include <cmath>

namespace engine {

void UIDrawList::addQuad(const Rect& rect, const glm::vec4& color, const Texture* texture, const glm::vec4& uv) {
    if (rect.width <= 0 || rect.height <= 0 || color.w <= 0) return;
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Quad;
    item.rect = rect;
    item.color = color;
    item.texture = texture;
    item.uv = uv;
    _items.push_back(item);
}

void UIDrawList::addText(const Rect& rect, const glm::vec4& color, const Text& text, float pixelsPerUnit) {
    const float scale = std::fabs(pixelsPerUnit);
    // A zero scale (a banner shrunk away) draws nothing; a zero-sized rectangle at a real
    // scale still anchors the text for the renderer.
    if (text.text.empty() || color.w <= 0 || scale <= 0) return;
    UIDrawItem item;
    item.kind = UIDrawItem::Kind::Text;
    item.rect = rect;
    item.color = color;
    item.text = text.text;
    item.bestFit = text.bestFit;
    item.fontSize = (text.bestFit ? text.maxSize : text.fontSize) * scale;
    item.minFontSize = (text.bestFit ? text.minSize : text.fontSize) * scale;
    item.bold = text.bold;
    item.alignment = text.alignment;
    _items.push_back(item);
}

} // namespace engine
