#pragma once
// The layout rectangle of a UI element, relative to the rectangle of its parent: two anchors
// (normalised points of the parent's rectangle that the element's corners follow), a pivot
// (the normalised point of the element that the anchored position places and that the local
// scale scales about), the anchored position and the size beyond the anchors' span.
//
// Placement belongs to this component; the object's Transform contributes its local scale
// (which scales the element and its children about the pivot: the banner's pop-in tween
// animates it) and, as an extra offset, the x and y of its local position, so that code
// moving a UI object through its transform moves it by as much. Rotation is not applied.
//
// Nothing is cached: the fields are plain values (a tween writes anchoredPosition every
// frame), and the rectangles are worked out on demand from the chain of parents up to the
// canvas. A parent object without a RectTransform counts as one stretched over its own
// parent's rectangle.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class Canvas;

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    glm::vec2 size() const { return {width, height}; }
    // Edges included, so that adjacent elements leave no gap a press could fall through.
    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    // Lower-left and upper-right corners relative to the anchors. Setting one moves that
    // corner only, as the layout tools of the common runtime do.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
    void setOffsetMin(glm::vec2 value);
    void setOffsetMax(glm::vec2 value);
    // Anchors spread over the whole parent and both offsets zero: the element fills it.
    void stretchToParent();

    // The element's rectangle in its parent's space (origin at the parent's pivot), in the
    // parent's units, before this element's own scale. Its size is the element's size.
    Rect rect() const;
    // The element as it appears on the screen, in pixels, origin bottom-left: through every
    // parent up to the canvas, with the canvas scale factor and all the local scales.
    Rect screenRect() const;

    // How one element maps onto the screen: a point q of the element (in its own units,
    // relative to its pivot) is at origin + scale * q on the screen. The canvas and the
    // raycaster carry this down the hierarchy instead of walking up once per element.
    struct Frame {
        glm::vec2 origin{0};   // screen position of the pivot, pixels
        glm::vec2 scale{1};    // pixels per unit: canvas scale factor times the local scales
        glm::vec2 size{0};     // in the element's own units
        glm::vec2 pivot{0.5f}; // normalised

        Rect screenRect() const;
    };
    // The frame of a canvas's root: the whole screen.
    static Frame canvasFrame(const Canvas& canvas);
    // The frame of `object` inside its parent's frame; `rt` is the object's RectTransform or
    // null (then the object stretches over its parent).
    static Frame childFrame(const Frame& parent, const GameObject& object, const RectTransform* rt);
    // The frame of any object, found by walking up to its canvas (or, with no canvas above,
    // to a screen-sized root at scale 1).
    static Frame frameOf(const GameObject& object);
};

} // namespace engine
