/*
 * Steers the computer's player through targetPosition: incoming(), serve(), readyServePlayer(),
 * win() and lose() set it, and fixedUpdate() walks towards it step by step. hit() launches the
 * ball, called either by the trigger when the ball arrives or by a delayed invoke once the server
 * has reached his spot. _canHit, armed by incoming() and serve() and cleared by a launch, limits
 * each arming to one launch. Tiredness falls with each incoming() call and recovers in win() and
 * lose(), scaling both acceleration and top speed.
 */
#include "game/players/Opponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/match/Ball.h"
#include "game/match/Global.h"
#include "game/match/ZoneBounds.h"
#include "game/match/Participant.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {
// Clamping the point to the box gives its nearest point in the box, so a point inside measures 0.
float squaredDistance(const engine::Aabb& b, glm::vec3 p) {
    const glm::vec3 q = glm::clamp(p, b.min, b.max);
    const glm::vec3 d = p - q;
    return glm::dot(d, d);
}
// Falls back to a placeholder participant when player2 is null, so callers can read ratings
// without a check of their own.
Participant& rival() {
    static Participant nobody("", "", 0, 0, 0, 0, 1, "", "hombre");
    return Global::player2 ? *Global::player2 : nobody;
}
} // namespace

const engine::OperationTable& Opponent::operations() const {
    // The name "hit" must stay equal to the string fixedUpdate() passes to invoke.
    static const engine::OperationTable table{engine::operation<&Opponent::hit>("hit"), engine::operation<&Opponent::win>("win"),
                                              engine::operation<&Opponent::lose>("lose")};
    return table;
}

void Opponent::start() {
    if (auto* child = gameObject().findDeep("dedo_animacion")) anim = child->getComponent<engine::Animation>();
    // The scene position becomes the home spot that later targets are measured from, so it has to
    // be read before the first move.
    basePosition = targetPosition = transform().position();
    setSkin();
    // Ratings are read once here; a speed rating of 3 gives a top speed of 8. A later change of
    // player2 does not reach these two values.
    topSpeed = 2 * rival().speed + 2;
    accSpeed = 0.1f * rival().acc + 0.05f;
    speedTracker = runtime().find("Tennis_Speedtracker");
    // Room for hit()'s 4 targets times 5 flight times, so filling the list during play does not
    // reallocate.
    _candidates.reserve(20);
}

void Opponent::setSkin() {
    if (!Global::player2) return;
    auto* skinned = gameObject().getComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!skinned) return;
    auto texture = runtime().resources().load<engine::Texture>(Global::player2->skinName());
    skinned->material()->mainTexture = texture;
}

// A serve may only aim at the one box picked by _serveRightSide; a rally shot gets the box
// enclosing the back zone and both serve boxes.
engine::Aabb Opponent::GetMyBounds(bool a_isServe) const {
    if (a_isServe) return ZoneBounds::of(_serveRightSide ? "saque4" : "saque3");
    return ZoneBounds::enclose(ZoneBounds::enclose(ZoneBounds::of("fondo2"), ZoneBounds::of("saque4")), ZoneBounds::of("saque3"));
}

// Projects vPoint on the segment and stops at its ends. A zero-length segment returns vA before
// the division by len.
glm::vec3 Opponent::ClosestPointOnLine(glm::vec3 vA, glm::vec3 vB, glm::vec3 vPoint) {
    const glm::vec3 ab = vB - vA;
    const float len = glm::length(ab);
    if (len <= 0) return vA;
    const glm::vec3 dir = ab / len;
    const float t = glm::dot(dir, vPoint - vA);
    if (t <= 0) return vA;
    if (t >= len) return vB;
    return vA + t * dir;
}

void Opponent::fixedUpdate() {
    speed += accSpeed * _tirednessFactor;
    if (speed > _tirednessFactor * topSpeed) speed = _tirednessFactor * topSpeed;
    const glm::vec3 pos = transform().position();
    const glm::vec3 to = targetPosition - pos;
    const float dist = glm::length(to);
    const float stepLength = speed * engine::PhysicsWorld::kFixedStep;
    // Snapping to the target when it is within one step prevents overshoot and keeps a zero
    // distance out of the division below.
    if (dist <= stepLength) transform().setPosition(targetPosition);
    else transform().setPosition(pos + to / dist * stepLength);
    const glm::vec3 now = transform().position();
    const glm::vec3 rest = now - targetPosition;
    // The server has arrived. _waitingToServe makes this fire once; without it each further
    // physics step would queue another hit.
    if (_isServe && glm::dot(rest, rest) < 1e-10f && !_waitingToServe) {
        _waitingToServe = true;
        invoke("hit", engine::Random::range(1.0f, 3.0f));
    }
}

void Opponent::incoming(bool a_isBallIncoming) {
    speed = 0;
    _canHit = true;
    if (!a_isBallIncoming || !ball || ball->_locked) {
        const float r1 = engine::Random::range(-0.02f, 0.02f);
        const float r2 = engine::Random::range(-0.02f, 0.02f);
        targetPosition = basePosition + glm::vec3(r1, 0, r2);
    } else {
        const glm::vec3 L = ball->landingPoint;
        Participant* owner = ball->getPlayerOnAreaBelowPoint(L);
        const bool dodge = owner != Global::player2 && squaredDistance(GetMyBounds(_isServe), L) <= 30 * rival().risk;
        const glm::vec3 ballPos = ball->transform().position();
        // Aims for the point of the ball's path to its landing point that is nearest to where he
        // stands now.
        targetPosition = ClosestPointOnLine(ballPos, L, transform().position());
        const float a = engine::PortableMath::atan2(ballPos.x - targetPosition.x, ballPos.z - targetPosition.z);
        glm::vec3 v(0);
        if (auto* rb = ball->rigidbody()) v = rb->velocity();
        // Backs the meeting point away from the ball along its ground direction, further for
        // faster shots: a horizontal speed of 10 moves it 1 unit.
        const float k = glm::length(glm::vec2(v.x, v.z)) / 10.0f;
        targetPosition.z -= k * engine::PortableMath::cos(a);
        targetPosition.x -= k * engine::PortableMath::sin(a);
        if (dodge) targetPosition.x += transform().position().x > targetPosition.x ? -1.0f : 1.0f;
    }
    if (targetPosition.z < kMinZ) targetPosition.z = kMinZ;
    else if (targetPosition.z > kMaxZ) targetPosition.z = kMaxZ;
    if (targetPosition.x > kMaxX) targetPosition.x = kMaxX;
    else if (targetPosition.x < -kMaxX) targetPosition.x = -kMaxX;
    // The point on the ball's path carries the ball's height, so the height is put back to keep
    // him on the court.
    targetPosition.y = basePosition.y;
    // Each call costs 1% of what is left, so ten calls bring a fresh player from 1 to about 0.90.
    _tirednessFactor *= 0.99f;
}

// Sidesteps 1 to 1.5 units from the home spot; starting from basePosition keeps repeated calls
// from adding up.
void Opponent::readyServePlayer(bool a_serveRightSide) {
    targetPosition = basePosition;
    const float r = engine::Random::range(1.0f, 1.5f);
    targetPosition.x += a_serveRightSide ? r : -r;
}

// Only prepares the serve: he walks to 0.3 beside the ball, and fixedUpdate() schedules the hit on
// arrival. Clearing _waitingToServe lets that happen again for each new serve.
void Opponent::serve(bool a_serveRightSide) {
    _canHit = true;
    targetPosition = basePosition;
    const float bx = ball ? ball->transform().position().x : 0.0f;
    targetPosition.x = a_serveRightSide ? bx - 0.3f : bx + 0.3f;
    _waitingToServe = false;
    _isServe = true;
    _serveRightSide = a_serveRightSide;
}

void Opponent::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().name() == "Ball" && ball && ball->isMovingTowardsOpponent && !ball->_locked) hit();
}

glm::vec3 Opponent::getRandomTarget(bool a_isServe) {
    const engine::Aabb b = GetMyBounds(a_isServe);
    const glm::vec3 c = b.center(), e = b.extents();
    const float risk = rival().risk;
    // Risk stretches the upper end only: with an extent of 2 and a risk of 0.5 the offset lies
    // between -2 and 2.1.
    const float rx = engine::Random::range(-e.x, e.x + 0.2f * risk);
    const float ry = engine::Random::range(-e.y, e.y + 0.2f * risk);
    return {c.x + rx, kGroundHeight + ry, c.z};
}

// Solves GetTrajectoryPoint() for the launch velocity that reaches target after lob seconds.
// Gravity is summed over n discrete steps, hence (n + n * n) / 2 in place of the continuous
// formula. lob must not be 0, as n is a divisor.
glm::vec3 Opponent::GetTrajectoryVelocity(glm::vec3 start, glm::vec3 target, float lob, glm::vec3 gravity) {
    const float dt = engine::PhysicsWorld::kFixedStep;
    const float s = std::ceil(1.0f / dt);
    const float n = s * lob;
    const glm::vec3 a = dt * dt * gravity;
    return (target - start - a * (n + n * n) / 2.0f) / (n * dt);
}

glm::vec3 Opponent::GetTrajectoryPoint(glm::vec3 start, glm::vec3 v, float time, glm::vec3 gravity) {
    const float dt = engine::PhysicsWorld::kFixedStep;
    const float n = std::ceil(1.0f / dt) * time;
    return start + n * dt * v + dt * dt * gravity * (n + n * n) / 2.0f;
}

// The name is ignored; the rival's sexo picks the list. An empty list yields null.
std::shared_ptr<engine::AudioClip> Opponent::selectHitSound(const std::string&) {
    const auto& list = rival().sexo == Participant::HOMBRE ? hitChicos : hitChicas;
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(list.size())))];
}

void Opponent::hit() {
    if (!_canHit || !ball) return;
    engine::GameObject* net = runtime().find("Net");
    engine::Aabb netBounds;
    if (net)
        if (auto* c = net->getComponent<engine::Collider>()) netBounds = c->bounds();
    engine::Aabb ballBounds;
    if (auto* c = ball->gameObject().getComponent<engine::Collider>()) ballBounds = c->bounds();
    // The ball's centre must pass the net's top by three times the ball's half height.
    const float hMin = (netBounds.center().y + netBounds.extents().y) + 3 * ballBounds.extents().y;
    const glm::vec3 gravity = runtime().physics().gravity();
    const glm::vec3 ballPos = ball->transform().position();

    _candidates.clear();
    for (int i = 0; i < 4; ++i) {
        // Flight time in seconds, shortened by 0.1 per try: a force of 1 tries 0.8 down to 0.4, a
        // force of 0 tries 1.3 down to 0.9. Shorter flights are flatter and faster.
        float lob = (1 - rival().force) * 0.5f + 0.8f;
        const glm::vec3 T = getRandomTarget(_isServe);
        for (int j = 0; j < 5; ++j) {
            const glm::vec3 G(ballPos.x, kGroundHeight, ballPos.z);
            const glm::vec3 nearestNet = glm::clamp(ballPos, netBounds.min, netBounds.max);
            const float dNet = glm::distance(nearestNet, G);
            const float dT = glm::distance(G, T);
            const glm::vec3 v = GetTrajectoryVelocity(ballPos, T, lob, gravity);
            // Horizontal speed is constant, so the share of the ground distance covered at the net
            // estimates the time of crossing. A zero distance to the target would divide by zero
            // and uses time 0.
            const glm::vec3 p = GetTrajectoryPoint(ballPos, v, dT > 0 ? lob * dNet / dT : 0.0f, gravity);
            if (p.y > hMin) _candidates.push_back(v);
            lob -= 0.1f;
        }
    }

    if (_isServe) {
        if (sonidosSaque) {
            sonidosSaque->clip = selectHitSound("");
            sonidosSaque->play();
        }
        if (sonidosPelota) sonidosPelota->playDelayed(0.05f);
    } else if (sonidosPelota) {
        sonidosPelota->play();
    }
    // A ball locked by now stops the stroke after its sounds, leaving _canHit and _isServe as they
    // were.
    if (ball->_locked) return;

    // Used when none of the 20 samples clears the net.
    glm::vec3 v(0.1f, 2, 10);
    if (!_candidates.empty()) {
        const int count = static_cast<int>(_candidates.size());
        v = _candidates[static_cast<std::size_t>(engine::Random::range(0, count - 1))];
    }
    if (_isServe && speedTracker) {
        if (auto* text = speedTracker->getComponentInChildren<engine::TextMesh>(true)) {
            char digits[24];
            std::snprintf(digits, sizeof digits, "%ld", std::lround(20.0f * glm::length(v)));
            text->text.assign(digits);
        }
    }
    if (anim) {
        // Sideways velocity picks the stroke: 1.5 plays hit_left, -0.5 still counts as straight.
        anim->crossFade(v.x > 1 ? "hit_left" : v.x < -1 ? "hit_right" : "hit_straight", 0.2f);
        anim->crossFadeQueued("idle", 0.1f, engine::QueueMode::CompleteOthers);
    }
    ball->opponentHit(v);
    _canHit = false;
    _isServe = false;
}

// Taking the current position as target stops him where he is. The factor regains a fifth of its
// value, capped at 1, so 0.5 becomes 0.6.
void Opponent::win() {
    targetPosition = transform().position();
    if (anim) {
        anim->crossFade("pegar jump", 0.3f);
        anim->crossFadeQueued("pegar jump", 0.1f, engine::QueueMode::CompleteOthers);
        anim->crossFadeQueued("pegar jump", 0.1f, engine::QueueMode::CompleteOthers);
        anim->crossFadeQueued("idle", 0.1f, engine::QueueMode::CompleteOthers);
    }
    _tirednessFactor = std::min(_tirednessFactor * 1.2f, 1.0f);
}

// Stops him as win() does, but recovery is smaller: 0.5 becomes 0.525.
void Opponent::lose() {
    targetPosition = transform().position();
    if (anim) {
        anim->crossFade("shake_head", 0.2f);
        anim->crossFadeQueued("idle", 0.2f, engine::QueueMode::CompleteOthers);
    }
    _tirednessFactor = std::min(_tirednessFactor * 1.05f, 1.0f);
}

} // namespace game
