/*
 * Moves one spectator through its hops by changing its height, with the height taken at start as
 * its ground. Each update first turns a figure that has no crowd, then rolls for a new hop or
 * carries on the running one. When a figure is destroyed, its place in the crowd's list becomes
 * null.
 */
#include "game/presentation/AudienceFinger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "game/presentation/Audience.h"

#include <algorithm>

namespace game {

void AudienceFinger::start() { groundY = transform().position().y; }

void AudienceFinger::update() {
    engine::Transform& t = transform();
    const glm::vec3 p = t.position();
    if (!audience) {
        const auto* cam = engine::Camera::main(runtime());
        const glm::vec3 look = cam ? cam->transform().position() - p : glm::vec3(0, 0, 1);
        if (turnsFor(look)) t.setRotation(engine::CameraMath::lookRotationUpright(look));
    }
    if (p.y == groundY) {
        const float r = engine::Random::range(0.0f, 1.0f);
        if (!(r < chance)) return;
    }
    const float dt = runtime().time().deltaTime;
    if (p.y == groundY) _speedY = jumpForce * dt;
    glm::vec3 next = p;
    // A hop ends by setting the height to exactly groundY, which lets the equality tests above
    // tell standing from hopping.
    next.y = p.y < groundY ? groundY : p.y + _speedY;
    _speedY -= dt;
    t.setPosition(next);
}

void AudienceFinger::onDestroy() {
    // The crowd goes through its figures every frame: it must not keep one that is gone.
    if (audience) std::replace(audience->_fingers.begin(), audience->_fingers.end(), this, static_cast<AudienceFinger*>(nullptr));
}

} // namespace game
