/*
 * Circles the camera in x and y around its starting position; it aims after moving, so the view
 * stays centred on lookAt at every step.
 */
#include "game/presentation/CameraWaggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"

#include <cmath>

namespace game {

void CameraWaggle::start() { _initPos = transform().position(); }

void CameraWaggle::update() {
    transform().setPosition(_initPos + glm::vec3(0.1f * engine::PortableMath::cos(_a), 0.1f * engine::PortableMath::sin(_a), 0));
    _a += speed * runtime().time().deltaTime;
    transform().lookAt(lookAt);
}

} // namespace game
