#pragma once
// A decorative figure that hops at random intervals of 1 to 4 seconds: up 0.45 in 0.3 s,
// down again after 0.6 s.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

namespace game {

class Jump : public engine::Component {
public:
    float ttj = 0;
    glm::vec3 originalPos{0};
    glm::vec3 currentPos{0};
    float speed = 0;

    void jump() { speed = -3; }

    void start() override;
    void update() override;
    const engine::OperationTable& operations() const override;
};

} // namespace game
