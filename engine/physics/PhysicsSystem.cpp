/*
 * Gives each collider a body in the physics world and carries the results back to transforms and
 * callbacks. The collider keeps its BodyId, and the body carries the collider's packed object id,
 * which is resolved anew for every event and ray hit, so a destroyed collider comes back as null
 * instead of a dangling pointer. _lastPosition and _lastRotation hold the pose on which transform
 * and body last agreed; a difference means game code moved the object. _colliders may hold null
 * entries from a removal until the end of the next step, so loops over it must test for them.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace engine {

// The index fills the upper 32 bits and the generation the lower: index 3, generation 2 gives
// 0x0000000300000002.
std::uint64_t colliderUserValue(const Collider& c) {
    return (static_cast<std::uint64_t>(c.id().index) << 32) | c.id().generation;
}

// The cast is unchecked, so pass only values made by colliderUserValue.
Collider* colliderFromUserValue(std::uint64_t user) {
    ObjectId id{static_cast<std::uint32_t>(user >> 32), static_cast<std::uint32_t>(user & 0xffffffffu)};
    return static_cast<Collider*>(Object::resolve(id));
}

PhysicsSystem::PhysicsSystem(Runtime& runtime) : _runtime(runtime), _world(std::make_unique<PhysicsWorld>()) {
    // Resting props fall asleep (they wake when struck); the ball never does.
    _world->setSleepingAllowed(true);
    _colliders.reserve(512);
    _rayHits.reserve(64);
}

// Defined here because the header only forward-declares PhysicsWorld, which unique_ptr must see
// complete to delete it.
PhysicsSystem::~PhysicsSystem() = default;

glm::vec3 PhysicsSystem::gravity() const { return _world->gravity(); }

void PhysicsSystem::add(Collider& c) {
    // A collider that still has its body reuses it and is already in _colliders. Only the pose is
    // refreshed on this path; shape, material and mass stay as they were at creation.
    if (c._body.valid() && _world->alive(c._body)) {
        // Back from being disabled: take up the object's current placement.
        const Transform& t = c.transform();
        // Placed before it is enabled, so the body never rejoins the world at its old pose.
        _world->setPose(c._body, t.position(), t.rotation());
        c._lastPosition = t.position();
        c._lastRotation = t.rotation();
        _world->setEnabled(c._body, true);
        return;
    }
    const Transform& t = c.transform();
    BodyDesc d;
    c.describeShape(d, t.lossyScale());
    d.position = t.position();
    d.rotation = t.rotation();
    d.isTrigger = c.isTrigger;
    d.material = c.sharedMaterial ? *c.sharedMaterial : PhysicMaterial{};
    d.user = colliderUserValue(c);
    c._rigidbody = c.gameObject().getComponent<Rigidbody>();
    if (Rigidbody* rb = c._rigidbody.get()) {
        d.dynamic = true;
        d.kinematic = rb->_kinematic;
        d.mass = rb->mass;
        d.useGravity = rb->useGravity;
        d.continuous = rb->continuous;
    }
    c._body = _world->create(d);
    c._lastPosition = d.position;
    c._lastRotation = d.rotation;
    if (Rigidbody* rb = c.attachedRigidbody()) {
        // Velocities held by the Rigidbody from before its body existed are handed over now. The
        // world ignores them for a kinematic body.
        if (rb->_velocity != glm::vec3(0)) _world->setVelocity(c._body, rb->_velocity);
        if (rb->_angularVelocity != glm::vec3(0)) _world->setAngularVelocity(c._body, rb->_angularVelocity);
    }
    _colliders.push_back(&c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c._body.valid() && _world->alive(c._body)) _world->destroy(c._body);
    c._body = {};
    // The entry is nulled, not erased, so positions in the list stay put; step() compacts it
    // later.
    for (auto& x : _colliders)
        if (x == &c) { x = nullptr; _dirty = true; }
}

void PhysicsSystem::pushMovedBodies() {
    for (Collider* c : _colliders) {
        if (!c || !c->_body.valid() || !c->gameObject().activeInHierarchy()) continue;
        const Transform& t = c->transform();
        const glm::vec3 p = t.position();
        const glm::quat r = t.rotation();
        // The comparison is exact, and an unmoved body is left alone: setPose wakes the body and
        // its neighbours, so calling it every step would keep resting props from sleeping.
        if (p != c->_lastPosition || r != c->_lastRotation) {
            _world->setPose(c->_body, p, r);
            c->_lastPosition = p;
            c->_lastRotation = r;
        }
    }
}

void PhysicsSystem::pullSimulatedBodies() {
    for (Collider* c : _colliders) {
        if (!c || !c->_body.valid() || !c->gameObject().activeInHierarchy()) continue;
        Rigidbody* rb = c->_rigidbody.get();
        // Static and kinematic bodies are driven by their transforms, so nothing is read back for
        // them.
        if (!rb || rb->_kinematic) continue;
        const glm::vec3 p = _world->position(c->_body);
        const glm::quat r = _world->rotation(c->_body);
        c->transform().setPosition(p);
        c->transform().setRotation(r);
        // Read back what the transform now holds, so rounding never looks like a move.
        c->_lastPosition = c->transform().position();
        c->_lastRotation = c->transform().rotation();
    }
}

namespace {
void sendCollision(GameObject& to, ContactKind kind, const Collision& info) {
    auto& list = to.components();
    // The size is read again on each round, so a component that a callback appends is reached too.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* comp = list[i].get();
        if (!comp->isActiveAndEnabled()) continue;
        switch (kind) {
        case ContactKind::CollisionBegin: comp->onCollisionEnter(info); break;
        case ContactKind::CollisionStay: comp->onCollisionStay(info); break;
        case ContactKind::CollisionEnd: comp->onCollisionExit(info); break;
        default: break;
        }
    }
}

void sendTrigger(GameObject& to, ContactKind kind, Collider& other) {
    auto& list = to.components();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* comp = list[i].get();
        if (!comp->isActiveAndEnabled()) continue;
        if (kind == ContactKind::TriggerEnter) comp->onTriggerEnter(other);
        else comp->onTriggerExit(other);
    }
}
} // namespace

void PhysicsSystem::dispatch() {
    const auto& events = _world->events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A copy, so the event's values stay usable whatever the callbacks do.
        const ContactEvent e = events[i];
        Collider* a = colliderFromUserValue(e.userA);
        Collider* b = colliderFromUserValue(e.userB);
        if (!a || !b) continue;
        if (e.kind == ContactKind::TriggerEnter || e.kind == ContactKind::TriggerExit) {
            sendTrigger(a->gameObject(), e.kind, *b);
            // `b` may have gone during the first call.
            a = colliderFromUserValue(e.userA);
            b = colliderFromUserValue(e.userB);
            if (a && b) sendTrigger(b->gameObject(), e.kind, *a);
            continue;
        }
        // Each side is told about the other. The normal points from b towards a, so a ball as `a`
        // on a court as `b` gets (0, 1, 0) and the court gets (0, -1, 0); the relative velocity
        // flips likewise.
        Collision toA{&b->gameObject(), b, b->attachedRigidbody(), e.point, e.normal, e.relativeVelocity};
        sendCollision(a->gameObject(), e.kind, toA);
        a = colliderFromUserValue(e.userA);
        b = colliderFromUserValue(e.userB);
        if (!a || !b) continue;
        Collision toB{&a->gameObject(), a, a->attachedRigidbody(), e.point, -e.normal, -e.relativeVelocity};
        sendCollision(b->gameObject(), e.kind, toB);
    }
}

void PhysicsSystem::step() {
    // Moves are pushed first so the step sees them, and poses are pulled before dispatch so
    // callbacks read the new ones. An object moved inside a callback reaches the world at the next
    // step.
    pushMovedBodies();
    _world->step(PhysicsWorld::kFixedStep);
    pullSimulatedBodies();
    dispatch();
    if (_dirty) {
        std::erase(_colliders, nullptr);
        _dirty = false;
    }
}

void PhysicsSystem::raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                               std::vector<RaycastHit>& out) {
    out.clear();
    // _rayHits is a reused buffer. The world has sorted it by distance, and the filtering below
    // keeps that order.
    _world->raycastAll(origin, direction, maxDistance, _rayHits);
    for (const RayHit& h : _rayHits) {
        Collider* c = colliderFromUserValue(h.user);
        if (!c || !c->isActiveAndEnabled()) continue;
        out.push_back({c, &c->gameObject(), h.distance, h.point, h.normal});
    }
}

} // namespace engine
