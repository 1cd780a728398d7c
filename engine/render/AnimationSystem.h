#pragma once
// Advances every animation component once per frame, in the animation phase (after the
// tweens, before late update). Animation components register themselves while enabled.

#include <vector>

namespace engine {

class Runtime;

class Animated {
public:
    virtual ~Animated() = default;
    // gameDelta already carries the time scale; components that run in real time use realDelta.
    virtual void animate(float gameDelta, float realDelta) = 0;
};

class AnimationSystem {
public:
    explicit AnimationSystem(Runtime& runtime) : _runtime(runtime) { _animated.reserve(256); }
    void add(Animated* a) { _animated.push_back(a); }
    void remove(Animated* a) {
        for (auto& x : _animated)
            if (x == a) x = nullptr;
        _dirty = true;
    }
    void advance(float gameDelta, float realDelta) {
        const std::size_t n = _animated.size();
        for (std::size_t i = 0; i < n; ++i)
            if (_animated[i]) _animated[i]->animate(gameDelta, realDelta);
        if (_dirty) {
            std::erase(_animated, nullptr);
            _dirty = false;
        }
    }
    Runtime& runtime() const { return _runtime; }

private:
    Runtime& _runtime;
    std::vector<Animated*> _animated;
    bool _dirty = false;
};

} // namespace engine
