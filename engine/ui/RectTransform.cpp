/*
 * Works out UI rectangles on demand, in two stages. `place` resolves anchors, pivot and offsets
 * against the parent in the parent's units; `childFrame` then turns that into a screen mapping by
 * applying the scales gathered so far. `frameOf` recurses up to a canvas or the bare screen and
 * applies one such step per level on the way back, while callers already holding the parent's
 * frame can take the step directly.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Where an object's pivot sits in its parent's frame (relative to the parent's pivot, in the
// parent's units) and how big the object is, before its own scale.
struct Placement {
    glm::vec2 pivotPosition{0};
    glm::vec2 size{0};
    glm::vec2 pivot{0.5f};
};

// Along x, with a parent 200 wide and pivot 0.5, anchors 0 and 0.5, pivot 1 and sizeDelta 10: the
// lower left is -100, the reference -100 + 200 * 0.5 = 0 and the size 110, so the element spans
// -110 to 0.
Placement place(const RectTransform::Frame& parent, const GameObject& object, const RectTransform* rt) {
    // An object without a RectTransform stretches over its parent.
    const glm::vec2 anchorMin = rt ? rt->anchorMin : glm::vec2(0);
    const glm::vec2 anchorMax = rt ? rt->anchorMax : glm::vec2(1);
    const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    const glm::vec2 anchoredPosition = rt ? rt->anchoredPosition : glm::vec2(0);
    const glm::vec2 sizeDelta = rt ? rt->sizeDelta : glm::vec2(0);
    const glm::vec3& local = object.transform().localPosition();

    const glm::vec2 parentLowerLeft = -parent.pivot * parent.size;
    const glm::vec2 anchorReference = parentLowerLeft + parent.size * (anchorMin + (anchorMax - anchorMin) * pivot);
    Placement p;
    p.size = parent.size * (anchorMax - anchorMin) + sizeDelta;
    p.pivotPosition = anchorReference + anchoredPosition + glm::vec2(local.x, local.y);
    p.pivot = pivot;
    return p;
}

RectTransform::Frame screenRoot(const Runtime& runtime) {
    const glm::vec2 screen(runtime.screenSize());
    RectTransform::Frame f;
    f.origin = screen * 0.5f;
    f.scale = glm::vec2(1);
    f.size = screen;
    f.pivot = glm::vec2(0.5f);
    return f;
}

} // namespace

// The pivot takes up the share of the change that keeps offsetMax still. With pivot 0.5, size 100
// and position 0, moving offsetMin from -50 to -30 gives size 80 and position 10, and offsetMax
// stays 50.
void RectTransform::setOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset * (glm::vec2(1) - pivot);
}

void RectTransform::setOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - offsetMax();
    sizeDelta += offset;
    anchoredPosition += offset * pivot;
}

void RectTransform::stretchToParent() {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    anchoredPosition = glm::vec2(0);
    sizeDelta = glm::vec2(0);
}

Rect RectTransform::Frame::screenRect() const {
    glm::vec2 lowerLeft = origin - scale * pivot * size;
    glm::vec2 extent = scale * size;
    // A mirrored scale or a negative size still describes a proper rectangle.
    if (extent.x < 0) { lowerLeft.x += extent.x; extent.x = -extent.x; }
    if (extent.y < 0) { lowerLeft.y += extent.y; extent.y = -extent.y; }
    return {lowerLeft.x, lowerLeft.y, extent.x, extent.y};
}

RectTransform::Frame RectTransform::canvasFrame(const Canvas& canvas) {
    const glm::vec2 screen(canvas.runtime().screenSize());
    const float s = canvas.scaleFactor();
    Frame f;
    f.origin = screen * 0.5f;
    f.scale = glm::vec2(s);
    // In layout units, so that scale * size is the screen again: 1136 pixels at factor 2 are 568
    // units.
    f.size = screen / s;
    f.pivot = glm::vec2(0.5f);
    return f;
}

RectTransform::Frame RectTransform::childFrame(const Frame& parent, const GameObject& object, const RectTransform* rt) {
    const Placement p = place(parent, object, rt);
    const glm::vec3& localScale = object.transform().localScale();
    Frame f;
    // Only the parent's scale moves the pivot; the object's own scale enters f.scale alone, so
    // scaling an element leaves its pivot where it was.
    f.origin = parent.origin + parent.scale * p.pivotPosition;
    f.scale = parent.scale * glm::vec2(localScale.x, localScale.y);
    f.size = p.size;
    f.pivot = p.pivot;
    return f;
}

RectTransform::Frame RectTransform::frameOf(const GameObject& object) {
    // A canvas ends the climb even when it has parents, and its own placement fields are not read.
    if (const Canvas* canvas = object.getComponent<Canvas>()) return canvasFrame(*canvas);
    const GameObject* parent = object.parent();
    const Frame parentFrame = parent ? frameOf(*parent) : screenRoot(object.runtime());
    return childFrame(parentFrame, object, object.getComponent<RectTransform>());
}

Rect RectTransform::rect() const {
    const GameObject& self = gameObject();
    if (const Canvas* canvas = self.getComponent<Canvas>()) {
        const Frame f = canvasFrame(*canvas);
        const glm::vec2 lowerLeft = -f.pivot * f.size;
        return {lowerLeft.x, lowerLeft.y, f.size.x, f.size.y};
    }
    const GameObject* parent = self.parent();
    const Frame parentFrame = parent ? frameOf(*parent) : screenRoot(self.runtime());
    const Placement p = place(parentFrame, self, this);
    const glm::vec2 lowerLeft = p.pivotPosition - p.pivot * p.size;
    return {lowerLeft.x, lowerLeft.y, p.size.x, p.size.y};
}

Rect RectTransform::screenRect() const { return frameOf(gameObject()).screenRect(); }

} // namespace engine
