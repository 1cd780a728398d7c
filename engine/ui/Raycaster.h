#pragma once
// A raycaster finds what lies under a screen point for the event system: a canvas finds its
// topmost UI element, the main camera's physics raycaster the nearest collider. Higher
// priority raycasters are asked first (UI above the 3-D scene). Disabling a raycaster
// (the match screen does, to gate touches) takes its objects out of reach.

#include "engine/core/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class Raycaster : public Component {
public:
    // The nearest object under `screen` that has a pointer handler (on itself or an ancestor,
    // whichever is found first going up), or null. A UI element without a handler may be
    // returned as it is: it takes the press so that nothing behind it gets it.
    virtual GameObject* pick(glm::vec2 screen) = 0;
    virtual int priority() const = 0;
};

// The first object from `hit` upwards that carries an enabled pointer handler, or null.
GameObject* pointerTargetFrom(GameObject* hit);

} // namespace engine
