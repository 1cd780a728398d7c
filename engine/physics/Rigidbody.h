#pragma once
// A rigid body on an object: the object's collider then moves under gravity and contacts.
// A kinematic body is moved only by its transform (the ball hovering for a serve). The
// state lives here and is pushed to the physics world whenever the body exists.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace engine {

class Collider;

class Rigidbody : public Component {
public:
    float mass = 1;
    bool useGravity = true;
    // Continuous collision for a fast small body (the ball): no passing through the net.
    bool continuous = false;

    bool isKinematic() const { return _kinematic; }
    void setKinematic(bool kinematic);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);

private:
    friend class Collider;
    friend class PhysicsSystem;
    Collider* collider() const;
    template <class F>
    void withBody(F&& f) const;

    mutable Ref<Collider> _collider; // the shape on this object, looked up once
    bool _kinematic = false;
    glm::vec3 _velocity{0};
    glm::vec3 _angularVelocity{0};
};

} // namespace engine
