#pragma once
// One spectator: it keeps turning to watch the ball (or the camera) and, while standing,
// starts a hop when its chance per frame comes up. A hop gains height per frame, not per
// second, so its height depends on the frame rate (0.92 at 60 frames per second).
// In a crowd, the crowd turns its figures (all at once, after everything has moved); a
// figure on its own turns itself.

#include "engine/core/Component.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace game {

class Audience;

class AudienceFinger : public engine::Component {
public:
    // sin² of the smallest turn a figure makes, about a fortieth of a degree: the top of a
    // figure moves a fifth of a millimetre, under a tenth of a pixel on a phone's screen
    // even where the camera comes closest to the stands. A ball at rest costs no turning.
    static constexpr float kMinTurnSin2 = 2e-7f;

    float groundY = 0;
    float _speedY = 0;
    float chance = 0;
    float jumpForce = 10;
    Audience* audience = nullptr;
    glm::vec3 _facing{0}; // the direction the figure last turned to (zero: not yet)

    void Applause(bool a_doApplaude) { chance = a_doApplaude ? 0.2f : 0.0f; }

    // Whether the figure should turn to look along `look` (from it towards what it watches):
    // not when it already looks that way to within kMinTurnSin2, nor when `look` is zero.
    // A yes is taken as done: `look` becomes the figure's facing. A few products only, so
    // that the crowd can sort all its figures before working out any turn.
    bool turnsFor(const glm::vec3& look) {
        if (look == glm::vec3(0)) return false;
        // Measured from the direction last turned to, so that small steps cannot add up.
        const glm::vec3 across = glm::cross(look, _facing);
        const float along = glm::dot(look, _facing);
        if (along > 0 && glm::dot(across, across) < kMinTurnSin2 * glm::dot(look, look) * glm::dot(_facing, _facing))
            return false;
        _facing = look;
        return true;
    }

    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace game
