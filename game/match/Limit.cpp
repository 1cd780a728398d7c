/*
 * Sends back the object that leaves the volume, recognised by its name and not its address; a
 * velocity of (0, 2, -10) becomes (0, -1, 5).
 */
#include "game/match/Limit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void Limit::onTriggerExit(engine::Collider& other) {
    if (!limited || other.gameObject().name() != limited->name()) return;
    if (auto* rb = other.gameObject().getComponent<engine::Rigidbody>()) rb->setVelocity(-0.5f * rb->velocity());
}

} // namespace game
