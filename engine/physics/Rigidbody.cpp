#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider* Rigidbody::collider() const { return gameObject().getComponent<Collider>(); }

namespace {
template <class F>
void withBody(const Rigidbody& rb, F&& f) {
    Collider* c = rb.gameObject().getComponent<Collider>();
    if (!c || !c->body().valid()) return;
    PhysicsWorld& w = rb.runtime().physics().world();
    if (w.alive(c->body())) f(w, c->body());
}
} // namespace

void Rigidbody::setKinematic(bool kinematic) {
    _kinematic = kinematic;
    withBody(*this, [&](PhysicsWorld& w, BodyId b) { w.setKinematic(b, kinematic); });
}

glm::vec3 Rigidbody::velocity() const {
    glm::vec3 v = _velocity;
    withBody(*this, [&](PhysicsWorld& w, BodyId b) { v = w.velocity(b); });
    return v;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    _velocity = v;
    withBody(*this, [&](PhysicsWorld& w, BodyId b) { w.setVelocity(b, v); });
}

glm::vec3 Rigidbody::angularVelocity() const {
    glm::vec3 v = _angularVelocity;
    withBody(*this, [&](PhysicsWorld& w, BodyId b) { v = w.angularVelocity(b); });
    return v;
}

void Rigidbody::setAngularVelocity(const glm::vec3& v) {
    _angularVelocity = v;
    withBody(*this, [&](PhysicsWorld& w, BodyId b) { w.setAngularVelocity(b, v); });
}

} // namespace engine
