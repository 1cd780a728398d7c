#pragma once
// The placement of a game object: local position, rotation and scale relative to its
// parent, and the hierarchy itself (a parent owns its children). World values are composed
// up the parent chain when first asked for and cached until this transform or an ancestor
// changes (a changed transform marks its whole subtree stale: a stale node's descendants are
// always stale, so the marking stops at the first one already stale). A root, or a child of
// a parent at the identity, writes a new world position or rotation straight into a fresh
// cache: only its children go stale.
//
// Axes follow the common game-runtime convention: +X right, +Y up, +Z forward; a camera
// looks along its +Z.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return _owner; }

    const glm::vec3& localPosition() const { return _localPosition; }
    const glm::quat& localRotation() const { return _localRotation; }
    const glm::vec3& localScale() const { return _localScale; }
    void setLocalPosition(const glm::vec3& p) { _localPosition = p; touch(); }
    void setLocalRotation(const glm::quat& r) { _localRotation = r; touch(); }
    void setLocalScale(const glm::vec3& s) { _localScale = s; touch(); }

    glm::vec3 position() const { refresh(); return _worldPosition; }
    glm::quat rotation() const { refresh(); return _worldRotation; }
    glm::vec3 lossyScale() const { refresh(); return _worldScale; }
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& r) { setPosition(p); setRotation(r); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const; // rotation only

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns +Z towards the point, +Y as close to `worldUp` as possible.
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }

    Transform* parent() const;
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    // Direct child by name, or null.
    Transform* find(std::string_view name) const;
    // Re-parents the owner; null makes it a root of its scene. With worldPositionStays the
    // world placement is kept, otherwise the local values are.
    void setParent(Transform* parent, bool worldPositionStays = true);

    // Changes with every write to this transform (the physics layer syncs moved bodies).
    std::uint32_t version() const { return _version; }
    // The cached world values are stale (after a change here or above).
    void markStale() const;

private:
    void touch() {
        ++_version;
        markStale();
    }
    void refresh() const {
        if (_stale) recompute();
    }
    void recompute() const;
    void markChildrenStale() const;

    GameObject& _owner;
    glm::vec3 _localPosition{0};
    glm::quat _localRotation{1, 0, 0, 0};
    glm::vec3 _localScale{1};
    std::uint32_t _version = 0;
    mutable bool _stale = true;
    mutable bool _worldIdentity = false; // world placement is the identity (children skip the inverse)
    mutable glm::vec3 _worldPosition{0};
    mutable glm::quat _worldRotation{1, 0, 0, 0};
    mutable glm::vec3 _worldScale{1};
};

} // namespace engine
