#pragma once
// The root of a 2-D screen layout, drawn over the whole screen on top of the 3-D scene. The
// layout is authored for a reference resolution (the game's is 1136 x 640) and scaled to
// the real screen the way the common runtime's canvas scaler does: the scale factor blends,
// in log space, the width ratio (match 0) and the height ratio (match 1), so a layout keeps
// its proportions on screens of other shapes. The canvas's own rectangle is the screen
// divided by that factor; a RectTransform on the canvas object is ignored. Or, expanding,
// the factor is the smaller of the two ratios: the canvas is then at least the reference in
// both directions, so a layout that fits the reference fits every shape, with the extra
// room on the long side.
//
// The elements are drawn in hierarchy order, depth-first, later siblings over earlier
// ones; canvases with a higher sortingOrder are drawn over lower ones. A canvas nested in
// another is a root of its own: the outer canvas neither draws nor ray-casts into it.
//
// A canvas given a worldCamera is drawn in that camera's pass instead, at its end, clipped
// to the camera's rectangle; cameras of a higher depth then draw over it. That is how a
// screen puts a 3-D window over its 2-D background (the carousels). Its layout still spans
// the whole screen, and while the camera is off the canvas is drawn over the picture again.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

class Camera;
class UIDrawList;

enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1 };

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1136, 640};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0; // 0: follow the width, 1: follow the height (clamped)
    int sortingOrder = 0;
    Ref<Camera> worldCamera;

    // The camera whose pass draws this canvas: worldCamera while it is active and enabled,
    // otherwise none (drawn over the finished picture).
    Camera* drawingCamera() const;

    // Screen pixels per layout unit at the current screen size.
    float scaleFactor() const;
    static float scaleFactorFor(glm::vec2 screen, glm::vec2 referenceResolution, float match,
                                ScreenMatchMode mode = ScreenMatchMode::MatchWidthOrHeight);
    // The canvas's size in layout units.
    glm::vec2 size() const;

    // Clears `out` and fills it with what this canvas shows, in draw order. The list keeps
    // its capacity, so a renderer that reuses one list allocates nothing once it has grown.
    void buildDrawList(UIDrawList& out) const;
};

} // namespace engine
