/*
 * Runs tweens from a flat list that advance() steps once per call: it adds the time, eases the
 * progress, moves the owner and then runs the callbacks. Stopping a tween just marks its entry
 * dead, and dead entries are erased after the loop, so indexes stay valid while callbacks start or
 * stop tweens.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/CameraMath.h"

#include <algorithm>

namespace engine {

TweenSystem::TweenSystem(Runtime& runtime) : _runtime(runtime) { _entries.reserve(128); }

// Nothing is applied here; even a tween without delay first acts in an advance().
int TweenSystem::start(GameObject& owner, Tween tween) {
    const int id = _nextId++;
    _entries.push_back(Entry{id, Ref<GameObject>(&owner), std::move(tween)});
    return id;
}

void TweenSystem::stop(int id) {
    for (auto& e : _entries)
        if (e.id == id) e.dead = true;
}

void TweenSystem::stopAll(const GameObject& owner) {
    for (auto& e : _entries)
        if (e.owner.id() == owner.id()) e.dead = true;
}

std::size_t TweenSystem::running(const GameObject* owner) const {
    std::size_t n = 0;
    for (auto& e : _entries)
        if (!e.dead && e.owner && (!owner || e.owner.id() == owner->id())) ++n;
    return n;
}

// Catmull-Rom spline through the points, an equal share of u for each segment whatever its length.
// With three points, u = 0.75 gives s = 1.5, so segment 1 at its half. Clamping u means an easing
// that overshoots stops at the path's ends, while positions and scales do go past theirs.
glm::vec3 TweenSystem::pointOnPath(const std::vector<glm::vec3>& path, float u) {
    if (path.empty()) return glm::vec3(0);
    if (path.size() == 1) return path.front();
    const int segments = static_cast<int>(path.size()) - 1;
    u = std::clamp(u, 0.0f, 1.0f);
    const float s = u * static_cast<float>(segments);
    // At u = 1 the index would be one past the last segment; the limit keeps the last segment with
    // t = 1, which gives the end point exactly.
    const int i = std::min(static_cast<int>(s), segments - 1);
    const float t = s - static_cast<float>(i);
    // The first and last points stand in for the neighbours missing at the ends.
    auto at = [&](int k) { return path[static_cast<std::size_t>(std::clamp(k, 0, segments))]; };
    const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Needs a living owner, which advance() checks first. Value tweens move nothing and act through
// their callbacks.
void TweenSystem::apply(Entry& e, float k) {
    GameObject* o = e.owner.get();
    Tween& t = e.tween;
    Transform& tr = o->transform();
    switch (t.kind) {
    case TweenKind::Value: break;
    case TweenKind::Position: tr.setPosition(t.fromVector + (t.toVector - t.fromVector) * k); break;
    case TweenKind::Path: tr.setPosition(pointOnPath(t.path, k)); break;
    case TweenKind::Rotation: tr.setRotation(CameraMath::slerp(t.fromRotation, t.toRotation, k)); break;
    case TweenKind::Scale: tr.setLocalScale(t.fromVector + (t.toVector - t.fromVector) * k); break;
    }
}

void TweenSystem::advance(float gameDelta, float realDelta) {
    // The count is taken before the loop, so tweens started by callbacks wait for the next
    // advance().
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        {
            Entry& e = _entries[i];
            if (e.dead) continue;
            GameObject* o = e.owner.get();
            if (!o) { e.dead = true; continue; }
            e.elapsed += e.tween.realTime ? realDelta : gameDelta;
            if (e.elapsed < e.tween.delay) continue;
            if (!e.begun) {
                e.begun = true;
                // A start value not given is read when the delay has passed, not in start(), so
                // the tween sets off from wherever the owner is by then.
                if (!e.tween.hasFrom) {
                    if (e.tween.kind == TweenKind::Position) e.tween.fromVector = o->transform().position();
                    if (e.tween.kind == TweenKind::Scale) e.tween.fromVector = o->transform().localScale();
                    if (e.tween.kind == TweenKind::Rotation) e.tween.fromRotation = o->transform().rotation();
                }
            }
            const float duration = e.tween.duration;
            // With a delay of 0.5 and a duration of 2, an elapsed time of 1.5 gives 0.5. A zero
            // duration goes straight to the end, avoiding a division by zero.
            const float u = duration > 0 ? std::min((e.elapsed - e.tween.delay) / duration, 1.0f) : 1.0f;
            const float k = ease(e.tween.ease, u);
            apply(e, k);
            const bool finished = u >= 1.0f;
            // Marked before the callbacks, so running() called from one no longer counts this
            // tween.
            if (finished) e.dead = true;
            // Callbacks may start or stop tweens (and grow the list): use the index again after.
            if (e.tween.kind == TweenKind::Value) {
                // Value tweens report the interpolated number: from 10 to 20 at k = 0.5 gives 15.
                // The other kinds pass the eased progress to onUpdateFn and their stored args to
                // onUpdate.
                const float value = e.tween.from + (e.tween.to - e.tween.from) * k;
                if (e.tween.onUpdateFn) e.tween.onUpdateFn(value);
                if (_entries[i].tween.onUpdate) _entries[i].tween.onUpdate.call(value);
            } else {
                if (e.tween.onUpdateFn) e.tween.onUpdateFn(k);
                if (_entries[i].tween.onUpdate) _entries[i].tween.onUpdate.call(_entries[i].tween.args);
            }
            // The final update has run by now, so completion callbacks come after the end value is
            // applied.
            if (!finished) continue;
        }
        Entry& e = _entries[i];
        if (e.tween.onCompleteFn) e.tween.onCompleteFn();
        if (_entries[i].tween.onComplete) _entries[i].tween.onComplete.call();
    }
    std::erase_if(_entries, [](const Entry& e) { return e.dead; });
}

} // namespace engine
