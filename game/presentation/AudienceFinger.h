#pragma once
// One spectator: it keeps turning to watch the ball (or the camera) and, while standing,
// starts a hop when its chance per frame comes up. A hop gains height per frame, not per
// second, so its height depends on the frame rate (0.92 at 60 frames per second).

#include "engine/core/Component.h"

namespace game {

class Audience;

class AudienceFinger : public engine::Component {
public:
    float groundY = 0;
    float _speedY = 0;
    float chance = 0;
    float jumpForce = 10;
    Audience* audience = nullptr;

    void Applause(bool a_doApplaude) { chance = a_doApplaude ? 0.2f : 0.0f; }

    void start() override;
    void update() override;
};

} // namespace game
