/*
 * Keeps the trail in a ring buffer in which _head is the oldest point and _count the number of
 * live ones. An animate call ages the points, drops expired ones from the head, then may append
 * the current position.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void TrailRenderer::awake() { _points.resize(capacity > 1 ? capacity : 2); }

void TrailRenderer::onEnable() {
    if (!_registered) runtime().animation().add(this);
    _registered = true;
}

void TrailRenderer::onDisable() {
    if (_registered) runtime().animation().remove(this);
    _registered = false;
}

void TrailRenderer::animate(float gameDelta, float realDelta) {
    const float dt = realTime ? realDelta : gameDelta;
    for (std::size_t i = 0; i < _count; ++i) _points[(_head + i) % _points.size()].age += dt;
    while (_count > 0 && _points[_head].age > time) {
        _head = (_head + 1) % _points.size();
        --_count;
    }
    const glm::vec3 p = transform().position();
    if (_count > 0) {
        const Point& last = _points[(_head + _count - 1) % _points.size()];
        if (glm::distance(last.position, p) < minVertexDistance) return;
    }
    // When full, the oldest point makes room: with 64 slots and _head 5, the new point lands in
    // slot 5.
    if (_count == _points.size()) {
        _head = (_head + 1) % _points.size();
        --_count;
    }
    _points[(_head + _count) % _points.size()] = {p, 0};
    ++_count;
}

} // namespace engine
