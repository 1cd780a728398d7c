/*
 * Aims at the target before stepping sideways, because the sideways direction comes from the new
 * aim.
 */
#include "game/presentation/CircleCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

void CircleCamera::update() {
    engine::GameObject* t = target.get();
    if (!t) return;
    transform().lookAt(t->transform().position());
    transform().translate(transform().right() * runtime().time().deltaTime);
}

} // namespace game
