#pragma once
// Everything behind PhysicsWorld: the Bullet world with its collaborators, the body
// table, the contact tracker and the helpers that keep a body's Bullet settings in line
// with its slot. Kept out of PhysicsWorld.h so that no user of the world sees Bullet.

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BodySlot.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/PairFilter.h"
#include "engine/physics/detail/TriggerDispatcher.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

struct WorldState {
    explicit WorldState(glm::vec3 gravity);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    BodySlot* find(BodyId id);
    // As find, and logs a warning naming `operation` when the body is gone.
    BodySlot* findOrWarn(BodyId id, const char* operation);
    std::uint32_t takeSlot();
    void releaseSlot(std::uint32_t index);

    void applyGravity(BodySlot& slot);
    void applyMaterial(BodySlot& slot);
    // Mass, flags and swept collision for the slot's current kind of body.
    void configureMotion(BodySlot& slot);
    // Every live body stays in Bullet's world, a disabled one parked (see park()).
    void addToWorld(BodySlot& slot);
    // A disabled body stays in Bullet's world, parked: its broadphase filter is cleared so
    // that it pairs with nothing and no ray sees it, its pairs are dropped and Bullet does
    // not simulate it. Taking it out and putting it back would free and rebuild its
    // broadphase proxy, which allocates, and objects are switched off and on during play.
    void park(BodySlot& slot);
    // Undoes park(): the body takes part again and finds its pairs on the next step.
    void unpark(BodySlot& slot);

    // Sleeping, when allowed. Bullet wakes a sleeping body itself when a moving body comes
    // near it, but not when something it rests on, or its own settings, change behind its
    // back: these calls do that. wake() is for changes to the body itself; wakeNear() for
    // a change of pose, shape or presence of a solid body, called before and after the
    // change, wakes whatever may be resting on it or be struck by it.
    bool sleeps(const BodySlot& slot) const { return sleepingAllowed && slot.canSleep(); }
    void setSleepingAllowed(bool allowed);
    void wake(BodySlot& slot);
    void wakeNear(const BodySlot& changed);
    void wakeAll();

    // Takes the body out of Bullet's world around a change Bullet only picks up on
    // insertion (its lists of static and moving bodies, its cached pairs and shapes).
    template <class Change>
    void reinsert(BodySlot& slot, Change change)
    {
        world.removeRigidBody(slot.body.get());
        change();
        addToWorld(slot);
    }

    // One Bullet step of dt, then this step's events.
    void step(float dt);

    btDefaultCollisionConfiguration configuration;
    TriggerDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    BulletWorld world;
    ContactTracker contacts;
    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> freeSlots;
    std::vector<ContactEvent> events;
    glm::vec3 gravity;
    bool sleepingAllowed = false;

    // Bullet's activation state for the body's kind and the sleeping setting.
    void configureActivation(BodySlot& slot);

private:
    void collectTouchingPairs();
    void keepUnrestingBodiesAwake();
};

} // namespace engine::detail
