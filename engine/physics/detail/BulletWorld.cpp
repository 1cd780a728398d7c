#include "engine/physics/detail/BulletWorld.h"

namespace engine::detail {

void BulletWorld::createPredictiveContacts(btScalar /*timeStep*/)
{
    // Only release what an earlier step might have left; never create new ones.
    releasePredictiveContacts();
}

} // namespace engine::detail
