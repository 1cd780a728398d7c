#include "game/players/AutoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "game/match/Ball.h"
#include "game/players/Player.h"
#include "game/scenes/CourtGeometry.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kPi = 3.14159265f;
}

AutoPlayer::AutoPlayer(engine::Runtime& runtime, float skill) : _runtime(runtime), _skill(std::clamp(skill, 0.0f, 1.0f)) {
    _path.reserve(64);
}

float AutoPlayer::gauss() {
    // Box-Muller on the game's random source, so a seed replays the autoplayer too.
    const float u1 = std::max(engine::Random::value(), 1e-6f);
    const float u2 = engine::Random::value();
    return std::sqrt(-2.0f * engine::PortableMath::log(u1)) * engine::PortableMath::cos(2 * kPi * u2);
}

void AutoPlayer::observe() {
    if (!_ball || !_ball->activeInHierarchy()) {
        _ball = _runtime.find("Ball");
        if (auto* p = _runtime.findIncludingInactive("Player")) _player = p->getComponent<Player>();
        _seen = false;
        if (!_ball) return;
    }
    const glm::vec3 p = _ball->transform().position();
    // The ball moves only on physics steps; a frame without one shows no motion to judge by.
    const double now = _runtime.time().time;
    if (_seen && p == _lastPos && glm::length(_velocity) > 0.01f) return;
    const float dt = static_cast<float>(now - _lastSeen);
    _lastSeen = now;
    if (_seen && dt > 0) _velocity = (p - _lastPos) / dt;
    else if (!_seen) _velocity = glm::vec3(0);
    const float vz = _velocity.z;
    const float previousVy = _previousVy;
    _previousVy = _velocity.y;
    // What the eye tells: the ball turned towards us (struck by the opponent), it touched down.
    if (_seen && vz > 0.5f && p.z < 1.0f && !_comingBack) {
        _comingBack = true;
        _bounced = false;
        _misjudge = engine::Random::value() < 0.1f * (1 - _skill);
    }
    // A touch-down shows as the ball turning from falling to rising close to the ground.
    if (_comingBack && p.z > 0 && p.y < 0.6f && previousVy < 0 && _velocity.y > 0) _bounced = true;
    if (vz < -0.5f) _comingBack = false; // on its way to the opponent
    _lastPos = p;
    _seen = true;
}

bool AutoPlayer::wantsToHit(bool& serve) {
    const glm::vec3 p = _lastPos;
    const double now = _runtime.time().realtimeSinceStartup;
    const bool hovering = glm::length(_velocity) < 0.9f && std::fabs(p.z - court::kServeZ) < 0.05f &&
                          std::fabs(std::fabs(p.x) - std::fabs(court::kServeX)) < 0.05f;
    if (hovering) {
        if (_hoverSince < 0) _hoverSince = now;
        // A person takes a moment before serving.
        if (now - _hoverSince > 0.6 + 0.8 * static_cast<double>(engine::Random::value()) * 0.2 && now - _lastSwipeTime > 1.0) {
            serve = true;
            return true;
        }
        return false;
    }
    _hoverSince = -1;
    if (!_comingBack || p.z < 0.8f || now - _lastSwipeTime < 0.4) return false;
    if (_misjudge) return false; // a ball this player reads wrong: it goes by
    const float vy = _velocity.y;
    // Near the net a high ball is smashed; struck there any higher than the net band, a
    // shot goes down as a smash too, so a practised player lets such a ball come deeper.
    const bool nearNet = p.z < court::kSpikeDepth + 0.15f;
    if (_bounced) {
        if (nearNet) return p.y < 0.62f && vy < 0 && _velocity.z <= 0.5f;
        if (p.y > 0.45f && p.y < 1.7f && vy < 0.8f) return true; // around the top of the hop
        if (p.y < 0.42f && vy < 0) return true;                   // late: dig it out
    } else if (nearNet && p.y > 2.0f && vy < 1.0f) {
        return true; // a high ball at the net: smash it
    } else if (p.z > court::kHalfLength + 1.2f && p.y < 1.8f) {
        return true; // going long past us: a volley
    }
    return false;
}

float AutoPlayer::lengthFor(glm::vec3 from, float targetZ, float heading, bool serve, float duration) const {
    if (!_player) return 0.25f;
    const glm::vec3 g = _runtime.physics().gravity();
    const float blend = std::clamp(_player->nearLimit + (_player->farLimit - _player->nearLimit) * std::clamp(from.z, 0.0f, 1.0f), 0.0f, 1.0f);
    // The stroke that lands nearest the target among those that clear the net; a low ball
    // that no upward flick gets over is lobbed (a downward stroke) instead.
    float best = 0.25f, bestErr = 1e9f;
    float safest = 0.25f, bestClearance = -1e9f;
    for (int i = 0; i <= 2 * 104; ++i) {
        const float n = i <= 104 ? 0.08f + 0.005f * static_cast<float>(i) : -0.08f - 0.005f * static_cast<float>(i - 105);
        const float a = _player->nearSpeedCurve.evaluate(n), b = _player->farSpeedCurve.evaluate(n);
        const float speed = a + (b - a) * blend;
        float e;
        if (serve) e = _player->serveAngleCurve.evaluate(n) * 0.017453292f;
        else {
            const float a2 = _player->nearAngleCurve.evaluate(n), b2 = _player->farAngleCurve.evaluate(n);
            e = (a2 + (b2 - a2) * blend) * 0.017453292f;
        }
        const float ce = engine::PortableMath::cos(e), se = engine::PortableMath::sin(e);
        const glm::vec3 v(speed * ce * engine::PortableMath::sin(heading), speed * se + duration * g.y, speed * ce * engine::PortableMath::cos(heading));
        const float steps = Ball::GetTrajectoryTime(from, v, g);
        if (!std::isfinite(steps) || v.z >= 0) continue;
        const glm::vec3 land = Ball::GetTrajectoryPoint(from, v, steps, g);
        const float netStep = from.z / (-v.z * 0.02f);
        const float overNet = Ball::GetTrajectoryPoint(from, v, netStep, g).y - (court::kNetHeight + court::kBallRadius);
        if (overNet > bestClearance) {
            bestClearance = overNet;
            safest = n;
        }
        if (overNet < 0.08f) continue;
        const float err = std::fabs(land.z - targetZ);
        if (n > 0 && err < bestErr) { // upward strokes first
            bestErr = err;
            best = n;
        } else if (n < 0 && bestErr > 1.0f && err + 0.5f < bestErr) {
            bestErr = err + 0.5f;
            best = n;
        }
    }
    return bestErr < 1e9f ? best : safest;
}

void AutoPlayer::planSwipe(bool serve) {
    engine::Camera* cam = engine::Camera::main(_runtime);
    if (!cam || !_ball) return;
    const glm::vec3 p = _lastPos;
    const float clumsy = 1 - _skill;

    // Where to send it: a serve into the diagonal box, a rally ball deep and away from the middle.
    float tx, tz;
    if (serve) {
        const bool fromRight = p.x < 0;
        tx = (fromRight ? 1.0f : -1.0f) * court::kHalfWidth * (0.45f + 0.15f * engine::Random::value());
        tz = -court::kServiceLine * (0.55f + 0.2f * engine::Random::value());
    } else {
        // Away from the opponent, wider and deeper the better the player.
        float oppX = 0;
        if (auto* opp = _runtime.find("Opponent")) oppX = opp->transform().position().x;
        const float side = oppX > 0 ? -1.0f : 1.0f;
        const float width = 0.3f + 0.45f * _skill + engine::Random::range(-0.15f, 0.15f);
        tx = side * width * court::kHalfWidth;
        tz = -court::kHalfLength * (0.5f + 0.3f * _skill * engine::Random::value());
    }
    const float duration = std::clamp(0.09f + 0.03f * gauss() * (0.5f + clumsy), 0.06f, 0.2f);
    const float fired = std::min(duration, 0.1f);
    float heading = engine::PortableMath::atan2(tx - p.x, p.z - tz); // 0 straight down the court, + towards +x
    float n = lengthFor(p, tz, kPi - heading, serve, fired);
    // The hand strays more the less skilled it is.
    n *= 1 + gauss() * (0.025f + 0.13f * clumsy);
    heading += gauss() * (0.015f + 0.17f * clumsy);

    const glm::vec2 screen = _runtime.screenSize();
    const float diag = glm::length(screen);
    const glm::vec3 s = cam->worldToScreenPoint(p);
    glm::vec2 press(s.x, s.y);
    // One draw after the other: the order of a call's arguments is the compiler's choice (GCC
    // takes the last first, Clang the first), and the builds must draw alike.
    const float offY = gauss();
    const float offX = gauss();
    press += glm::vec2(offX, offY) * (3.0f + 22.0f * clumsy);
    // The finger moves up the screen (down for a lob) and sideways against the shot's direction.
    const float stroke = std::fabs(n) * diag;
    const glm::vec2 delta(-engine::PortableMath::sin(heading) * stroke, (n >= 0 ? 1.0f : -1.0f) * engine::PortableMath::cos(heading) * stroke);

    const int frames = std::max(2, static_cast<int>(std::lround(duration / std::max(_runtime.time().unscaledDeltaTime, 1e-3f))));
    _path.clear();
    _path.push_back(press);
    for (int i = 1; i <= frames; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(frames);
        // A little ease-out, like a flick.
        const float e = 1 - (1 - k) * (1 - k) * 0.3f - 0.7f * (1 - k);
        _path.push_back(press + delta * std::clamp(e, 0.0f, 1.0f));
    }
    _last = {std::fabs(n), static_cast<float>(frames) * std::max(_runtime.time().unscaledDeltaTime, 1e-3f),
             std::fabs(heading) * 180.0f / kPi, n > 0, serve};
    _step = 0;
    _phase = Phase::Swiping;
    _lastSwipeTime = _runtime.time().realtimeSinceStartup;
    ++_swipes;
    _comingBack = false;
}

void AutoPlayer::tick() {
    observe();
    auto& input = _runtime.input();
    switch (_phase) {
    case Phase::Watching: {
        bool serve = false;
        if (_ball && wantsToHit(serve)) {
            // Reaction time: the less skilled, the later and the more uneven.
            const double reaction = std::max(0.0, 0.02 + 0.05 * static_cast<double>((1 - _skill) * std::fabs(gauss())));
            _waitUntil = _runtime.time().realtimeSinceStartup + (serve ? 0.0 : reaction);
            _phase = Phase::Waiting;
            if (serve) planSwipe(true);
        }
        break;
    }
    case Phase::Waiting:
        if (_runtime.time().realtimeSinceStartup >= _waitUntil) planSwipe(false);
        break;
    case Phase::Swiping:
        if (_step == 0) input.pointerDown(_path[0]);
        else if (_step < _path.size()) input.pointerMove(_path[_step]);
        else {
            input.pointerUp(_path.back());
            _phase = Phase::Watching;
            break;
        }
        ++_step;
        break;
    }
}

} // namespace game
