#pragma once
// On a canvas object: finds the UI element a press lands on, for the event system. Of the
// enabled images and texts marked as ray-cast targets whose rectangle holds the point, the
// one drawn last (the topmost) wins; its alpha does not matter, but elements under a canvas
// group that does not block ray casts are passed over. The answer is the first object from
// that element upwards with a pointer handler (a button on the element or on a parent).
//
// An element that takes the press but has nothing to handle it (a backdrop, a panel) is
// returned itself: the press then reaches no one, and in particular not the 3-D scene
// behind the layout, the way a press on an opaque panel does in the common runtime.
//
// Canvases are asked before the physics raycaster, higher sorting orders first.

#include "engine/ui/Raycaster.h"

namespace engine {

class GraphicRaycaster : public Raycaster {
public:
    static constexpr int kBasePriority = 100000; // plus the canvas's sorting order

    GameObject* pick(glm::vec2 screen) override;
    int priority() const override;

    // The topmost ray-cast target under `screen`, before the search for a handler; null
    // when the canvas has none there.
    GameObject* topmostElement(glm::vec2 screen) const;
};

} // namespace engine
