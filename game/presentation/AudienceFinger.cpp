#include "game/presentation/AudienceFinger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/match/Ball.h"
#include "game/presentation/Audience.h"

namespace game {

void AudienceFinger::start() { groundY = transform().position().y; }

void AudienceFinger::update() {
    const float dt = runtime().time().deltaTime;
    if (audience && audience->ball) {
        transform().lookAt(audience->ball->transform().position());
    } else if (auto* cam = engine::Camera::main(runtime())) {
        transform().lookAt(cam->transform().position());
    }
    glm::vec3 p = transform().position();
    if (p.y == groundY) {
        const float r = engine::Random::range(0.0f, 1.0f);
        if (!(r < chance)) return;
        _speedY = jumpForce * dt;
    }
    glm::vec3 next = p;
    next.y = p.y < groundY ? groundY : p.y + _speedY;
    _speedY -= dt;
    transform().setPosition(next);
}

} // namespace game
