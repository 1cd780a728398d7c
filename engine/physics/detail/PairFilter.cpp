/*
 * Decides which broadphase pairs go on to collision: the filter bits must agree in both
 * directions, and then the kinds of the two bodies settle it.
 */
#include "engine/physics/detail/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::detail {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (!a || !b)
        return false;
    // A parked (disabled) body has no filter bits and pairs with nothing.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) || !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    if (!a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject())
        return true;
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    // Two bodies that forces don't move pair up only when one is a trigger and at least one is
    // kinematic, as a kinematic body can be carried into an overlap.
    return trigger && (a->isKinematicObject() || b->isKinematicObject());
}

} // namespace engine::detail
