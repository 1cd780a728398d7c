#pragma once
// A fading ribbon behind a moving object (the finger's trail on the match screen): every
// frame the object has moved, its position joins the trail; points older than `time`
// seconds drop off. Fixed capacity, so it never allocates while it runs.

#include "engine/core/Component.h"
#include "engine/render/AnimationSystem.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class TrailRenderer : public Component, public Animated {
public:
    float time = 0.25f;
    float startWidth = 0.08f;
    float endWidth = 0;
    glm::vec4 startColor{1, 1, 1, 0.9f};
    glm::vec4 endColor{1, 1, 1, 0};
    float minVertexDistance = 0.01f;
    bool realTime = true;               // a finger trail keeps fading while the game is paused
    std::size_t capacity = 64;

    struct Point {
        glm::vec3 position;
        float age;
    };
    std::size_t pointCount() const { return _count; }
    const Point& point(std::size_t i) const { return _points[(_head + i) % _points.size()]; } // oldest first
    void Clear() { _count = 0; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void animate(float gameDelta, float realDelta) override;

private:
    std::vector<Point> _points;
    std::size_t _head = 0, _count = 0;
    bool _registered = false;
};

} // namespace engine
