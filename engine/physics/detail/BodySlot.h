#pragma once
// One entry of the world's body table: the Bullet objects of a body and the settings the
// world needs to rebuild them (mass for leaving kinematic mode, material, shape offset).
// A slot outlives its body: the generation counts the bodies it has held, so old ids can
// be told apart from the current one.

#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>

namespace engine::detail {

struct BodySlot {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    PhysicMaterial material;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 stepVelocity{0.0f};  // linear velocity as the last step began
    std::uint64_t user = 0;
    std::uint32_t generation = 1;
    float mass = 1.0f;
    bool alive = false;
    bool enabled = false;
    bool dynamic = false;
    bool kinematic = false;
    bool trigger = false;
    bool useGravity = true;
    bool continuous = false;
    bool touching = false;  // touched a solid body in the last step

    bool simulated() const { return dynamic && !kinematic; }
    // Bodies that may fall asleep once at rest, where the world allows sleeping: not the
    // swept ones (the ball must never freeze at its apex), and not triggers, which never
    // rest on anything.
    bool canSleep() const { return simulated() && !continuous && !trigger; }
};

} // namespace engine::detail
