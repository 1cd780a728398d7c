#include "engine/physics/detail/TriggerDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::detail {

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration)
{
    setNearCallback(nearCallback);
}

bool TriggerDispatcher::decidesAnalytically(const btCollisionObject& a, const btCollisionObject& b)
{
    const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
    return trigger && OverlapTest::handles(*a.getCollisionShape()) && OverlapTest::handles(*b.getCollisionShape());
}

void TriggerDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info)
{
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A trigger pair never has an algorithm (it is created only below, for other pairs),
    // and time-of-impact queries do not concern triggers.
    if (!decidesAnalytically(*a, *b) || info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE) {
        defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // Bullet's own filter would also skip a pair whose two bodies are both asleep, leaving
    // its last manifold standing; a trigger pair is decided from the poses regardless,
    // which gives the same answer for bodies that did not move.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a))
        return;
    OverlapTest::Result overlap;
    if (OverlapTest::overlap(*a->getCollisionShape(), a->getWorldTransform(), *b->getCollisionShape(),
                             b->getWorldTransform(), overlap))
        static_cast<TriggerDispatcher&>(dispatcher)._touches.push_back(Touch{a, b, overlap});
}

} // namespace engine::detail
