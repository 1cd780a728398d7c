/*
 * Casts a ray from the camera on the same object through the screen point, and ignores points
 * outside that camera's rectangle.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace engine {

GameObject* PhysicsRaycaster::pick(glm::vec2 screen) {
    Camera* cam = gameObject().getComponent<Camera>();
    if (!cam || !cam->isActiveAndEnabled()) return nullptr;
    const glm::vec4 r = cam->pixelRect();
    if (screen.x < r.x || screen.y < r.y || screen.x > r.x + r.z || screen.y > r.y + r.w) return nullptr;
    const auto ray = cam->screenPointToRay(screen);
    runtime().physics().raycastAll(ray.origin, ray.direction, maxDistance, _hits);
    // A hit without a handler is passed over, so it does not block a handler behind it.
    for (const RaycastHit& h : _hits)
        if (GameObject* target = pointerTargetFrom(h.gameObject)) return target;
    return nullptr;
}

} // namespace engine
