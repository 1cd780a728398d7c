#include "engine/physics/detail/ShapeFactory.h"

#include "engine/physics/detail/Convert.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace engine::detail {

std::unique_ptr<btCollisionShape> ShapeFactory::make(ShapeKind kind, glm::vec3 halfExtents, float radius)
{
    if (kind == ShapeKind::Sphere)
        return std::make_unique<btSphereShape>(std::max(radius, kMinExtent));

    const glm::vec3 half = glm::max(halfExtents, glm::vec3(kMinExtent));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet's default margin (0.04) is taken from inside the box: a net 0.05 thick would
    // end up with negative inner extents. Bullet also rounds the box's edges by the margin
    // where a sphere meets them, so a ball would leave a court box 0.04 early. A small
    // margin keeps the outer size exact and the edges nearly sharp.
    const float thinnest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(kMaxBoxMargin, 0.2f * thinnest));
    return box;
}

void ShapeFactory::setContinuous(btRigidBody& body, ShapeKind kind, glm::vec3 halfExtents, float radius, bool on)
{
    if (!on) {
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
        return;
    }
    const float inscribed = kind == ShapeKind::Sphere
                                ? std::max(radius, kMinExtent)
                                : std::max(std::min({halfExtents.x, halfExtents.y, halfExtents.z}), kMinExtent);
    body.setCcdMotionThreshold(0.5f * inscribed);
    body.setCcdSweptSphereRadius(inscribed - std::min(0.02f * inscribed, kMaxSweepDepth));
}

} // namespace engine::detail
