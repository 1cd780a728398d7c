#pragma once
// Builds the Bullet shape of a body and sets up its swept (continuous) collision.

#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>

namespace engine::detail {

class ShapeFactory {
public:
    // Smallest half extent or radius a shape is built with; a flat box (a zone that only
    // rays look at) is legitimate and gets this thickness.
    static constexpr float kMinExtent = 0.001f;
    // Upper bound of the rounding Bullet gives a box's edges (its collision margin).
    static constexpr float kMaxBoxMargin = 0.01f;
    // How far inside the surface a swept body may end a clamped step.
    static constexpr float kMaxSweepDepth = 0.002f;

    static std::unique_ptr<btCollisionShape> make(ShapeKind kind, glm::vec3 halfExtents, float radius);

    // Continuous collision is a sweep of a sphere inscribed in the shape, started once the
    // body moves more than half that radius in a step. The sweep radius stays a hair under
    // the true radius, so a clamped body ends the step just inside the surface and the
    // next step sees a real, penetrating contact to bounce from and report. The depth is
    // kept tiny because Bullet corrects shallow penetration through the velocity (0.2 of
    // the depth per step), which would add to the rebound.
    static void setContinuous(btRigidBody& body, ShapeKind kind, glm::vec3 halfExtents, float radius, bool on);
};

} // namespace engine::detail
