#pragma once
// Decides which pairs of colliders Bullet tests against each other. Bullet's default
// filter pairs anything with a dynamic body and never pairs static with kinematic, so a
// kinematic body (the ball hovering before a serve) could never enter a static trigger.
// This filter keeps Bullet's rule and adds kinematic-versus-trigger pairs; static-versus-
// static pairs stay out, as do kinematic bodies against solid static colliders (neither
// can move the other, and no contact is reported for them).

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine::detail {

class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

} // namespace engine::detail
