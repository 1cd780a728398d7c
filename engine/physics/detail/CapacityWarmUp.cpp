/*
 * Fills the given world with a temporary pile of boxes, steps it twice, casts one ray through it
 * and takes the pile out again. The bodies and shapes are locals of the one method, so the world
 * must let go of them before it returns.
 */
#include "engine/physics/detail/CapacityWarmUp.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine::detail {

void CapacityWarmUp::run(btDiscreteDynamicsWorld& world)
{
    // A 3 x 3 x 2 grid of slightly overlapping boxes on a slab, inside a trigger: every
    // neighbouring pair touches (four points), every box touches the trigger.
    btBoxShape cube(btVector3(0.5f, 0.5f, 0.5f));
    btBoxShape slab(btVector3(10, 0.5f, 10));
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    const auto add = [&](btCollisionShape& shape, btScalar mass, const btVector3& at, bool trigger) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape.calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setUserIndex(-1);
        if (trigger)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(std::move(body));
    };

    add(slab, 0, btVector3(0, -0.5f, 0), false);
    btBoxShape zone(btVector3(3, 2, 3));
    add(zone, 0, btVector3(0, 1, 0), true);
    // Centres lie 0.98 apart and cubes are 1 wide, so neighbours overlap by 0.02, diagonal ones
    // too: 20 pairs in each layer, 49 between the layers and 9 with the slab make 98.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            for (int z = 0; z < 3; ++z)
                add(cube, 1, btVector3(x * 0.98f - 1, y * 0.98f + 0.49f, z * 0.98f - 1), false);

    // With no substeps allowed, Bullet takes the whole 0.02 as a single step.
    for (int i = 0; i < 2; ++i)
        world.stepSimulation(0.02f, 0, 0.02f);
    btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 10, 0), btVector3(0, -10, 0));
    world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);

    // The world holds plain pointers, which would dangle once the vector frees the bodies.
    for (auto& body : bodies)
        world.removeRigidBody(body.get());
}

} // namespace engine::detail
