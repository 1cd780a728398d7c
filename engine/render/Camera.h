#pragma once
// A perspective camera on an object: field of view, clip planes, the part of the screen it
// draws into (a normalised rectangle, so a carousel can render into a window of the
// layout), and the conversions between world and screen. The main camera is the first
// enabled camera whose object is tagged "MainCamera".

#include "engine/core/Component.h"
#include "engine/render/CameraMath.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Runtime;

class Camera : public Component {
public:
    float fieldOfView = 60;           // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    glm::vec4 rect{0, 0, 1, 1};       // normalised x, y, width, height of the screen
    float depth = 0;                  // higher draws later (on top)
    glm::vec4 backgroundColor{0.2f, 0.45f, 0.75f, 1};
    bool clearColor = true;           // false: keeps what lower cameras drew, clears depth only
    bool drawsUI = false;             // a canvas camera: draws only the UI

    static Camera* main(Runtime& runtime);

    glm::vec4 pixelRect() const;
    // Sets the part of the screen drawn into from pixels (left, bottom, width, height). It is
    // kept as a fraction of the screen, as `rect` always is; nothing is clamped here (the
    // renderer keeps what it draws inside the screen).
    void setPixelRect(const glm::vec4& pixels);
    CameraProjection projection() const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const { return projection().worldToScreen(world); }
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const { return projection().screenToWorld(screen); }
    CameraProjection::Ray screenPointToRay(glm::vec2 screen) const { return projection().screenPointToRay(screen); }
};

} // namespace engine
