#pragma once
// The user's court player. It takes one finger's press, drags and release on the ball's
// touch target, turns the swipe into a launch velocity (calculateVelocity: five designer
// curves, the ball's depth and the swipe's direction, with the heading clamped to the wedge
// towards the target area's far corners, narrowed to its near corners where those are the
// inner ones) and hands it to the ball. It plays the racket and
// serve sounds, shows serve speeds on the speed board, and while the tutorial is due shows
// a demonstration serve on every serve of the user; until the user's first return, the same
// kind of demonstration shows how to send back a ball the opponent has played over.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/tween/AnimationCurve.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game {

class Ball;

// x-minimum, z-minimum, width along x, depth along z.
struct GroundRect {
    float x = 0, z = 0, width = 0, depth = 0;
};

class Player : public engine::Component {
public:
    Ball* ball = nullptr;
    float sensitivity = 5;
    float minSwipe = 0.01f;
    float timeLimit = 0.1f;
    bool touchEnabled = true;
    glm::vec3 touchMovement{0};
    glm::vec3 lastTouch{0};
    float initialTime = 0;
    bool touchStarted = false;
    bool _myTurn = false;
    bool _isServe = false;
    bool _serveRightSide = false;
    engine::GameObject* speedTracker = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> hitAudios;
    engine::AudioSource* sonidosGolpe = nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> hitChicos;
    std::vector<std::shared_ptr<engine::AudioClip>> hitChicas;
    engine::AudioSource* sonidosSaque = nullptr;
    engine::ParticleSystem* TutorialBall = nullptr;
    glm::vec3 tutorialSpeed{-1.52f, 0, 0};
    engine::GameObject* Tutorial = nullptr;
    // The hint on returning a ball, shown while the save data says it is due, each time the
    // opponent's shot comes over to the user's half, until the user's first return.
    engine::GameObject* ReturnHint = nullptr;
    bool returnHintShown() const { return _returnHintShown; }

    // The solver's tuning (scene data).
    engine::AnimationCurve nearSpeedCurve;
    engine::AnimationCurve farSpeedCurve;
    engine::AnimationCurve nearAngleCurve;
    engine::AnimationCurve farAngleCurve;
    engine::AnimationCurve serveAngleCurve;
    float nearLimit = 0;
    float farLimit = 3;

    void serve(bool a_serveRightSide);
    void incoming(bool a_isIncoming) { _myTurn = a_isIncoming; }
    void onTouchHit(const engine::PointerEventData& ev);
    void onTouchMoved(const engine::PointerEventData& ev);
    void onTouchReleased(const engine::PointerEventData& ev);
    bool isTouch(glm::vec3 a_position) const;
    void startTutorial();
    void finishTutorial();
    void startReturnHint();

    glm::vec3 calculateVelocity(glm::vec2 movement);
    GroundRect getTargetRect() const;
    // The swipe's heading before the wedge clamp (degrees) and the wedge limits, for tests.
    static float swipeHeading(glm::vec2 m);
    static void wedgeLimits(const GroundRect& rect, glm::vec2 ballGround, float heading, float& lo, float& hi);

    void start() override;
    void update() override;
    const engine::OperationTable& operations() const override;

private:
    engine::Sequence updateTutorial();
    void watchForReturnHint();
    bool _returnHintShown = false;
    void setSpeedBoard(float speed);
};

} // namespace game
