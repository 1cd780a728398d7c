/*
 * Re-aims the object on each update at its target's current position.
 */
#include "game/presentation/LookAt.h"

#include "engine/core/GameObject.h"

namespace game {

void LookAt::update() {
    if (engine::GameObject* t = target.get()) transform().lookAt(t->transform().position());
}

} // namespace game
