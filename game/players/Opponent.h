#pragma once
// The computer opponent. It runs towards where the user's shot can be met (accelerating per
// physics step, slowed by tiredness), returns the ball when it enters its reach by sampling
// target points and flight times and keeping only trajectories that clear the net, serves
// when the referee gives it the serve, and reacts to points. Its ratings come from the game
// context's player2.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

namespace engine {
class Animation;
class AudioSource;
class GameObject;
} // namespace engine

namespace game {

class Ball;

class Opponent : public engine::Component {
public:
    static constexpr float kGroundHeight = 0.1342958f;
    static constexpr float kMinZ = -5.55f, kMaxZ = -0.28f, kMaxX = 3.7f;

    Ball* ball = nullptr;
    engine::Animation* anim = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> hitChicos;
    std::vector<std::shared_ptr<engine::AudioClip>> hitChicas;
    engine::AudioSource* sonidosSaque = nullptr;
    engine::AudioSource* sonidosPelota = nullptr;
    engine::GameObject* speedTracker = nullptr;
    glm::vec3 basePosition{0};
    glm::vec3 targetPosition{0};
    float speed = 0;
    float topSpeed = 0;
    float accSpeed = 0;
    float _tirednessFactor = 1;
    bool _isServe = false;
    bool _serveRightSide = true;
    bool _waitingToServe = false;
    bool _canHit = false;

    void incoming(bool a_isBallIncoming);
    void readyServePlayer(bool a_serveRightSide);
    void serve(bool a_serveRightSide);
    void win();
    void lose();
    void hit();
    glm::vec3 getRandomTarget(bool a_isServe);
    engine::Aabb GetMyBounds(bool a_isServe) const;
    static glm::vec3 ClosestPointOnLine(glm::vec3 vA, glm::vec3 vB, glm::vec3 vPoint);
    static glm::vec3 GetTrajectoryVelocity(glm::vec3 startingPosition, glm::vec3 targetPosition, float lob, glm::vec3 gravity);
    static glm::vec3 GetTrajectoryPoint(glm::vec3 startingPosition, glm::vec3 initialVelocity, float timestep, glm::vec3 gravity);
    std::shared_ptr<engine::AudioClip> selectHitSound(const std::string& name);

    // The candidates of the last hit (tests read them).
    const std::vector<glm::vec3>& lastCandidates() const { return _candidates; }

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    const engine::OperationTable& operations() const override;

private:
    void setSkin();
    std::vector<glm::vec3> _candidates;
};

} // namespace game
