/*
 * Ties a collider to its body in the physics world: enabling registers it, disabling only switches
 * the body off, and destruction removes it. The box and sphere versions turn their dimensions and
 * a scale into shape data.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <glm/common.hpp>

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    if (Rigidbody* rb = _rigidbody.get()) return rb;
    return gameObject().getComponent<Rigidbody>();
}

void Collider::onEnable() { runtime().physics().add(*this); }

void Collider::onDisable() {
    if (_body.valid()) runtime().physics().world().setEnabled(_body, false);
}

void Collider::onDestroy() { runtime().physics().remove(*this); }

Aabb Collider::bounds() const {
    if (_body.valid() && gameObject().activeInHierarchy())
        if (auto& w = runtime().physics().world(); w.alive(_body)) return w.bounds(_body);
    // Not in the world: the local box carried by the transform.
    const Aabb local = localBounds();
    const Transform& t = transform();
    // Starts inside out, so the first corner sets both ends.
    Aabb out{glm::vec3(1e30f), glm::vec3(-1e30f)};
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose max or min on x, y and z: i = 5 takes max x, min y, max z.
        glm::vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y, (i & 4) ? local.max.z : local.min.z);
        const glm::vec3 w = t.transformPoint(corner);
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    return out;
}

void Collider::setMaterial(std::shared_ptr<PhysicMaterial> material) {
    sharedMaterial = std::move(material);
    // A null material resets the body to default values, so the previous one does not linger.
    if (_body.valid()) runtime().physics().world().setMaterial(_body, sharedMaterial ? *sharedMaterial : PhysicMaterial{});
}

void BoxCollider::describeShape(BodyDesc& d, const glm::vec3& s) const {
    d.shape = ShapeKind::Box;
    // A mirrored scale must not give negative extents, but it does move the centre across: size 2,
    // center 1 and scale -3 give 3 and -3.
    d.halfExtents = glm::abs(size * s) * 0.5f;
    d.center = center * s;
}

Aabb BoxCollider::localBounds() const { return {center - size * 0.5f, center + size * 0.5f}; }

void SphereCollider::describeShape(BodyDesc& d, const glm::vec3& s) const {
    d.shape = ShapeKind::Sphere;
    const glm::vec3 a = glm::abs(s);
    // The shape stays round, so the largest axis decides: radius 0.5 at scale (1, -4, 2) becomes
    // 2.
    d.radius = radius * glm::max(a.x, glm::max(a.y, a.z));
    d.center = center * s;
}

Aabb SphereCollider::localBounds() const { return {center - glm::vec3(radius), center + glm::vec3(radius)}; }

} // namespace engine
