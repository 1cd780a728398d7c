#pragma once
// Collects every collider a ray crosses into a caller-owned vector. Bullet's own
// all-hits callback keeps its hits in arrays it grows on every cast; this one appends to
// a vector whose capacity the caller keeps, so a cast allocates nothing once warm.
// Hits carry the slot index and generation stored on the collision object; the world
// fills in the user value.

#include "engine/physics/PhysicsTypes.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

namespace engine::detail {

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, std::vector<RayHit>& out);

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

private:
    btVector3 _from;
    btVector3 _to;
    btScalar _length;
    std::vector<RayHit>& _out;
};

} // namespace engine::detail
