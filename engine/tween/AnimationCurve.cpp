/*
 * Keeps a sorted list of keys and interpolates between the two around a given time. The
 * constructors and addKey both turn away keys without a finite time and keep the order, and
 * evaluate relies on that for its binary search.
 */
#include "engine/tween/AnimationCurve.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

bool placeable(const Keyframe& key) { return std::isfinite(key.time); }

bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

void warnDropped(float time) {
    Log::warning("AnimationCurve: dropped a key with non-finite time " + std::to_string(time));
}

// Two keys at one time would give a zero-length segment; a jump is what was meant.
float slopeBetween(float t0, float v0, float t1, float v1) {
    return t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) {
    // Must come before sorting: a NaN time compares false with everything, which breaks the
    // ordering the sort requires.
    dropUnplaceableKeys();
    sortKeys();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    dropUnplaceableKeys();
    sortKeys();
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    const float slope = slopeBetween(t0, v0, t1, v1);
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

float AnimationCurve::evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // The NaN test is needed because NaN fails both range checks and would reach the search below.
    if (std::isnan(t) || t < first.time) return first.value;
    if (t >= last.time) return last.value;

    // first.time <= t < last.time, so the segment [left, right) exists and has length > 0.
    const auto right = std::upper_bound(_keys.begin(), _keys.end(), t,
                                        [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& b = *right;
    const Keyframe& a = *(right - 1);

    // An infinite slope has to be caught here, since infinity times a zero weight would give NaN
    // at the segment's start.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt. For easeInOut(0,
    // 0, 2, 10) at t = 0.5, s is 0.25 and h01 is 0.15625; the flat tangents add nothing, so the
    // result is 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::addKey(const Keyframe& key) {
    if (!placeable(key)) {
        warnDropped(key.time);
        return -1;
    }
    // An index, not an iterator: the insert may reallocate.
    const auto index = std::upper_bound(_keys.begin(), _keys.end(), key, earlier) - _keys.begin();
    // Later keys move up by one, so indexes handed out for them earlier no longer match. With keys
    // at 0, 1, 1 and 2, a new key at 1 gets index 3.
    _keys.insert(_keys.begin() + index, key);
    return static_cast<int>(index);
}

void AnimationCurve::dropUnplaceableKeys() {
    for (const Keyframe& key : _keys) {
        if (!placeable(key)) warnDropped(key.time);
    }
    // The warnings are given in the loop above, once per key, as a removal predicate may be copied
    // or called in ways that should not log.
    std::erase_if(_keys, [](const Keyframe& k) { return !placeable(k); });
}

void AnimationCurve::sortKeys() { std::stable_sort(_keys.begin(), _keys.end(), earlier); }

} // namespace engine
