#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

bool takesPresses(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) return true;
        if (const auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget) return true;
    }
    return false;
}

// Searches in reverse draw order, so the first hit is the topmost: later children before
// earlier ones, and an object's children before the object they are drawn over. `object`
// is active and `frame` is its own.
GameObject* hitBranch(GameObject& object, const RectTransform::Frame& frame, glm::vec2 point) {
    for (std::size_t i = object.childCount(); i-- > 0;) {
        GameObject& child = object.child(i);
        if (!child.activeSelf() || child.getComponent<Canvas>()) continue;
        // A group that lets presses through does so for its whole branch.
        if (!CanvasGroup::apply({}, child).blocksRaycasts) continue;
        const auto childFrame = RectTransform::childFrame(frame, child, child.getComponent<RectTransform>());
        if (GameObject* hit = hitBranch(child, childFrame, point)) return hit;
    }
    if (!takesPresses(object)) return nullptr;
    // An element scaled to nothing (the call banner between calls) covers no point at all.
    const Rect r = frame.screenRect();
    return r.width > 0 && r.height > 0 && r.contains(point) ? &object : nullptr;
}

} // namespace

GameObject* GraphicRaycaster::topmostElement(glm::vec2 screen) const {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled()) return nullptr;
    if (!CanvasGroup::stateAt(gameObject()).blocksRaycasts) return nullptr;
    return hitBranch(gameObject(), RectTransform::canvasFrame(*canvas), screen);
}

GameObject* GraphicRaycaster::pick(glm::vec2 screen) {
    GameObject* hit = topmostElement(screen);
    if (!hit) return nullptr;
    GameObject* target = pointerTargetFrom(hit);
    return target ? target : hit;
}

int GraphicRaycaster::priority() const {
    // The sorting order is clamped to the range the common runtime allows, so that no canvas
    // falls below the physics raycaster (priority 0) and no sum overflows.
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    const int order = canvas ? std::clamp(canvas->sortingOrder, -32768, 32767) : 0;
    return kBasePriority + order;
}

} // namespace engine
