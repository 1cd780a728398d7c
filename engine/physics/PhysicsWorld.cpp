/*
 * Puts Bullet behind generational ids: a call looks up its BodyId in WorldState and works on the
 * slot found there, which holds both the engine's settings and the Bullet body. Queries use find()
 * and quietly return a default for a dead id, while setters that take an id use findOrWarn() and
 * log. Callers deal in the object's pose, but Bullet's body stands at the shape's centre;
 * bodyTransform() converts one way and position() the other. Changes that can disturb resting
 * neighbours wake them, before the change, after it or both, because a sleeping body would not
 * notice that its support had gone.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/RayCollector.h"
#include "engine/physics/detail/ShapeFactory.h"
#include "engine/physics/detail/WorldState.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A zero, tiny, infinite or NaN quaternion becomes the identity. NaN needs no test of its own,
// since its comparison with 1e-6 is false.
glm::quat normalised(glm::quat q)
{
    const float length = glm::length(q);
    return (length > 1e-6f && std::isfinite(length)) ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Bullet's body sits at the shape's centre, so that a dynamic body turns about its shape.
btTransform bodyTransform(glm::vec3 position, glm::quat rotation, glm::vec3 center)
{
    // The centre is turned with the object before it is added: position (0, 1, 0) and centre (0,
    // 0.5, 0) without rotation put the body at (0, 1.5, 0).
    return btTransform(detail::toBt(rotation), detail::toBt(position + rotation * center));
}

const PhysicMaterial& noMaterial()
{
    // Static, because material() returns a reference that must outlive the call even when the id
    // is dead.
    static const PhysicMaterial material{};
    return material;
}

} // namespace

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : _state(std::make_unique<detail::WorldState>(gravity)) {}

// Defined here, where WorldState is a complete type; the header only declares it.
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::create(const BodyDesc& desc)
{
    detail::WorldState& s = *_state;
    const std::uint32_t index = s.takeSlot();
    detail::BodySlot& slot = s.bodies[index];

    slot.kind = desc.shape;
    // Negative sizes come from mirrored scales and mean their magnitude; a flat box is a
    // legitimate ray target. A sphere without a size, or any NaN, is a mistake.
    const bool boxOk = finite(desc.halfExtents);
    const bool sphereOk = std::isfinite(desc.radius) && desc.radius != 0.0f;
    // Only the size that the chosen shape uses can cause the warning, though both are cleaned up
    // below.
    if (desc.shape == ShapeKind::Box ? !boxOk : !sphereOk)
        Log::warning("PhysicsWorld::create: invalid shape size, using the smallest shape");
    // Each extent is made positive and then raised to the minimum, so -2 becomes 2 and 0 becomes
    // kMinExtent. A non-finite value in one axis resets all three.
    slot.halfExtents = glm::max(boxOk ? glm::abs(desc.halfExtents) : glm::vec3(0.0f), glm::vec3(detail::ShapeFactory::kMinExtent));
    slot.radius = std::max(std::isfinite(desc.radius) ? std::abs(desc.radius) : 0.0f, detail::ShapeFactory::kMinExtent);
    slot.center = finite(desc.center) ? desc.center : glm::vec3(0.0f);
    slot.mass = desc.mass;
    // Written as a negated test so that a NaN mass fails it too. The mass of a static body is not
    // checked.
    if (desc.dynamic && !(desc.mass > 0.0f && std::isfinite(desc.mass))) {
        Log::warning("PhysicsWorld::create: a dynamic body needs a positive mass, using 1");
        slot.mass = 1.0f;
    }
    slot.material = desc.material;
    slot.user = desc.user;
    slot.dynamic = desc.dynamic;
    slot.kinematic = desc.dynamic && desc.kinematic;
    slot.trigger = desc.isTrigger;
    slot.useGravity = desc.useGravity;
    slot.continuous = desc.continuous;
    slot.stepVelocity = glm::vec3(0.0f);
    slot.alive = true;
    slot.enabled = true;

    slot.shape = detail::ShapeFactory::make(slot.kind, slot.halfExtents, slot.radius);
    // No motion state is passed, so the body's own world transform is the only pose, read and
    // written directly everywhere below. Mass 0 makes it static for Bullet until configureMotion
    // runs on the filled slot.
    slot.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, slot.shape.get()));
    btRigidBody& body = *slot.body;
    if (!finite(desc.position) || !finite(desc.center))
        Log::warning("PhysicsWorld::create: position is not finite, using the origin");
    const glm::vec3 position = finite(desc.position) ? desc.position : glm::vec3(0.0f);
    body.setWorldTransform(bodyTransform(position, normalised(desc.rotation), slot.center));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    // Stamps both halves of the BodyId on the Bullet object, so code that holds only that object
    // can find its slot.
    body.setUserIndex(static_cast<int>(index));
    body.setUserIndex2(static_cast<int>(slot.generation));
    // Keeps Bullet from giving the body the world's gravity when it is added or when that gravity
    // changes; otherwise useGravity = false would be overridden. Gravity goes through applyGravity
    // instead.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setDamping(0.0f, 0.0f);
    if (slot.trigger)
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // These calls work from the slot, so its fields, shape and transform must be set by now.
    // Neighbours are woken last, when the new body is in place.
    s.applyMaterial(slot);
    s.configureMotion(slot);
    s.addToWorld(slot);
    s.wakeNear(slot);
    return BodyId{index, slot.generation};
}

void PhysicsWorld::destroy(BodyId id)
{
    if (detail::BodySlot* slot = _state->find(id)) {  // destroying twice is harmless
        // Must come before the release, while the slot still has a body to show which neighbours
        // are near.
        _state->wakeNear(*slot);
        _state->releaseSlot(id.index);
    }
}

bool PhysicsWorld::alive(BodyId id) const { return _state->find(id) != nullptr; }

// Disabled bodies keep their slots and are counted: 10 slots with 3 free make 7 bodies.
std::size_t PhysicsWorld::bodyCount() const { return _state->bodies.size() - _state->freeSlots.size(); }

void PhysicsWorld::setEnabled(BodyId id, bool enabled)
{
    detail::WorldState& s = *_state;
    detail::BodySlot* slot = s.findOrWarn(id, "setEnabled");
    if (!slot || slot->enabled == enabled)
        return;
    // The neighbours are woken while the body is in the world: after it comes back, but before it
    // leaves.
    if (enabled) {
        slot->enabled = true;
        s.unpark(*slot);
        s.wakeNear(*slot);
    } else {
        s.wakeNear(*slot);
        slot->enabled = false;
        s.park(*slot);
        // Drops the remembered pairs, so no end event is reported for a body that is out of the
        // world.
        s.contacts.forget(id.index);
    }
}

bool PhysicsWorld::enabled(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot && slot->enabled;
}

bool PhysicsWorld::asleep(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    // All three must hold: a live slot, a body that may sleep at all, and Bullet's own state
    // saying that it does.
    return slot && _state->sleeps(*slot) && slot->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::setSleepingAllowed(bool allowed)
{
    if (allowed != _state->sleepingAllowed)
        _state->setSleepingAllowed(allowed);
}

bool PhysicsWorld::sleepingAllowed() const { return _state->sleepingAllowed; }

void PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation)
{
    detail::WorldState& s = *_state;
    detail::BodySlot* slot = s.findOrWarn(id, "setPose");
    if (!slot)
        return;
    // A bad position rejects the whole call, whereas a bad rotation is merely replaced by the
    // identity. Velocity is left untouched, so a moving body keeps its speed after the teleport.
    if (!finite(position)) {
        Log::warning("PhysicsWorld::setPose: position is not finite, ignored");
        return;
    }
    const btTransform transform = bodyTransform(position, normalised(rotation), slot->center);
    s.wakeNear(*slot);  // what rested on it or against it
    slot->body->setWorldTransform(transform);
    // Same start and end of the step: a teleport, so a kinematic body gets no velocity.
    slot->body->setInterpolationWorldTransform(transform);
    s.wake(*slot);
    s.wakeNear(*slot);  // what it lands on or in
    // A disabled body just stores the pose, ready for when it is enabled; PhysicsSystem::add
    // relies on this order.
    if (slot->enabled)
        s.world.updateSingleAabb(slot->body.get());  // rays see the new pose before the next step
}

glm::vec3 PhysicsWorld::position(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    if (!slot)
        return glm::vec3(0.0f);
    const btTransform& t = slot->body->getWorldTransform();
    // Undoes bodyTransform: a body at (0, 1.5, 0) with centre (0, 0.5, 0) and no rotation reads as
    // (0, 1, 0).
    return detail::toGlm(t.getOrigin()) - detail::toGlm(t.getRotation()) * slot->center;
}

glm::quat PhysicsWorld::rotation(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot ? detail::toGlm(slot->body->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 velocity)
{
    detail::BodySlot* slot = _state->findOrWarn(id, "setVelocity");
    if (slot && !finite(velocity)) {
        Log::warning("PhysicsWorld::setVelocity: velocity is not finite, ignored");
        return;
    }
    // Static and kinematic bodies ignore the call without a warning. The wake matters because a
    // sleeping body is not simulated and would not move at its new velocity.
    if (slot && slot->simulated()) {
        slot->body->setLinearVelocity(detail::toBt(velocity));
        _state->wake(*slot);
    }
}

glm::vec3 PhysicsWorld::velocity(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot && slot->simulated() ? detail::toGlm(slot->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, glm::vec3 velocity)
{
    detail::BodySlot* slot = _state->findOrWarn(id, "setAngularVelocity");
    if (slot && !finite(velocity)) {
        Log::warning("PhysicsWorld::setAngularVelocity: velocity is not finite, ignored");
        return;
    }
    if (slot && slot->simulated()) {
        slot->body->setAngularVelocity(detail::toBt(velocity));
        _state->wake(*slot);
    }
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot && slot->simulated() ? detail::toGlm(slot->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic)
{
    detail::WorldState& s = *_state;
    detail::BodySlot* slot = s.findOrWarn(id, "setKinematic");
    // Static bodies are skipped silently, and repeating the current state costs nothing and wakes
    // nobody.
    if (!slot || !slot->dynamic || slot->kinematic == kinematic)
        return;
    // Changed in place: taking the body out of the world and back would rebuild its
    // broadphase proxy, which allocates, and the ball turns kinematic for every serve.
    slot->kinematic = kinematic;
    s.configureMotion(*slot);
    // While the body is disabled, its activation and gravity are left alone.
    if (slot->enabled) {
        s.configureActivation(*slot);
        s.applyGravity(*slot);
    }
    s.wakeNear(*slot);
}

bool PhysicsWorld::kinematic(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot && slot->kinematic;
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity)
{
    detail::WorldState& s = *_state;
    detail::BodySlot* slot = s.findOrWarn(id, "setUseGravity");
    if (!slot)
        return;
    slot->useGravity = useGravity;
    s.applyGravity(*slot);
    // A sleeping body would otherwise hang where it is, whatever its new setting.
    s.wake(*slot);
}

bool PhysicsWorld::useGravity(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot && slot->useGravity;
}

void PhysicsWorld::setMaterial(BodyId id, const PhysicMaterial& material)
{
    detail::BodySlot* slot = _state->findOrWarn(id, "setMaterial");
    if (!slot)
        return;
    // The slot keeps its own copy, so later edits to the caller's material have no effect until
    // this is called again.
    slot->material = material;
    _state->applyMaterial(*slot);
    _state->wake(*slot);
    _state->wakeNear(*slot);  // a slippery court lets what rests on it slide
}

const PhysicMaterial& PhysicsWorld::material(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot ? slot->material : noMaterial();
}

void PhysicsWorld::setShape(BodyId id, ShapeKind shape, glm::vec3 halfExtents, float radius, glm::vec3 center)
{
    detail::WorldState& s = *_state;
    detail::BodySlot* slot = s.findOrWarn(id, "setShape");
    if (!slot)
        return;
    // Unlike create(), this refuses non-finite sizes and keeps the old shape. Zero and negative
    // sizes are accepted and corrected without a warning.
    if (!finite(halfExtents) || !std::isfinite(radius) || !finite(center)) {
        Log::warning("PhysicsWorld::setShape: shape size is not finite, ignored");
        return;
    }
    // Read before the centre changes, since position() subtracts the slot's current centre. With
    // the body at (0, 1.5, 0) and centre (0, 0.5, 0) the pose is (0, 1, 0); a new centre (0, 1, 0)
    // then moves the body to (0, 2, 0) and the pose stays the same.
    const glm::vec3 pose = position(id);
    const glm::quat turn = rotation(id);
    s.wakeNear(*slot);
    s.reinsert(*slot, [&] {
        slot->kind = shape;
        slot->halfExtents = glm::max(glm::abs(halfExtents), glm::vec3(detail::ShapeFactory::kMinExtent));
        slot->radius = std::max(std::abs(radius), detail::ShapeFactory::kMinExtent);
        slot->center = center;
        std::unique_ptr<btCollisionShape> replaced = detail::ShapeFactory::make(shape, slot->halfExtents, slot->radius);
        // The body is pointed at the new shape before the next line frees the old one, so it never
        // refers to a deleted shape.
        slot->body->setCollisionShape(replaced.get());
        slot->shape = std::move(replaced);
        // Saved across configureMotion and put back afterwards, so that resizing a moving body
        // does not change its flight.
        const btVector3 linear = slot->body->getLinearVelocity();
        const btVector3 angular = slot->body->getAngularVelocity();
        s.configureMotion(*slot);
        if (slot->simulated()) {
            slot->body->setLinearVelocity(linear);
            slot->body->setAngularVelocity(angular);
        }
        const btTransform transform = bodyTransform(pose, turn, center);
        slot->body->setWorldTransform(transform);
        slot->body->setInterpolationWorldTransform(transform);
    });
    s.wakeNear(*slot);
}

std::uint64_t PhysicsWorld::user(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    return slot ? slot->user : 0;
}

glm::vec3 PhysicsWorld::gravity() const { return _state->gravity; }

void PhysicsWorld::setGravity(glm::vec3 gravity)
{
    detail::WorldState& s = *_state;
    if (!finite(gravity)) {
        Log::warning("PhysicsWorld::setGravity: gravity is not finite, ignored");
        return;
    }
    s.gravity = gravity;
    s.world.setGravity(detail::toBt(gravity));
    // Bodies are flagged to ignore the world's gravity, so the new value has to be given to each
    // live one, disabled ones included.
    for (detail::BodySlot& slot : s.bodies)
        if (slot.alive)
            s.applyGravity(slot);
    s.wakeAll();
}

Aabb PhysicsWorld::bounds(BodyId id) const
{
    const detail::BodySlot* slot = _state->find(id);
    if (!slot)
        return Aabb{};
    btVector3 min, max;
    // Computed from the shape and transform on demand, so it is right straight after setPose,
    // without waiting for a step.
    slot->shape->getAabb(slot->body->getWorldTransform(), min, max);
    return Aabb{detail::toGlm(min), detail::toGlm(max)};
}

void PhysicsWorld::step(float dt)
{
    // Cleared before dt is checked, so a refused step leaves no old events to be dispatched a
    // second time.
    _state->events.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        Log::warning("PhysicsWorld::step: the step must be positive and finite, nothing stepped");
        return;
    }
    _state->step(dt);
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return _state->events; }

void PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::vector<RayHit>& out) const
{
    out.clear();
    const float length = glm::length(direction);
    // The negated comparisons also catch NaN. `out` is already empty here, so a refused ray reads
    // as one that hit nothing.
    if (!finite(origin) || !(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f))
        return;
    const float reach = std::min(maxDistance, kMaxRayDistance);
    const btVector3 from = detail::toBt(origin);
    // The direction need not be unit length: (0, 0, 2) with reach 10 is scaled by 10 / 2 = 5 and
    // ends 10 units away.
    const btVector3 to = detail::toBt(origin + direction * (reach / length));
    detail::RayCollector collector(from, to, out);
    _state->world.rayTest(from, to, collector);
    // The user value is filled in from the slot here, so the collector has to supply only the
    // body's id and the geometry of the hit.
    for (RayHit& hit : out)
        hit.user = _state->bodies[hit.body.index].user;
    std::sort(out.begin(), out.end(), [](const RayHit& l, const RayHit& r) {
        // std::sort does not keep equal elements in order, so the index settles ties and the same
        // ray gives the same list each time.
        return l.distance != r.distance ? l.distance < r.distance : l.body.index < r.body.index;
    });
}

} // namespace engine
