/*
 * Switches the match camera between two modes, told apart by isAudiencePosition: easing towards a
 * look point, or orbiting the opponent. startGame must come first, because resetCamera goes back
 * to the position, rotation and field of view it stores. lookOpponent starts the orbit and books
 * resetCamera, which ends it.
 */
#include "game/presentation/CameraEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/tween/TweenSystem.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"
#include "game/presentation/GameGUI.h"

#include <cmath>

namespace game {

bool CameraEvents::isGameStarted = false;

const engine::OperationTable& CameraEvents::operations() const {
    static const engine::OperationTable table{engine::operation<&CameraEvents::startGame>("startGame"),
                                              engine::operation<&CameraEvents::resetCamera>("resetCamera"),
                                              engine::operation<&CameraEvents::lookOpponent>("lookOpponent")};
    return table;
}

engine::Camera* CameraEvents::camera() const { return gameObject().getComponent<engine::Camera>(); }

void CameraEvents::awake() {
    if (!reference) reference = runtime().find("Net");
}

// The playing pose is stored before anything can move the camera, and isGameStarted is set before
// enableTouches, which ignores the request while the flag is false.
void CameraEvents::startGame() {
    basePosition = transform().position();
    baseRotation = transform().rotation();
    if (auto* c = camera()) baseFieldOfView = c->fieldOfView;
    if (referee) referee->introReady();
    engine::Log::debug("CAMERA -> STARTGAME");
    isGameStarted = true;
    GameGUI::enableTouches();
}

// Far from the reference, the look point is halfway to the target and 2 further along z: a target
// at (0, 1, 4) and a net at the origin give (0, 0.5, 4). Within 5 units it is 1 above the target.
// A missing object counts as the origin.
glm::quat CameraEvents::getDesiredLook() const {
    const glm::vec3 cam = transform().position();
    const glm::vec3 t = target ? target->transform().position() : glm::vec3(0);
    const glm::vec3 r = reference ? reference->transform().position() : glm::vec3(0);
    glm::vec3 look;
    if (glm::distance(r, cam) > 5) {
        look = (t + r) * 0.5f;
        look.z = (t.z + r.z) * 0.5f + 2;
    } else {
        look = t + glm::vec3(0, 1, 0);
    }
    return engine::CameraMath::lookRotation(look - cam);
}

void CameraEvents::update() {
    if (isAudiencePosition) {
        // The orbit turns by a fixed step per frame, so it must not run on the frames of a
        // paused match (time scale 0): the shot holds until the match resumes.
        if (runtime().timeScale() > 0) setLookOpponentCam();
        return;
    }
    // At 60 frames a second and damping 2 this is about 0.033, so each frame closes a thirtieth of
    // the remaining turn.
    const float w = runtime().time().deltaTime * damping;
    transform().setRotation(engine::CameraMath::slerp(transform().rotation(), getDesiredLook(), w));
}

void CameraEvents::setLookOpponentCam() {
    engine::GameObject* o = runtime().find("Opponent");
    const glm::vec3 O = o ? o->transform().position() : glm::vec3(0);
    const float A = _lookOpponentA;
    transform().setPosition({O.x + 6 * engine::PortableMath::cos(A), 2 + 0.2f * engine::PortableMath::cos(5 * A), O.z + 6 * engine::PortableMath::sin(A)});
    transform().lookAt(O);
    _lookOpponentA = A + _lookOpponentASpeed;
}

void CameraEvents::lookOpponent(float a_time) {
    if (auto* c = camera()) c->fieldOfView = 20;
    isAudiencePosition = true;
    _lookOpponentA = 1.5707964f;
    engine::GameObject* o = runtime().find("Opponent");
    if (o && o->transform().position().x > 0) {
        // The speed keeps its sign from the previous orbit, hence fabs. With the opponent at
        // positive x the angle starts at about 1.37, some 1.2 units to its positive x side, and
        // grows, so the shot swings across; otherwise it is mirrored.
        _lookOpponentASpeed = std::fabs(_lookOpponentASpeed);
        _lookOpponentA -= 0.2f;
    } else {
        _lookOpponentASpeed = -std::fabs(_lookOpponentASpeed);
        _lookOpponentA += 0.2f;
    }
    setLookOpponentCam();
    invoke("resetCamera", a_time);
}

void CameraEvents::resetCamera() {
    isAudiencePosition = false;
    transform().setPosition(basePosition);
    transform().setRotation(engine::CameraMath::slerp(baseRotation, getDesiredLook(), 0.5f));
    if (auto* c = camera()) c->fieldOfView = baseFieldOfView;
    if (referee && referee->servePlayer == Global::player1) {
        const glm::vec3 from = basePosition + glm::vec3(referee->serveRightSide ? -0.5f : 0.5f, -1, -1);
        engine::Tween t = engine::Tween::moveFrom(from, basePosition, 1.0f);
        t.ease = engine::Ease::EaseInOutSine;
        // Put at the start of the sweep at once, so that the camera is not left at basePosition
        // until the tween's first step.
        transform().setPosition(from);
        runtime().tweens().start(gameObject(), std::move(t));
    }
}

} // namespace game
