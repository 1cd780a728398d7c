#pragma once
// Bullet's collision dispatcher, except that pairs involving a trigger skip Bullet's
// narrowphase: their overlap is decided exactly by OverlapTest from the poses the bodies
// have as the step's collision detection runs, and each overlapping pair is recorded in a
// list the world reads after the step. Triggers therefore never get a collision algorithm
// or a contact manifold, which also keeps them out of everything Bullet does with
// manifolds (the solver ignores trigger manifolds anyway). Solid pairs, and trigger pairs
// of shapes OverlapTest does not know, go through Bullet's own near callback unchanged.

#include "engine/physics/detail/OverlapTest.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstddef>
#include <vector>

class btCollisionObject;

namespace engine::detail {

class TriggerDispatcher : public btCollisionDispatcher {
public:
    struct Touch {
        const btCollisionObject* a;  // Bullet's first body of the pair
        const btCollisionObject* b;
        OverlapTest::Result overlap;  // normal from b towards a
    };

    explicit TriggerDispatcher(btCollisionConfiguration* configuration);

    void reserveTouches(std::size_t pairs) { _touches.reserve(pairs); }
    // The overlapping trigger pairs found since the last clearTouches().
    const std::vector<Touch>& touches() const { return _touches; }
    void clearTouches() { _touches.clear(); }

private:
    // Whether a pair of these two bodies is decided here rather than by Bullet.
    static bool decidesAnalytically(const btCollisionObject& a, const btCollisionObject& b);
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    std::vector<Touch> _touches;
};

} // namespace engine::detail
