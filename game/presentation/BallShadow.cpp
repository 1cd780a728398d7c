#include "game/presentation/BallShadow.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>

namespace game {

void BallShadow::lateUpdate() {
    auto* renderer = gameObject().getComponent<engine::MeshRenderer>();
    if (!renderer) return;
    engine::GameObject* b = ball.get();
    const auto* ballRenderer = b ? b->getComponent<engine::MeshRenderer>() : nullptr;
    const engine::Light* light = sun.get();
    const glm::vec3 toLight = light ? light->toLight() : glm::vec3(0, 1, 0);
    const glm::vec3 p = b ? b->transform().position() : glm::vec3(0);
    // A sun at the horizon, or a ball under the ground, casts nothing on the court.
    const bool shows = b && b->activeInHierarchy() && ballRenderer && ballRenderer->enabled() && toLight.y > 0.05f && p.y >= 0;
    if (renderer->enabled() != shows) renderer->setEnabled(shows);
    if (!shows) return;

    glm::vec3 ground = p - toLight * (p.y / toLight.y);
    ground.y = lift;
    transform().setPosition(ground);
    // A sphere's shadow is a circle stretched by 1 / sin(elevation) along the sun's bearing.
    const glm::vec3 bearing(toLight.x, 0, toLight.z);
    if (glm::dot(bearing, bearing) > 1e-8f) transform().setRotation(engine::CameraMath::lookRotation(bearing));
    transform().setLocalScale({1, 1, 1 / toLight.y});
}

} // namespace game
