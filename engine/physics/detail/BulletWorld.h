#pragma once
// Bullet's discrete dynamics world without its speculative (predictive) contacts.
//
// For a body with continuous collision on, Bullet adds a predictive contact before the
// solver whenever the body's sweep for this step hits something. That contact carries a
// hard-coded restitution of 0, so the solver uses it to bring the ball to rest exactly on
// the surface; one step later the real contact bounces it, but only from the small speed
// that was left to close the gap. The rebound therefore depends on where in a step the
// ball happened to arrive: for materials averaging 0.75, measured anywhere from 0.03 to
// 0.75 at 5 to 20 units/s, and still 0.60 to 0.75 (0.65 at 10 units/s) with Bullet's own
// "speculative contact restitution" option. Dropping the predictive contacts keeps the
// other half of Bullet's continuous collision, the clamp of the motion to the time of
// impact with the velocity untouched, so the ball still cannot pass through thin
// colliders and bounces off the real contact at its full impact speed.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine::detail {

class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
};

} // namespace engine::detail
