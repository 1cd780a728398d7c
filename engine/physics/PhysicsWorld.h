#pragma once
// The engine's rigid-body world: boxes and spheres, static, kinematic or dynamic, solid or
// trigger, stepped at a fixed rate over Bullet. It knows nothing of game objects; each
// body carries a 64-bit user value that the component layer maps back to its collider.
//
// What it guarantees, and the component layer relies on:
// - step(dt) is exactly one Bullet step of dt: semi-implicit Euler, no sub-stepping, no
//   interpolation, no damping. A body flying free for n steps is at
//   p0 + n*dt*v0 + (n*n + n)*dt*dt*g/2, the formula the game's flight predictions count
//   steps with.
// - Sleeping is off unless allowed (setSleepingAllowed). When allowed, a dynamic body
//   without continuous collision that has rested on something solid, slower than 0.01
//   units/s and 0.01 rad/s, for 2 seconds falls asleep (Bullet's deactivation): it is no
//   longer simulated and keeps its contacts, so a resting contact still reports
//   CollisionStay on every step. It wakes when a moving body comes near it, on setPose,
//   setVelocity, setAngularVelocity, setKinematic, setUseGravity, setShape, setMaterial
//   and setGravity, and when a solid body it may rest on or touch is moved, resized,
//   created, disabled or destroyed. Continuous bodies (the ball), kinematic bodies and
//   triggers never sleep, nor does anything not resting on something solid.
//   Why it is off: Bullet's solver leaves some resting props creeping (a tall box on the
//   court, by tens of microns a second); asleep, such a prop stops creeping, so a ball
//   that later strikes it leaves on a slightly different path than with sleeping off,
//   and the same calls no longer give the same match. It saves the solver and the
//   contact generation of every resting prop.
// - Restitution and friction of a contact are the averages of the two materials.
// - Continuous collision (BodyDesc::continuous) stops fast small bodies at thin colliders
//   without changing how they bounce.
// - Contact events are derived after each step by comparing the touching pairs with the
//   previous step's; see events(). Triggers report enter/exit and never push anything;
//   whether a trigger pair overlaps is computed exactly from the two shapes, without
//   Bullet's contact generation, with a box's edges rounded against a sphere as Bullet's
//   collision rounds them for solid pairs (by its collision margin, at most 0.01).
//   A dynamic body pairs with anything. Kinematic and static bodies pair with each other
//   only when one of them is a trigger (so a hovering ball still enters a static
//   trigger); two static bodies never pair.
// - Disabled bodies take no part in stepping, events or rays. Disabling or destroying a
//   body reports no end or exit for its contacts: they are forgotten, and begin again
//   if the body comes back touching.
// - Ids are generational: calls with the id of a destroyed body are harmless no-ops that
//   return defaults (mutators also log a warning). Destroying is safe at any time; the
//   world never calls out during step(), so "outside step()" is always the case.
// - Steady state step(), events() and raycastAll() allocate nothing: Bullet's working
//   arrays are grown at construction for well over a tennis scene's contacts (about 116
//   touching pairs, 392 contact points); a scene beyond that grows them once.
// - The same sequence of calls gives bit-identical results.
//
// setPose teleports, for every kind of body: a kinematic body moved with it does not get
// a velocity from the move (it reads 0), and pushes dynamic bodies only by separating
// them. The world installs process-wide averaging combine callbacks in Bullet when it is
// constructed. A body swept through a trigger faster than the trigger is thick may miss
// its enter/exit: continuous collision only stops bodies at solid colliders.

#include "engine/core/Time.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct WorldState;
}

class PhysicsWorld {
public:
    // The runtime's fixed step: the game's per-step rates and flight formulas count on both
    // being one and the same.
    static constexpr float kFixedStep = Time::kFixedDeltaTime;

    explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Bad sizes or masses are corrected (with a warning) rather than refused.
    BodyId create(const BodyDesc& desc);
    void destroy(BodyId id);
    bool alive(BodyId id) const;
    std::size_t bodyCount() const;

    void setEnabled(BodyId id, bool enabled);
    bool enabled(BodyId id) const;
    // Whether the body is asleep (see above); false for bodies that never sleep.
    bool asleep(BodyId id) const;
    // Allows resting bodies to fall asleep, or wakes them all and keeps them awake.
    void setSleepingAllowed(bool allowed);
    bool sleepingAllowed() const;

    // Teleports the body (the object's pose, i.e. before the shape's centre offset).
    void setPose(BodyId id, glm::vec3 position, glm::quat rotation);
    glm::vec3 position(BodyId id) const;
    glm::quat rotation(BodyId id) const;

    // Velocities of dynamic bodies; ignored for static and kinematic ones (which read 0).
    void setVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 velocity(BodyId id) const;
    void setAngularVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 angularVelocity(BodyId id) const;

    // Only dynamic bodies can be kinematic. Switching keeps the body's contacts, so a
    // pair that still touches afterwards continues (stays) rather than beginning again.
    void setKinematic(BodyId id, bool kinematic);
    bool kinematic(BodyId id) const;
    void setUseGravity(BodyId id, bool useGravity);
    bool useGravity(BodyId id) const;

    void setMaterial(BodyId id, const PhysicMaterial& material);
    const PhysicMaterial& material(BodyId id) const;
    // Replaces the body's shape (a collider resized or rescaled); keeps pose and velocity.
    void setShape(BodyId id, ShapeKind shape, glm::vec3 halfExtents, float radius, glm::vec3 center);
    std::uint64_t user(BodyId id) const;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 gravity);

    // World-space bounds of the body's shape at its current pose (also while disabled).
    Aabb bounds(BodyId id) const;

    // Exactly one Bullet step of dt. A non-positive or non-finite dt steps nothing.
    void step(float dt = kFixedStep);

    // The contact events of the last step, sorted by pair (lower body index first).
    // Collision pairs: CollisionBegin on the step a pair starts touching, CollisionStay on
    // each later step it still touches, CollisionEnd on the first step it does not.
    // Trigger pairs (either side a trigger): TriggerEnter and TriggerExit only.
    // A solid pair touches when Bullet's manifold for it has a point at distance <= 0 or a
    // point the solver pushed on during the step; a trigger pair touches when the shapes
    // overlap or touch. Contacts are found where the bodies stood as the step began, so a
    // bounce is reported by the step that resolved it, and the ball has already left the
    // court when its CollisionBegin is read. For trigger events the point lies where the
    // shapes overlap and the normal is the way out of the overlap.
    const std::vector<ContactEvent>& events() const;

    // Every body the ray crosses, triggers included, nearest first (ties by body index).
    // `out` is cleared and refilled; nothing is allocated once it has the capacity.
    // An infinite maxDistance is capped at kMaxRayDistance; a zero direction hits nothing.
    static constexpr float kMaxRayDistance = 10000.0f;
    void raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::vector<RayHit>& out) const;

private:
    std::unique_ptr<detail::WorldState> _state;
};

} // namespace engine
