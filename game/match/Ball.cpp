/*
 * Carries the ball through a point: serve freezes the body as kinematic and hands over to whoever
 * serves, and a hit frees it with a launch velocity. The user's shot takes two calls, playerHit to
 * launch and endPlayerHit to commit, while opponentHit does both at once. Contacts become a
 * CourtArea, from the touched object's name or a ray cast down through the zones, and go to the
 * BallState, which decides the calls. While _locked is set, the user's hits and new contacts are
 * ignored. The referee must be set before the component is enabled, because onEnable passes that
 * pointer to the BallState.
 */
#include "game/match/Ball.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/Global.h"
#include "game/match/Referee.h"
#include "game/players/Opponent.h"
#include "game/players/Player.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

const engine::OperationTable& Ball::operations() const {
    // The string has to match the one serve passes to invoke, since the delayed call is requested
    // by name.
    static const engine::OperationTable table{engine::operation<&Ball::delayedOpponentServe>("delayedOpponentServe")};
    return table;
}

engine::Rigidbody* Ball::rigidbody() const {
    if (!_rigidbody) _rigidbody = gameObject().getComponent<engine::Rigidbody>();
    return _rigidbody.get();
}

void Ball::setVisible(bool visible) {
    if (auto* r = gameObject().getComponent<engine::MeshRenderer>()) r->setEnabled(visible);
}

void Ball::onEnable() {
    startpos = transform().position();
    // Until the first serve the ball waits, hidden and still, where the user will serve from
    // (left free, it would drop onto the court and its bounces would be judged as a rally).
    servepos = startpos;
    ballstate = std::make_unique<BallState>(referee);
    setVisible(false);
}

void Ball::fixedUpdate() {
    const glm::vec3 p = transform().position();
    if (FingerTouchArea) {
        FingerTouchArea->transform().setPosition(p);
        if (cam) FingerTouchArea->transform().lookAt(cam->transform().position());
    }
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return;
    if (rb->isKinematic()) {
        // The offset is the absolute value of the sine, scaled to at most 0.5 * 0.8 = 0.4, so the
        // waiting ball bobs above servepos and never dips below it.
        _hoverA += engine::PhysicsWorld::kFixedStep;
        const float h = 0.5f * engine::PortableMath::sin(2.2f * _hoverA);
        transform().setPosition(servepos + glm::vec3(0, h > 0 ? h * 0.8f : h * -0.8f, 0));
    }
    const float s = glm::length(rb->velocity());
    // The count is truncated: at speed 20 each step emits 10 particles, and between 1 and 2 it
    // emits none.
    if (s > 1 && Trail) Trail->Emit(static_cast<int>(0.5f * s));
}

void Ball::serve() {
    setVisible(true);
    ballstate->serve(referee->servePlayer, referee->serveRightSide);
    engine::Rigidbody* rb = rigidbody();
    rb->setKinematic(true);
    rb->setVelocity(glm::vec3(0));
    rb->setAngularVelocity(glm::vec3(0));
    isMovingTowardsOpponent = false;
    servepos = startpos;
    // startpos is the user's right-hand serving spot and the other three are mirrored from it. The
    // user's left negates x; the opponent's end negates z, and there it is the right side that
    // negates x, because that player faces the other way.
    if (referee->servePlayer == Global::player1) {
        if (!referee->serveRightSide) servepos.x = -startpos.x;
    } else {
        servepos.z = -startpos.z;
        if (referee->serveRightSide) servepos.x = -startpos.x;
    }
    transform().setPositionAndRotation(servepos, glm::quat(1, 0, 0, 0));
    _locked = false;
    if (referee->servePlayer == Global::player2) {
        invoke("delayedOpponentServe", 0.5f);
    } else {
        if (opponent) opponent->readyServePlayer(referee->serveRightSide);
        if (player) player->serve(referee->serveRightSide);
    }
}

void Ball::delayedOpponentServe() {
    if (opponent) opponent->serve(referee->serveRightSide);
}

// Until endPlayerHit sets isMovingTowardsOpponent, further calls are accepted, and each replaces
// the velocity and the predicted landing point. After that the user cannot touch the ball again
// before the opponent's hit or a new serve.
void Ball::playerHit(glm::vec3 a_normal) {
    if (_locked || isMovingTowardsOpponent) return;
    engine::Rigidbody* rb = rigidbody();
    rb->setKinematic(false);
    rb->setVelocity(a_normal);
    setLandingPointMarker(a_normal);
    // isServe stays true while a served ball is in the air, so the hitter is compared as well;
    // otherwise a receiver who volleys the serve would be reported as serving.
    if (onShot) onShot(Global::player1, ballstate->isServe && ballstate->responsiblePlayer == Global::player1, a_normal);
}

void Ball::endPlayerHit() {
    ballstate->hit(Global::player1);
    isMovingTowardsOpponent = true;
    if (opponent) opponent->incoming(true);
    if (player) player->incoming(false);
}

void Ball::opponentHit(glm::vec3 a_velocity) {
    if (onShot) onShot(Global::player2, ballstate->isServe && ballstate->responsiblePlayer == Global::player2, a_velocity);
    engine::Rigidbody* rb = rigidbody();
    rb->setKinematic(false);
    _locked = false;
    rb->setVelocity(a_velocity);
    isMovingTowardsOpponent = false;
    if (opponent) opponent->incoming(false);
    if (player) player->incoming(true);
    ballstate->hit(Global::player2);
}

// The result is a fractional number of physics steps, not seconds, and gravity must point down.
// For a ball at rest 1 above the ground height, with g.y = -10 and a step of 0.02, b is -0.004, a
// is -0.002 and n is about 21.9, where the continuous formula would give 22.4.
float Ball::GetTrajectoryTime(glm::vec3 p0, glm::vec3 v, glm::vec3 g) {
    // The later root n of GetTrajectoryPoint's height, p0.y + n a + (n² + n) b / 2 = ground
    // (a = v.y dt, b = g.y dt²). The physics adds each step's gravity before it moves the
    // ball, which is the "+ n" and so the b / 2 in the linear term: without it the
    // prediction lands up to a whole step beyond the real ball.
    const float dt = engine::PhysicsWorld::kFixedStep;
    const float b = g.y * dt * dt;
    const float a = v.y * dt + 0.5f * b;
    // A ball pressed below the ground height and going down has no crossing left: it lands
    // where it is, rather than at a NaN that the opponent would run to.
    const float d = std::max(0.0f, a * a - 2 * b * (p0.y - kGroundHeight));
    return std::max(0.0f, (a + std::sqrt(d)) / -b);
}

glm::vec3 Ball::GetTrajectoryPoint(glm::vec3 p0, glm::vec3 v, float n, glm::vec3 g) {
    const float dt = engine::PhysicsWorld::kFixedStep;
    return p0 + n * (dt * v) + (n * n + n) * (dt * dt * g) / 2.0f;
}

void Ball::setLandingPointMarker(glm::vec3 vel) {
    const glm::vec3 g = runtime().physics().gravity();
    const glm::vec3 p0 = transform().position();
    const float n = GetTrajectoryTime(p0, vel, g);
    const glm::vec3 p = GetTrajectoryPoint(p0, vel, n, g);
    // The height is set rather than taken from p, so rounding cannot leave the marker off the
    // ground. Only playerHit leads here, so the opponent's shots leave landingPoint unchanged.
    landingPoint = {p.x, kGroundHeight, p.z};
}

// The service zones are not numbered alike on both halves: 1 is right and 2 is left, but 4 is
// right and 3 is left. An unknown name gives None, which zoneBelow takes as a reason to try the
// next hit.
CourtArea Ball::zoneArea(std::string_view name) {
    if (name == "fondo1") return CourtArea::OpponentBack;
    if (name == "saque1") return CourtArea::OpponentServiceRight;
    if (name == "saque2") return CourtArea::OpponentServiceLeft;
    if (name == "fondo2") return CourtArea::PlayerBack;
    if (name == "saque4") return CourtArea::PlayerServiceRight;
    if (name == "saque3") return CourtArea::PlayerServiceLeft;
    return CourtArea::None;
}

namespace {
std::vector<engine::RaycastHit>& rayHits() {
    static std::vector<engine::RaycastHit> hits = [] {
        std::vector<engine::RaycastHit> v;
        v.reserve(32);
        return v;
    }();
    return hits;
}

// The first zone under the point, in the order the physics reports the hits.
CourtArea zoneBelow(glm::vec3 p) {
    auto* rt = engine::Runtime::current();
    if (!rt) return CourtArea::Out;
    auto& hits = rayHits();
    // The ray starts 10 above the point so that a ball touching or slightly inside the court still
    // has the zones beneath the origin.
    rt->physics().raycastAll({p.x, p.y + 10, p.z}, {0, -1, 0}, 1e6f, hits);
    for (const auto& h : hits) {
        const CourtArea a = Ball::zoneArea(h.gameObject->name());
        if (a != CourtArea::None) return a;
    }
    return CourtArea::Out;
}
} // namespace

CourtArea Ball::getGameAreaBelowPoint(glm::vec3 a_point) { return zoneBelow(a_point); }

Participant* Ball::getPlayerOnAreaBelowPoint(glm::vec3 a_point) const {
    return BallState::getPlayerOnArea(zoneBelow(a_point));
}

void Ball::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag("SpikeArea")) {
        isInSpikeArea = true;
    } else if (other.gameObject().compareTag("Out") && !ballstate->isServe && !_locked) {
        ballstate->bounce(CourtArea::Out);
    }
}

void Ball::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag("SpikeArea")) isInSpikeArea = false;
}

void Ball::onCollisionEnter(const engine::Collision& c) {
    if (_locked) return;
    const std::string& name = c.gameObject->name();
    if (name == "Net") {
        ballstate->bounce(CourtArea::Net);
    } else if (name == "campo") {
        engine::Rigidbody* rb = rigidbody();
        if (rb && glm::length(rb->velocity()) > 0.1f)
            if (auto* sound = gameObject().getComponent<engine::AudioSource>()) sound->play();
        ballstate->bounce(getGameAreaBelowPoint(transform().position()));
    } else {
        engine::Rigidbody* rb = rigidbody();
        // A kinematic ball is still waiting for its serve, so brushing against some other object
        // must not count as Out.
        if (rb && rb->isKinematic()) return;
        ballstate->bounce(CourtArea::Out);
    }
}

// This runs even while the ball is locked; time only adds up after a bounce has armed the timer.
void Ball::onCollisionStay(const engine::Collision&) { ballstate->stay(); }

} // namespace game
