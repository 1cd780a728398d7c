/*
 * Works out the scale between layout units and screen pixels, and fills a draw list by walking the
 * object tree. scaleFactorFor holds the arithmetic, which scaleFactor and size apply to the
 * current screen. buildDrawList starts drawBranch with the canvas's frame and group state; each
 * level derives its children's frames and states from its own, so no element has to climb back to
 * the root.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// `object` is active, `frame` and `groups` are its own.
void drawBranch(const GameObject& object, const RectTransform::Frame& frame, CanvasGroup::State groups,
                UIDrawList& out) {
    if (groups.alpha <= 0) return; // nothing below can show
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) image->appendTo(frame, groups.alpha, out);
        else if (const auto* text = dynamic_cast<const Text*>(c.get())) text->appendTo(frame, groups.alpha, out);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        if (!child.activeSelf() || child.getComponent<Canvas>()) continue;
        drawBranch(child, RectTransform::childFrame(frame, child, child.getComponent<RectTransform>()),
                   CanvasGroup::apply(groups, child), out);
    }
}

} // namespace

float Canvas::scaleFactorFor(glm::vec2 screen, glm::vec2 referenceResolution, float match, ScreenMatchMode mode) {
    // A layout without a usable reference is shown at one pixel per unit rather than
    // at an infinite or undefined scale.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) return 1;
    // NaN is replaced first, because clamp would pass it through.
    const float m = std::clamp(std::isnan(match) ? 0.0f : match, 0.0f, 1.0f);
    // On a 2272 x 640 screen with a 1136 x 640 reference the logs are 1 and 0: match 0 gives 2,
    // match 0.5 about 1.41 and match 1 gives 1. Expand also gives 1.
    const float logWidth = PortableMath::log2(screen.x / referenceResolution.x);
    const float logHeight = PortableMath::log2(screen.y / referenceResolution.y);
    if (mode == ScreenMatchMode::Expand) return PortableMath::exp2(std::min(logWidth, logHeight));
    return PortableMath::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::scaleFactor() const {
    return scaleFactorFor(glm::vec2(runtime().screenSize()), referenceResolution, matchWidthOrHeight, screenMatchMode);
}

Camera* Canvas::drawingCamera() const {
    Camera* camera = worldCamera.get();
    return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

glm::vec2 Canvas::size() const { return glm::vec2(runtime().screenSize()) / scaleFactor(); }

void Canvas::buildDrawList(UIDrawList& out) const {
    out.clear();
    if (!isActiveAndEnabled()) return;
    // stateAt includes groups above the canvas object, so a nested canvas still fades with the
    // outer groups although the outer walk skips it.
    drawBranch(gameObject(), RectTransform::canvasFrame(*this), CanvasGroup::stateAt(gameObject()), out);
}

} // namespace engine
