#pragma once
// On a camera: finds, under a screen point, the nearest collider (triggers included) whose
// object, or an ancestor of it, takes the pointer. The match screen switches the main
// camera's raycaster off and on to gate the player's touches.

#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/Raycaster.h"

#include <vector>

namespace engine {

class PhysicsRaycaster : public Raycaster {
public:
    float maxDistance = 1000;
    GameObject* pick(glm::vec2 screen) override;
    int priority() const override { return 0; }

private:
    std::vector<RaycastHit> _hits;
};

} // namespace engine
