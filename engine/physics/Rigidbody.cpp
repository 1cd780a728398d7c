/*
 * Keeps a body's motion state in the component and passes it on to the physics world while a live
 * body exists. Setters store the value before pushing it, so one set without a body is kept;
 * getters start from the stored value and let the world's replace it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider* Rigidbody::collider() const {
    if (Collider* c = _collider.get()) return c;
    // While the cached reference gives null, each call searches again, so a collider added later
    // is still found.
    _collider = gameObject().getComponent<Collider>();
    return _collider.get();
}

template <class F>
void Rigidbody::withBody(F&& f) const {
    Collider* c = collider();
    if (!c || !c->body().valid()) return;
    PhysicsWorld& w = runtime().physics().world();
    if (w.alive(c->body())) f(w, c->body());
}

void Rigidbody::setKinematic(bool kinematic) {
    _kinematic = kinematic;
    withBody([&](PhysicsWorld& w, BodyId b) { w.setKinematic(b, kinematic); });
}

glm::vec3 Rigidbody::velocity() const {
    glm::vec3 v = _velocity;
    withBody([&](PhysicsWorld& w, BodyId b) { v = w.velocity(b); });
    return v;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    _velocity = v;
    withBody([&](PhysicsWorld& w, BodyId b) { w.setVelocity(b, v); });
}

glm::vec3 Rigidbody::angularVelocity() const {
    glm::vec3 v = _angularVelocity;
    withBody([&](PhysicsWorld& w, BodyId b) { v = w.angularVelocity(b); });
    return v;
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    _angularVelocity = v;
    withBody([&](PhysicsWorld& w, BodyId b) { w.setAngularVelocity(b, v); });
}

} // namespace engine
