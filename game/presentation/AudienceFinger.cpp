#include "game/presentation/AudienceFinger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "game/match/Ball.h"
#include "game/presentation/Audience.h"

namespace game {

void AudienceFinger::start() { groundY = transform().position().y; }

void AudienceFinger::update() {
    const float dt = runtime().time().deltaTime;
    engine::Transform& t = transform();
    const glm::vec3 p = t.position(); // turning leaves the position as it is
    glm::vec3 target;
    if (audience && audience->ball) target = audience->ball->transform().position();
    else if (auto* cam = engine::Camera::main(runtime())) target = cam->transform().position();
    else target = p + glm::vec3(0, 0, 1);
    if (target != p) t.setRotation(engine::CameraMath::lookRotation(target - p));
    if (p.y == groundY) {
        const float r = engine::Random::range(0.0f, 1.0f);
        if (!(r < chance)) return;
        _speedY = jumpForce * dt;
    }
    glm::vec3 next = p;
    next.y = p.y < groundY ? groundY : p.y + _speedY;
    _speedY -= dt;
    t.setPosition(next);
}

} // namespace game
