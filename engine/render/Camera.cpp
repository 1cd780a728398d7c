/*
 * Ties a camera to the live screen and its object's transform: the normalised rect becomes pixels
 * at each call, so a resized screen needs no update, and projection() snapshots it all for the
 * world and screen conversions.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <vector>

namespace engine {

Camera* Camera::main(Runtime& runtime) {
    // Shared by every call to reuse its storage, so main() must not run on two threads at once.
    static std::vector<GameObject*> tagged;
    tagged.clear();
    runtime.findAllWithTag("MainCamera", tagged);
    for (GameObject* o : tagged)
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

glm::vec4 Camera::pixelRect() const {
    const glm::ivec2 s = runtime().screenSize();
    return {rect.x * static_cast<float>(s.x), rect.y * static_cast<float>(s.y), rect.z * static_cast<float>(s.x),
            rect.w * static_cast<float>(s.y)};
}

void Camera::setPixelRect(const glm::vec4& pixels) {
    const glm::ivec2 s = runtime().screenSize();
    // With no screen size there is nothing to divide by, so rect keeps its old value.
    if (s.x <= 0 || s.y <= 0) return;
    const glm::vec2 screen(s);
    rect = {pixels.x / screen.x, pixels.y / screen.y, pixels.z / screen.x, pixels.w / screen.y};
}

CameraProjection Camera::projection() const {
    CameraProjection p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearPlane = nearClipPlane;
    p.farPlane = farClipPlane;
    p.pixelRect = pixelRect();
    return p;
}

} // namespace engine
