#include "engine/physics/detail/RayCollector.h"

#include "engine/physics/detail/Convert.h"

namespace engine::detail {

RayCollector::RayCollector(const btVector3& from, const btVector3& to, std::vector<RayHit>& out)
    : _from(from), _to(to), _length((to - from).length()), _out(out)
{
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace)
{
    const btCollisionObject* object = result.m_collisionObject;
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.length2() > SIMD_EPSILON)
        normal.normalize();

    RayHit hit;
    hit.body.index = static_cast<std::uint32_t>(object->getUserIndex());
    hit.body.generation = static_cast<std::uint32_t>(object->getUserIndex2());
    hit.distance = result.m_hitFraction * _length;
    hit.point = toGlm(_from.lerp(_to, result.m_hitFraction));
    hit.normal = toGlm(normal);
    _out.push_back(hit);

    m_collisionObject = object;
    // Returning the unchanged closest fraction keeps the ray at full length, so every
    // collider along it is reported, not only the nearest.
    return m_closestHitFraction;
}

} // namespace engine::detail
