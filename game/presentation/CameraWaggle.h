#pragma once
// An idle camera motion for scene cameras: a slow circle of 0.1 units around where the
// camera stood when it started, in its own plane, always looking at one point.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class CameraWaggle : public engine::Component {
public:
    float speed = 0.1f;              // radians a second
    glm::vec3 lookAt{0, 0, 0.1f};

    void start() override;
    void update() override;

    glm::vec3 _initPos{0};
    float _a = 0;
};

} // namespace game
