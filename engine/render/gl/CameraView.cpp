/*
 * Turns a camera's projection into what the passes use: matrices, axes, a whole-pixel viewport and
 * three sky colours. The viewport's edges are rounded and clamped in screen pixels first, then
 * scaled.
 */
#include "engine/render/gl/CameraView.h"

#include "engine/render/gl/RenderList.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

CameraView CameraView::from(const CameraProjection& p, glm::ivec2 screen, const glm::vec3& background, float scale) {
    CameraView v;
    v.projection = p;
    v.view = p.viewMatrix();
    v.proj = p.projectionMatrix();
    v.viewProjection = v.proj * v.view;
    v.position = p.position;
    v.right = p.right();
    v.up = p.up();
    v.forward = p.forward();
    // Whole pixels, inside the screen.
    const int x0 = std::clamp(static_cast<int>(std::lround(p.pixelRect.x)), 0, screen.x);
    const int y0 = std::clamp(static_cast<int>(std::lround(p.pixelRect.y)), 0, screen.y);
    // Rounds the far edge, not the width, so cameras that meet at 100.5 both get 101 and leave no
    // gap.
    const int x1 = std::clamp(static_cast<int>(std::lround(p.pixelRect.x + p.pixelRect.z)), 0, screen.x);
    const int y1 = std::clamp(static_cast<int>(std::lround(p.pixelRect.y + p.pixelRect.w)), 0, screen.y);
    v.viewport = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (scale != 1) {
        // Scales edges for the same reason: at 0.75, edge 541 becomes 406 for the cameras on both
        // sides of it.
        const auto scaled = [scale](int a) { return static_cast<int>(std::lround(static_cast<float>(a) * scale)); };
        v.viewport = {scaled(x0), scaled(y0), std::max(0, scaled(x1) - scaled(x0)), std::max(0, scaled(y1) - scaled(y0))};
    }
    // A sky from the background colour: that colour overhead, paler towards the horizon,
    // and a muted, darker tone below it.
    const glm::vec3 bg = glm::clamp(background, glm::vec3(0), glm::vec3(1));
    // Mixed before the conversion to linear: a background red of 0.5 gives 0.425 here and 0.758 at
    // the horizon.
    v.zenith = toLinear(bg * 0.85f);
    v.horizon = toLinear(glm::mix(bg, glm::vec3(0.93f, 0.96f, 1.0f), 0.6f));
    v.ground = toLinear(glm::mix(bg, glm::vec3(0.42f, 0.47f, 0.4f), 0.7f));
    return v;
}

} // namespace engine::gl
