#include "game/players/Player.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/career/DataStore.h"
#include "game/match/Ball.h"
#include "game/match/Extensions.h"
#include "game/match/Global.h"
#include "game/match/ZoneBounds.h"
#include "game/match/Participant.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;



} // namespace

const engine::OperationTable& Player::operations() const {
    static const engine::OperationTable table{
        engine::operation<&Player::onTouchHit>("onTouchHit"),
        engine::operation<&Player::onTouchMoved>("onTouchMoved"),
        engine::operation<&Player::onTouchReleased>("onTouchReleased"),
        engine::operation<&Player::startTutorial>("startTutorial"),
        engine::operation<&Player::finishTutorial>("finishTutorial"),
        engine::operation<&Player::startReturnHint>("startReturnHint"),
    };
    return table;
}

void Player::start() { speedTracker = runtime().find("Tennis_Speedtracker"); }

GroundRect Player::getTargetRect() const {
    engine::Aabb b;
    if (_isServe) {
        b = ZoneBounds::of(_serveRightSide ? "saque1" : "saque2");
    } else {
        b = ZoneBounds::enclose(ZoneBounds::enclose(ZoneBounds::of("fondo1"), ZoneBounds::of("saque1")), ZoneBounds::of("saque2"));
    }
    return {b.min.x, b.min.z, b.size().x, b.size().z};
}

float Player::swipeHeading(glm::vec2 m) {
    // Unsigned angle between m and the screen's up vector, signed by the side m points to.
    const float len = glm::length(m);
    float alpha = 0;
    if (len > 0) alpha = engine::PortableMath::acos(std::clamp(m.y / len, -1.0f, 1.0f)) * kRadToDeg;
    const float s = m.x < 0 ? -1.0f : 1.0f;
    return s * alpha;
}

void Player::wedgeLimits(const GroundRect& rect, glm::vec2 p, float h, float& lo, float& hi) {
    // The heading towards a point of the ground, in the range of h's sign (above 0 up to 360,
    // or above -360 up to 0).
    auto towards = [&](glm::vec2 corner) {
        glm::vec2 d = corner - p;
        const float l = glm::length(d);
        if (l > 0) d /= l;
        const float f = Extensions::FullAngle({d.x, d.y, 0}, {0, 1, 0});
        const float base = h < 0 ? -180.0f : 180.0f;
        return base - (f - 180.0f);
    };
    const float far1 = towards({rect.x, rect.z}), far2 = towards({rect.x + rect.width, rect.z});
    lo = std::min(far1, far2);
    hi = std::max(far1, far2);
    // The rays to the far corners keep a shot inside the target only at its far edge. When
    // the ball stands beside the target, as on every serve into the diagonal box or on a ball
    // taken wide of the sideline, the ray to the far corner on its own side crosses the near
    // part of the target outside its side, so a swipe held there would always land wide or
    // in the other box. There the ray to that side's near corner is the inner one and bounds
    // the wedge instead: every heading in it stays between the target's sides over its whole
    // depth. A ball level with the near edge or beside the net has no such wedge and keeps
    // the far one.
    const float nearZ = rect.z + rect.depth;
    if (p.y <= nearZ) return;
    const float near1 = towards({rect.x, nearZ}), near2 = towards({rect.x + rect.width, nearZ});
    const float nearLo = std::max(lo, std::min(near1, near2)), nearHi = std::min(hi, std::max(near1, near2));
    if (nearLo <= nearHi) {
        lo = nearLo;
        hi = nearHi;
    }
}

glm::vec3 Player::calculateVelocity(glm::vec2 movement) {
    const GroundRect rect = getTargetRect();
    const glm::ivec2 screen = runtime().screenSize();
    const float d = glm::length(glm::vec2(screen));
    glm::vec2 m(movement.x / d, -movement.y / d);
    float n = glm::length(m);

    const glm::vec3 ballPos = ball ? ball->transform().position() : glm::vec3(0);
    const bool spike = ball && ball->isInSpikeArea && ballPos.y > 0.7f;
    if (spike) {
        m.y = -1;
        n = 1.5f * n;
    } else if (m.y < 0) {
        n = -n; // the finger moved down the screen
    } else {
        m.y = -m.y;
    }

    const float blend = nearLimit + (farLimit - nearLimit) * std::clamp(ballPos.z, 0.0f, 1.0f);
    const float k = std::clamp(blend, 0.0f, 1.0f);
    const float a = nearSpeedCurve.evaluate(n);
    const float b = farSpeedCurve.evaluate(n);
    const float speed = a + (b - a) * k;
    // Numbers in the default general format; written into a buffer, the shot allocates nothing.
    char line[160];
    std::snprintf(line, sizeof line, "NM ->%gSpeed ->%g NSC ->%g FSC ->%g NDTN ->%g", static_cast<double>(n),
                  static_cast<double>(speed), static_cast<double>(a), static_cast<double>(b), static_cast<double>(blend));
    engine::Log::debug(line);

    float e;
    if (_isServe) e = serveAngleCurve.evaluate(n) * kDegToRad;
    else if (spike) e = -0.15f;
    else {
        const float a2 = nearAngleCurve.evaluate(n);
        const float b2 = farAngleCurve.evaluate(n);
        e = (a2 + (b2 - a2) * k) * kDegToRad;
    }

    const float elapsed = static_cast<float>(runtime().time().time) - initialTime;
    const float g = runtime().physics().gravity().y;

    float h = swipeHeading(m);
    float lo, hi;
    wedgeLimits(rect, {ballPos.x, ballPos.z}, h, lo, hi);
    h = std::clamp(h, lo, hi);

    const float hr = h * kDegToRad;
    const float ce = engine::PortableMath::cos(e);
    return {speed * ce * engine::PortableMath::sin(hr), speed * engine::PortableMath::sin(e) + elapsed * g, speed * ce * engine::PortableMath::cos(hr)};
}

bool Player::isTouch(glm::vec3) const { return ball && ball->transform().position().z >= Ball::netZ; }

void Player::onTouchHit(const engine::PointerEventData& ev) {
    if (!touchEnabled) return;
    lastTouch = {ev.position.x, ev.position.y, 0};
    touchMovement = glm::vec3(0);
    initialTime = static_cast<float>(runtime().time().time);
    if (ball && ball->isInSpikeArea) engine::Log::debug(isTouch(lastTouch) ? "VA A SER SPIKE ->  True" : "VA A SER SPIKE ->  False");
    if (!isTouch(lastTouch) || !ball || ball->_locked) return;
    engine::Log::debug("TOUCH START");
    touchStarted = true;
    finishTutorial();
    if (sonidosGolpe) Extensions::PlayRandom(*sonidosGolpe, hitAudios);
    if (_isServe && sonidosSaque) {
        const bool man = Global::player1 && Global::player1->sexo == Participant::HOMBRE;
        Extensions::PlayRandom(*sonidosSaque, man ? hitChicos : hitChicas);
    }
}

void Player::onTouchMoved(const engine::PointerEventData& ev) {
    if (!touchEnabled) return;
    const glm::vec3 pos(ev.position.x, ev.position.y, 0);
    // A drag counts by its own movement since the previous event, so a slow finger never
    // fires the time-out; its small moves are not lost, since lastTouch stays put and the
    // next counted drag or the release adds the whole displacement.
    if (!(glm::length(ev.delta) > sensitivity) || !touchStarted) return;
    touchMovement += lastTouch - pos;
    lastTouch = pos;
    if (static_cast<float>(runtime().time().time) - initialTime > timeLimit) onTouchReleased(ev);
}

void Player::onTouchReleased(const engine::PointerEventData& ev) {
    if (!touchEnabled) return;
    const glm::vec3 pos(ev.position.x, ev.position.y, 0);
    touchMovement += lastTouch - pos;
    if (!touchStarted) return;
    glm::vec3 v;
    if (glm::length(touchMovement) > minSwipe) v = calculateVelocity({touchMovement.x, touchMovement.y});
    else v = {0, 2, -5};
    if (_isServe) setSpeedBoard(glm::length(v));
    // The first rally shot the ball takes is the user's first return: the hint has done its job.
    if (!_isServe && ball && !ball->_locked && !ball->isMovingTowardsOpponent) DataStore::setReturnHintDue(false);
    touchStarted = false;
    _myTurn = false;
    _isServe = false;
    if (ball) {
        ball->playerHit(v);
        ball->endPlayerHit();
    }
}

void Player::setSpeedBoard(float speed) {
    if (!speedTracker) return;
    if (auto* text = speedTracker->getComponentInChildren<engine::TextMesh>(true)) {
        const long shown = std::lround(20.0f * speed);
        char digits[24] = "";
        if (shown != 0) std::snprintf(digits, sizeof digits, "%ld", shown);
        text->text.assign(digits);
    }
}

void Player::update() {
    if (!ball) return;
    watchForReturnHint();
    if (!touchStarted) return;
    if (ball->transform().position().z < Ball::netZ) {
        auto* rb = ball->rigidbody();
        if (rb && rb->velocity().z < 0) {
            touchStarted = false;
            _myTurn = false;
            ball->endPlayerHit();
        }
    }
}

void Player::serve(bool a_serveRightSide) {
    _myTurn = true;
    _isServe = true;
    _serveRightSide = a_serveRightSide;
    if (DataStore::isFirstTime()) startTutorial();
}

void Player::startTutorial() {
    if (TutorialBall && ball) {
        TutorialBall->gameObject().setActive(true);
        TutorialBall->transform().setPosition(ball->transform().position());
        if (auto* rb = TutorialBall->gameObject().getComponent<engine::Rigidbody>())
            rb->setVelocity({_serveRightSide ? 1.52f : tutorialSpeed.x, 2.15f, -10.1f});
    }
    if (Tutorial) Tutorial->setActive(true);
    startSequence(updateTutorial(), "updateTutorial");
    invoke("startTutorial", 2.0f);
}

engine::Sequence Player::updateTutorial() {
    for (;;) {
        if (TutorialBall) TutorialBall->Emit(5);
        co_await engine::nextFrame();
    }
}

void Player::finishTutorial() {
    if (TutorialBall) TutorialBall->gameObject().setActive(false);
    if (Tutorial) Tutorial->setActive(false);
    if (ReturnHint) ReturnHint->setActive(false);
    _returnHintShown = false;
    stopSequence("updateTutorial");
    cancelInvoke("startTutorial");
    cancelInvoke("startReturnHint");
}

void Player::watchForReturnHint() {
    engine::Rigidbody* rb = ball->rigidbody();
    if (_returnHintShown) {
        // The rally has left the user (the ball went back, or the point was called).
        if (!_myTurn || ball->_locked) finishTutorial();
        return;
    }
    if (!DataStore::isReturnHintDue() || !_myTurn || _isServe || touchStarted || ball->_locked || !rb || rb->isKinematic()) return;
    if (ball->transform().position().z < Ball::netZ || rb->velocity().z <= 0) return;
    if (Tutorial) Tutorial->setActive(false);
    if (ReturnHint) ReturnHint->setActive(true);
    _returnHintShown = true;
    startReturnHint();
}

void Player::startReturnHint() {
    // The demonstration ball leaves from where the incoming ball touches down, a little above
    // the court as after its hop, towards the middle of the opponent's court: the stroke the
    // user is about to make. It is thrown again every 1.5 s until the hint ends.
    if (TutorialBall && ball) {
        glm::vec3 from = ball->transform().position();
        if (engine::Rigidbody* rb = ball->rigidbody()) {
            const glm::vec3 g = runtime().physics().gravity();
            const glm::vec3 v = rb->velocity();
            const glm::vec3 land = Ball::GetTrajectoryPoint(from, v, Ball::GetTrajectoryTime(from, v, g), g);
            from = {land.x, Ball::kGroundHeight + 0.8f, std::max(land.z, Ball::netZ + 1.0f)};
        }
        TutorialBall->gameObject().setActive(true);
        TutorialBall->transform().setPosition(from);
        constexpr float kForward = -10.1f, kAimZ = -3.0f;
        const float sideways = -from.x * -kForward / (from.z - kAimZ);
        if (auto* rb = TutorialBall->gameObject().getComponent<engine::Rigidbody>()) rb->setVelocity({sideways, 2.4f, kForward});
    }
    startSequence(updateTutorial(), "updateTutorial");
    invoke("startReturnHint", 1.5f);
}

} // namespace game
