#pragma once
// Small builders for physics tests: a static box whose top face is at a given height, and
// a ball. The ball's radius is the game's: its centre rests 0.1342958 above the court.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>

namespace engine_test {

inline constexpr float kBallRadius = 0.1342958f;
inline constexpr float kDt = engine::PhysicsWorld::kFixedStep;

inline engine::PhysicMaterial material(float bounciness, float friction = 0.6f)
{
    engine::PhysicMaterial m;
    m.bounciness = bounciness;
    m.dynamicFriction = friction;
    m.staticFriction = friction;
    return m;
}

// A static box centred at `center`; `halfExtents` already scaled.
inline engine::BodyId addBox(engine::PhysicsWorld& world, glm::vec3 center, glm::vec3 halfExtents,
                             engine::PhysicMaterial m = material(0.0f), bool trigger = false)
{
    engine::BodyDesc d;
    d.shape = engine::ShapeKind::Box;
    d.halfExtents = halfExtents;
    d.position = center;
    d.material = m;
    d.isTrigger = trigger;
    return world.create(d);
}

// A court-like slab whose top face is y = top.
inline engine::BodyId addGround(engine::PhysicsWorld& world, float top, glm::vec3 halfExtents,
                                engine::PhysicMaterial m = material(0.0f))
{
    return addBox(world, {0.0f, top - halfExtents.y, 0.0f}, halfExtents, m);
}

inline engine::BodyId addBall(engine::PhysicsWorld& world, glm::vec3 position, engine::PhysicMaterial m = material(0.0f),
                              float radius = kBallRadius, bool continuous = true)
{
    engine::BodyDesc d;
    d.shape = engine::ShapeKind::Sphere;
    d.radius = radius;
    d.position = position;
    d.dynamic = true;
    d.mass = 0.057f;
    d.material = m;
    d.continuous = continuous;
    return world.create(d);
}

inline int count(const std::vector<engine::ContactEvent>& events, engine::ContactKind kind)
{
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [kind](const engine::ContactEvent& e) { return e.kind == kind; }));
}

} // namespace engine_test
