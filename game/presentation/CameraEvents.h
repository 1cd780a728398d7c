#pragma once
// The match camera's controller. After the scene's intro it records the playing position
// and starts play; during play it stays there and turns smoothly towards a look point
// between the followed object and the net; after each point it orbits the opponent for the
// time the referee asks, then returns, sweeping in from one side when the user serves next.

#include "engine/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace game {

class Referee;

class CameraEvents : public engine::Component {
public:
    Referee* referee = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* reference = nullptr;
    float damping = 2;
    bool isAudiencePosition = false;
    glm::vec3 basePosition{0};
    glm::quat baseRotation{1, 0, 0, 0};
    float baseFieldOfView = 60;
    float _lookOpponentA = 0;
    float _lookOpponentASpeed = 0.015f;
    static bool isGameStarted;

    void startGame();
    void lookOpponent(float a_time);
    void resetCamera();
    glm::quat getDesiredLook() const;
    void setLookOpponentCam();

    void awake() override;
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    engine::Camera* camera() const;
};

} // namespace game
