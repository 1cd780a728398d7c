#include "engine/physics/detail/WorldState.h"

#include "engine/core/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/CapacityWarmUp.h"
#include "engine/physics/detail/Convert.h"
#include "engine/physics/detail/ShapeFactory.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::detail {
namespace {

// Reserved up front so that a match never grows these during play.
constexpr std::size_t kReservedBodies = 128;
constexpr std::size_t kReservedPairs = 2 * CapacityWarmUp::kPairs;
constexpr int kPoolSize = 1024;  // Bullet's default pools (4096 each) cost megabytes

// A body resting (touching something solid) slower than this for Bullet's 2 seconds falls
// asleep. Bullet's own defaults (0.8 units/s, 1 rad/s) would freeze a gently rocking or
// creeping prop in mid-motion; these only catch bodies the solver merely jitters.
constexpr float kSleepSpeed = 0.01f;
constexpr float kSleepTurnRate = 0.01f;
// How near a changed solid body a sleeping one must be to be woken by the change.
constexpr float kWakeReach = 0.05f;

btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return 0.5f * (a->getFriction() + b->getFriction());
}

btDefaultCollisionConstructionInfo poolSizes()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
    return info;
}

} // namespace

WorldState::WorldState(glm::vec3 g)
    : configuration(poolSizes()),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration),
      gravity(g)
{
    useBulletMath();
    // Bullet multiplies by default; these globals are read for every new contact point.
    gCalculateCombinedRestitutionCallback = averageRestitution;
    gCalculateCombinedFrictionCallback = averageFriction;

    world.setGravity(toBt(gravity));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.reserveTouches(kReservedPairs);
    CapacityWarmUp::run(world);
    dispatcher.clearTouches();  // the pile's bodies are gone
    bodies.reserve(kReservedBodies);
    freeSlots.reserve(kReservedBodies);
    events.reserve(kReservedPairs);
    contacts.reserve(kReservedPairs);
}

WorldState::~WorldState()
{
    for (BodySlot& slot : bodies)
        if (slot.alive)
            world.removeRigidBody(slot.body.get());
}

BodySlot* WorldState::find(BodyId id)
{
    if (id.index >= bodies.size())
        return nullptr;
    BodySlot& slot = bodies[id.index];
    return (slot.alive && slot.generation == id.generation) ? &slot : nullptr;
}

BodySlot* WorldState::findOrWarn(BodyId id, const char* operation)
{
    BodySlot* slot = find(id);
    if (!slot)
        Log::warning(std::string("PhysicsWorld::") + operation + ": the body is not alive");
    return slot;
}

std::uint32_t WorldState::takeSlot()
{
    if (!freeSlots.empty()) {
        const std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    bodies.emplace_back();
    return static_cast<std::uint32_t>(bodies.size() - 1);
}

void WorldState::releaseSlot(std::uint32_t index)
{
    BodySlot& slot = bodies[index];
    world.removeRigidBody(slot.body.get());
    contacts.forget(index);
    slot.body.reset();
    slot.shape.reset();
    slot.alive = false;
    slot.enabled = false;
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    freeSlots.push_back(index);
}

void WorldState::applyGravity(BodySlot& slot)
{
    // Bodies carry BT_DISABLE_WORLD_GRAVITY, so this is the only place gravity is set.
    slot.body->setGravity(slot.simulated() && slot.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
}

void WorldState::applyMaterial(BodySlot& slot)
{
    const auto clean = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; };
    slot.body->setRestitution(clean(slot.material.bounciness, 0.0f, 1.0f));
    slot.body->setFriction(clean(slot.material.dynamicFriction, 0.0f, 1000.0f));
}

void WorldState::configureMotion(BodySlot& slot)
{
    btRigidBody& body = *slot.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (slot.dynamic && slot.kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    if (slot.simulated()) {
        btVector3 inertia(0, 0, 0);
        slot.shape->calculateLocalInertia(slot.mass, inertia);
        body.setMassProps(slot.mass, inertia);
    } else {
        // Kinematic bodies need Bullet's zero mass too, or the solver would push them. Zero
        // mass also marks a body static, which would keep it off the world's list of moving
        // bodies: the mark is taken off so that it can turn dynamic again in place.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        if (slot.dynamic) body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    ShapeFactory::setContinuous(body, slot.kind, slot.halfExtents, slot.radius, slot.continuous && slot.simulated());
}

void WorldState::addToWorld(BodySlot& slot)
{
    // All filter bits set: PairFilter alone decides which pairs exist. None for a parked body.
    const int filter = slot.enabled ? btBroadphaseProxy::AllFilter : 0;
    world.addRigidBody(slot.body.get(), filter, filter);
    if (slot.enabled) {
        configureActivation(slot);
        applyGravity(slot);
    } else {
        slot.body->forceActivationState(DISABLE_SIMULATION);
    }
}

void WorldState::park(BodySlot& slot)
{
    btRigidBody& body = *slot.body;
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
    body.forceActivationState(DISABLE_SIMULATION);
}

void WorldState::unpark(BodySlot& slot)
{
    btRigidBody& body = *slot.body;
    btBroadphaseProxy* proxy = body.getBroadphaseHandle();
    proxy->m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    // Bullet gives a static body its resting state when it enters the world; the others
    // get theirs from configureActivation.
    if (slot.dynamic)
        configureActivation(slot);
    else
        body.forceActivationState(ISLAND_SLEEPING);
    applyGravity(slot);
    // The broadphase only looks for a proxy's pairs when it moves: this one may have sat
    // still over its neighbours the whole time it was parked.
    world.updateSingleAabb(&body);
    broadphase.setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
}

void WorldState::configureActivation(BodySlot& slot)
{
    if (sleeps(slot)) {
        slot.body->setSleepingThresholds(kSleepSpeed, kSleepTurnRate);
        slot.body->forceActivationState(ACTIVE_TAG);
        slot.body->setDeactivationTime(0.0f);
    } else if (slot.dynamic) {
        slot.body->forceActivationState(DISABLE_DEACTIVATION);  // a ball at its apex must not fall asleep
    }
}

void WorldState::setSleepingAllowed(bool allowed)
{
    sleepingAllowed = allowed;
    for (BodySlot& slot : bodies)
        if (slot.alive && slot.enabled)
            configureActivation(slot);  // wakes the sleeping ones when switched off
}

void WorldState::wake(BodySlot& slot)
{
    // Never for the others: activating a static body would make Bullet treat it as moving.
    if (sleeps(slot))
        slot.body->activate(true);
}

void WorldState::wakeNear(const BodySlot& changed)
{
    if (!sleepingAllowed || changed.trigger || !changed.enabled)
        return;  // triggers push nothing, and a body out of the world touches nothing
    btVector3 min, max;
    changed.shape->getAabb(changed.body->getWorldTransform(), min, max);
    const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
    for (BodySlot& slot : bodies) {
        if (!slot.alive || !slot.enabled || !sleeps(slot) || &slot == &changed)
            continue;
        btVector3 slotMin, slotMax;
        slot.shape->getAabb(slot.body->getWorldTransform(), slotMin, slotMax);
        if (TestAabbAgainstAabb2(min - reach, max + reach, slotMin, slotMax))
            wake(slot);
    }
}

void WorldState::wakeAll()
{
    for (BodySlot& slot : bodies)
        if (slot.alive)
            wake(slot);
}

void WorldState::keepUnrestingBodiesAwake()
{
    // Bullet would let any slow body sleep, even one drifting in the air with gravity off;
    // only a body held by a solid contact counts as resting here. A sleeping body keeps its
    // last contacts (Bullet leaves the manifolds of sleeping pairs alone), so it stays
    // touching, and its resting contacts report CollisionStay on every step.
    if (!sleepingAllowed)
        return;
    for (BodySlot& slot : bodies)
        slot.touching = false;
    for (const ContactEvent& event : events) {
        if (event.kind == ContactKind::CollisionBegin || event.kind == ContactKind::CollisionStay) {
            bodies[event.a.index].touching = true;
            bodies[event.b.index].touching = true;
        }
    }
    for (BodySlot& slot : bodies)
        if (slot.alive && slot.enabled && sleeps(slot) && !slot.touching)
            slot.body->activate(true);  // restarts its time at rest
}

void WorldState::step(float dt)
{
    for (BodySlot& slot : bodies)
        slot.stepVelocity = slot.alive && slot.simulated() ? toGlm(slot.body->getLinearVelocity()) : glm::vec3(0.0f);

    dispatcher.clearTouches();
    // maxSubSteps 0 is Bullet's variable-step mode: exactly one internal step of dt.
    world.stepSimulation(dt, 0, dt);

    collectTouchingPairs();
    contacts.finishStep(events);
    for (ContactEvent& event : events) {
        const BodySlot& a = bodies[event.a.index];
        const BodySlot& b = bodies[event.b.index];
        event.a.generation = a.generation;
        event.b.generation = b.generation;
        event.userA = a.user;
        event.userB = b.user;
        event.relativeVelocity = a.stepVelocity - b.stepVelocity;
    }
    keepUnrestingBodiesAwake();
}

void WorldState::collectTouchingPairs()
{
    for (const TriggerDispatcher::Touch& touch : dispatcher.touches()) {
        const auto a = static_cast<std::uint32_t>(touch.a->getUserIndex());
        const auto b = static_cast<std::uint32_t>(touch.b->getUserIndex());
        contacts.add(a, b, true, toGlm(touch.overlap.point), toGlm(touch.overlap.normal), touch.overlap.distance);
    }

    // Solid pairs, and trigger pairs of shapes the dispatcher leaves to Bullet.
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
        int deepest = 0;
        bool pushed = false;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            if (point.getDistance() < manifold->getContactPoint(deepest).getDistance())
                deepest = p;
            pushed = pushed || point.getAppliedImpulse() > 0.0f;
        }
        // A resting ball hovers around distance 0; the solver pushing on a point a hair
        // apart is still a touch, or a rolling ball would flicker between end and begin.
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        if (point.getDistance() > 0.0f && (trigger || !pushed))
            continue;
        contacts.add(static_cast<std::uint32_t>(a->getUserIndex()), static_cast<std::uint32_t>(b->getUserIndex()),
                     trigger, toGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                     toGlm(point.m_normalWorldOnB), point.getDistance());
    }
}

} // namespace engine::detail
