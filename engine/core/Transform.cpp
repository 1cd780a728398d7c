/*
 * Local values are the source of truth, and recompute derives the cached world values from them
 * after refreshing the parent. World setters work backwards, converting into the parent's space
 * unless that space is the identity. Parent and child lookups go through the owning GameObject.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

namespace {
// Compares exactly, so a nearly identical placement still takes the full path. The quaternion (-1,
// 0, 0, 0) is the same rotation but fails too, which costs time, not correctness.
bool isIdentity(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    return position == glm::vec3(0) && rotation == glm::quat(1, 0, 0, 0) && scale == glm::vec3(1);
}
} // namespace

Transform* Transform::parent() const {
    GameObject* p = _owner.parent();
    return p ? &p->transform() : nullptr;
}

std::size_t Transform::childCount() const { return _owner.childCount(); }
Transform& Transform::child(std::size_t index) const { return _owner.child(index).transform(); }

Transform* Transform::find(std::string_view name) const {
    for (std::size_t i = 0; i < _owner.childCount(); ++i) {
        GameObject& c = _owner.child(i);
        if (c.name() == name) return &c.transform();
    }
    return nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    _owner.setParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

// Built from the local values on each call, without the cache: scale applies first, then rotation,
// then translation. With a rotated child under an unevenly scaled parent the product can hold
// shear, which the separate cached rotation and scale cannot express.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                      glm::scale(glm::mat4(1), _localScale);
    if (Transform* p = parent()) return p->localToWorldMatrix() * local;
    return local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::markStale() const {
    // Stopping here relies on a fresh node having fresh ancestors, which recompute ensures by
    // refreshing the parent first.
    if (_stale) return;
    _stale = true;
    markChildrenStale();
}

void Transform::markChildrenStale() const {
    for (std::size_t i = 0; i < _owner.childCount(); ++i) _owner.child(i).transform().markStale();
}

void Transform::recompute() const {
    Transform* p = parent();
    if (p) p->refresh();
    if (p && !p->_worldIdentity) {
        // For an unrotated parent at x = 10 with scale 2, local x = 3 gives 2 * 3 + 10 = 16.
        _worldPosition = p->_worldRotation * (p->_worldScale * _localPosition) + p->_worldPosition;
        _worldRotation = p->_worldRotation * _localRotation;
        _worldScale = p->_worldScale * _localScale;
    } else {
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldIdentity = isIdentity(_worldPosition, _worldRotation, _worldScale);
    _stale = false;
}

void Transform::setPosition(const glm::vec3& world) {
    Transform* p = parent();
    if (p) p->refresh();
    if (p && !p->_worldIdentity) {
        // The reverse of recompute: with that parent, world x = 16 becomes (16 - 10) / 2 = 3.
        _localPosition = p->inverseTransformPoint(world);
        touch();
        return;
    }
    _localPosition = world;
    // Not touch(), which would also mark this node stale and lose the fresh cache.
    ++_version;
    // World and local values are one here, so a fresh cache takes the new value as it is
    // (recompute would copy it): objects that move every frame skip the recompute.
    if (_stale) return;
    _worldPosition = world;
    _worldIdentity = isIdentity(_worldPosition, _worldRotation, _worldScale);
    markChildrenStale();
}

void Transform::setRotation(const glm::quat& world) {
    Transform* p = parent();
    if (p) p->refresh();
    if (p && !p->_worldIdentity) {
        // World rotation is parent times local, so the parent's inverse goes on the left.
        // Normalizing keeps rounding errors from building up over repeated writes.
        _localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
        touch();
        return;
    }
    _localRotation = world;
    ++_version;
    if (_stale) return; // as in setPosition
    _worldRotation = world;
    _worldIdentity = isIdentity(_worldPosition, _worldRotation, _worldScale);
    markChildrenStale();
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    refresh();
    return _worldRotation * (_worldScale * local) + _worldPosition;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    refresh();
    glm::vec3 v = glm::inverse(_worldRotation) * (world - _worldPosition);
    // An axis scaled to zero has lost its coordinate, so it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, _worldScale.x), safeDiv(v.y, _worldScale.y), safeDiv(v.z, _worldScale.z)};
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    // This is a squared length: points nearer than 1e-7 give no usable direction, and the rotation
    // stays as it was.
    if (glm::dot(dir, dir) < 1e-14f) return;
    setRotation(CameraMath::lookRotation(dir, worldUp));
}

} // namespace engine
