#pragma once
// A collision shape on an object. Without a rigid body on the same object it is a static
// collider (it may still be moved through its transform: the physics layer follows it);
// with one it is that body's shape. A trigger reports objects entering and leaving it and
// never pushes anything. Colliders are found by ray casts, triggers included.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    std::shared_ptr<PhysicMaterial> sharedMaterial; // null: the default material

    // The world-space bounds of the shape (from the physics world while it is in it).
    Aabb bounds() const;
    Rigidbody* attachedRigidbody() const;
    // Replaces the material of a collider already in the world.
    void setMaterial(std::shared_ptr<PhysicMaterial> material);
    BodyId body() const { return _body; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // The shape, in the object's local frame before its scale.
    virtual void describeShape(BodyDesc& desc, const glm::vec3& lossyScale) const = 0;
    virtual Aabb localBounds() const = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    BodyId _body{};
    Ref<Rigidbody> _rigidbody; // the body on this object, found when the collider enters the world
    glm::vec3 _lastPosition{0};
    glm::quat _lastRotation{1, 0, 0, 0};
};

class BoxCollider : public Collider {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};

protected:
    void describeShape(BodyDesc& desc, const glm::vec3& lossyScale) const override;
    Aabb localBounds() const override;
};

class SphereCollider : public Collider {
public:
    glm::vec3 center{0};
    float radius = 0.5f;

protected:
    void describeShape(BodyDesc& desc, const glm::vec3& lossyScale) const override;
    Aabb localBounds() const override;
};

} // namespace engine
