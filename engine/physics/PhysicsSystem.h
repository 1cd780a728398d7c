#pragma once
// The component side of physics: keeps the physics world in step with the colliders and
// rigid bodies of the loaded scenes, and turns the world's contact events into the
// components' contact and trigger callbacks.
//
// Each fixed step (FrameOrder.h): bodies whose objects were moved by game code are moved
// to match (teleported); the world takes one step; simulated bodies write their new poses
// to their transforms; then the callbacks run, begin / stay / end and enter / exit, in the
// order the world reports them.

#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {

class Runtime;
class Collider;
class GameObject;
class PhysicsWorld;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    float distance = 0;
    glm::vec3 point{0};
    glm::vec3 normal{0};
};

class PhysicsSystem {
public:
    explicit PhysicsSystem(Runtime& runtime);
    ~PhysicsSystem();

    PhysicsWorld& world() { return *_world; }
    glm::vec3 gravity() const;

    // Every collider the ray crosses within maxDistance, triggers included, nearest first.
    // `out` is cleared and refilled; its capacity is reused.
    void raycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& out);

    void step();

    // Used by the components.
    void add(Collider& c);
    void remove(Collider& c);

private:
    void pushMovedBodies();
    void pullSimulatedBodies();
    void dispatch();

    Runtime& _runtime;
    std::unique_ptr<PhysicsWorld> _world;
    std::vector<Collider*> _colliders;
    std::vector<RayHit> _rayHits;
    bool _dirty = false;
};

// Packs a collider's id into a body's user value and back (null once it is gone).
std::uint64_t colliderUserValue(const Collider& c);
Collider* colliderFromUserValue(std::uint64_t user);

} // namespace engine
