#pragma once
// A designer-edited one-dimensional curve: keys with a value and in/out slopes, joined by
// cubic Hermite segments, the way curve editors draw them. The swipe solver maps swipe
// lengths to launch speeds and angles through such curves, so evaluation is cheap and
// allocation-free; building a curve is not (it happens when a scene is built).
//
// Semantics:
//   - keys are kept sorted by time (a stable sort: keys given at equal times keep their
//     order, and the curve jumps there, taking the later key's value from that time on);
//   - before the first key the curve holds the first key's value, from the last key on it
//     holds the last key's value; one key gives a constant; no key gives 0;
//   - tangents are slopes (value per unit of time); an infinite out-tangent on the left key
//     or in-tangent on the right key makes that segment a step holding the left value;
//   - keys whose time is not finite are dropped with a warning, since they cannot be placed.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line through (t0, v0) and (t1, v1), held flat outside it.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // An S-shaped ramp from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    // A NaN time gives the first key's value rather than spreading NaN into the game.
    float evaluate(float t) const;

    // Inserts after any key of the same time; returns the key's index, or -1 if dropped.
    int addKey(const Keyframe& key);

    std::span<const Keyframe> keys() const { return _keys; }
    std::size_t length() const { return _keys.size(); }
    bool empty() const { return _keys.empty(); }

private:
    void dropUnplaceableKeys();
    void sortKeys();

    std::vector<Keyframe> _keys;
};

} // namespace engine
