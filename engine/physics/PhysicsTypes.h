#pragma once
// The small value types of the physics world: body ids, the description a body is created
// from, the contact events of a step, ray hits and axis-aligned bounds. None of them
// mentions Bullet, so the component layer can include this without it.

#include "engine/physics/PhysicMaterial.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A generational handle: once its body is destroyed, the id reads as not alive, even if
// the slot is reused by a later body. The default id is never valid.
struct BodyId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    friend bool operator==(BodyId, BodyId) = default;
};

enum class ShapeKind : std::int32_t { Box = 0, Sphere = 1 };

struct BodyDesc {
    ShapeKind shape = ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};    // box, already scaled by the object's scale
    float radius = 0.5f;            // sphere, already scaled
    glm::vec3 center{0.0f};         // shape offset in the body's local frame
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isTrigger = false;         // reports enter/exit, never pushes anything
    bool dynamic = false;           // has a rigid body; false = static collider (setPose may still move it)
    bool kinematic = false;         // dynamic body moved only by setPose
    bool useGravity = true;
    float mass = 1.0f;
    PhysicMaterial material{};      // copied
    bool continuous = false;        // swept collision for fast small bodies (the ball)
    std::uint64_t user = 0;         // handed back in events and ray hits
};

enum class ContactKind : std::int32_t { CollisionBegin, CollisionStay, CollisionEnd, TriggerEnter, TriggerExit };

// One change (or continuation) of contact between two bodies during the last step.
// `a` is always the body with the lower index, so the order of a pair never depends on
// which body Bullet happened to list first.
struct ContactEvent {
    ContactKind kind = ContactKind::CollisionBegin;
    BodyId a, b;
    std::uint64_t userA = 0, userB = 0;
    glm::vec3 point{0.0f};             // deepest contact point (for an end: the last one seen)
    glm::vec3 normal{0.0f};            // unit, points from b towards a
    glm::vec3 relativeVelocity{0.0f};  // a's velocity minus b's, as they entered the step
};

struct RayHit {
    BodyId body;
    std::uint64_t user = 0;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }  // half the size
    glm::vec3 size() const { return max - min; }
};

} // namespace engine
