#pragma once
// The match ball. It places itself for each serve (hovering while the serve is awaited),
// takes the launch velocities the two players compute, predicts where the user's shots land,
// turns every contact into a court area for the rally rules, keeps the trail and the touch
// target that follows it, and tells both players when the rally changes hands.
//
// The landing prediction counts physics steps the way the physics integrates them
// (semi-implicit Euler at the fixed step), so it agrees with the real flight.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/BallState.h"
#include "game/match/CourtArea.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
class Rigidbody;
struct RaycastHit;
} // namespace engine

namespace game {

class Opponent;
class Player;
class Referee;
class Participant;

class Ball : public engine::Component {
public:
    static constexpr float netZ = 0;
    static constexpr float kGroundHeight = 0.1342958f;

    Player* player = nullptr;
    Opponent* opponent = nullptr;
    Referee* referee = nullptr;
    engine::GameObject* cam = nullptr;
    engine::GameObject* FingerTouchArea = nullptr;
    engine::ParticleSystem* Trail = nullptr;

    bool _locked = false;
    glm::vec3 startpos{0};
    glm::vec3 servepos{0};
    bool isMovingTowardsOpponent = false;
    glm::vec3 landingPoint{0};
    float _hoverA = 0;
    std::unique_ptr<BallState> ballstate;
    bool isInSpikeArea = false;

    void serve();
    void delayedOpponentServe();
    void playerHit(glm::vec3 a_normal);
    void endPlayerHit();
    void opponentHit(glm::vec3 a_velocity);
    void setLandingPointMarker(glm::vec3 vel);
    static float GetTrajectoryTime(glm::vec3 startingPosition, glm::vec3 initialVelocity, glm::vec3 gravity);
    static glm::vec3 GetTrajectoryPoint(glm::vec3 startingPosition, glm::vec3 initialVelocity, float timestep, glm::vec3 gravity);
    static CourtArea getGameAreaBelowPoint(glm::vec3 a_point);
    Participant* getPlayerOnAreaBelowPoint(glm::vec3 a_point) const;
    // Called with every shot that leaves: the hitter, whether it is a serve, the velocity.
    std::function<void(Participant*, bool, glm::vec3)> onShot;

    void lockBall() { _locked = true; }
    void unLockBall() { _locked = false; }

    engine::Rigidbody* rigidbody() const;
    // Zone objects by name, and their areas.
    static CourtArea zoneArea(std::string_view objectName);

    void onEnable() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    const engine::OperationTable& operations() const override;

private:
    void setVisible(bool visible);
    mutable engine::Ref<engine::Rigidbody> _rigidbody;
};

} // namespace game
