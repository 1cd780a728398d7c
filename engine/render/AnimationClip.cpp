/*
 * Builds up a clip's curves and time-sorted events, and works out which clip time to show for a
 * given play time. The curve setters and addEvent push the keyed length outwards, and that serves
 * as the clip's length until setLength gives an explicit one. A length, float curve or event that
 * cannot be used is logged and left out, never thrown. The two angle conversions at the end share
 * one turning order, so they must change together.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/render/CameraMath.h"

#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AnimationClip::AnimationClip(std::string name, WrapMode mode) : wrapMode(mode), _name(std::move(name)) {}

void AnimationClip::setLength(float seconds) {
    // A negative _length means "not set" to length(), so a negative value must not be stored. Zero
    // is accepted, and localTime then gives 0 throughout.
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::warning("AnimationClip \"" + _name + "\": ignored length " + std::to_string(seconds));
        return;
    }
    _length = seconds;
}

void AnimationClip::extendTo(float time) {
    // An infinite time would make the length infinite, and localTime could no longer wrap.
    if (std::isfinite(time)) _keyedLength = std::max(_keyedLength, time);
}

void AnimationClip::setCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
    if (property == AnimatedProperty::Float) {
        Log::warning("AnimationClip \"" + _name + "\": a float curve needs a setter (setFloatCurve)");
        return;
    }
    // Read before the curve is moved from below. The last key's time counts as the curve's end.
    if (!curve.empty()) extendTo(curve.keys().back().time);
    for (Curve& c : _curves) {
        if (c.property == property && c.path == path) {
            c.curve = std::move(curve);
            return;
        }
    }
    _curves.push_back(Curve{std::move(path), property, {}, {}, std::move(curve)});
}

void AnimationClip::setFloatCurve(std::string path, std::string propertyName, FloatSetter setter,
                                  AnimationCurve curve) {
    if (!setter) {
        Log::warning("AnimationClip \"" + _name + "\": float curve \"" + propertyName + "\" has no setter");
        return;
    }
    if (!curve.empty()) extendTo(curve.keys().back().time);
    for (Curve& c : _curves) {
        // All float curves share one property value, so the name must match too; otherwise an
        // "alpha" curve would replace the "active" one at the same path.
        if (c.property == AnimatedProperty::Float && c.path == path && c.propertyName == propertyName) {
            c.setter = std::move(setter);
            c.curve = std::move(curve);
            return;
        }
    }
    _curves.push_back(Curve{std::move(path), AnimatedProperty::Float, std::move(propertyName), std::move(setter),
                            std::move(curve)});
}

void AnimationClip::setActiveCurve(std::string path, AnimationCurve curve) {
    // Only real changes go through: re-activating an active object every frame is free,
    // but a blended value hovering around the threshold must not flicker the object.
    setFloatCurve(std::move(path), "active", [](GameObject& o, float v) {
        // Exactly 0.5 counts as off: two clips blended equally towards 0 and 1 leave the object
        // inactive.
        const bool on = v > 0.5f;
        if (o.activeSelf() != on) o.setActive(on);
    }, std::move(curve));
}

void AnimationClip::addEvent(float time, std::string operation, float number) {
    if (!std::isfinite(time) || time < 0) {
        Log::warning("AnimationClip \"" + _name + "\": dropped event \"" + operation + "\" at time " +
                     std::to_string(time));
        return;
    }
    extendTo(time);
    // upper_bound places the new event after those of equal time, so events at 1, 1 and 2 s keep
    // their order of adding within the same second.
    const auto at = std::upper_bound(_events.begin(), _events.end(), time,
                                     [](float t, const Event& e) { return t < e.time; });
    _events.insert(at, Event{time, std::move(operation), number});
}

float AnimationClip::localTime(float stateTime, WrapMode mode) const {
    const float len = length();
    // A zero length would make fmod return NaN, which would spread into the pose.
    if (len <= 0 || std::isnan(stateTime)) return 0;
    switch (mode) {
    case WrapMode::Loop: {
        // With a length of 2, a time of 5 gives 1 and -0.5 gives 1.5. Exactly 2 gives 0, the start
        // and not the end.
        const float t = std::fmod(stateTime, len);
        return t < 0 ? t + len : t;
    }
    case WrapMode::PingPong: {
        // One round trip is twice the length. With a length of 2, a time of 3 lies on the way back
        // and gives 4 - 3 = 1.
        float t = std::fmod(stateTime, 2 * len);
        if (t < 0) t += 2 * len;
        return t <= len ? t : 2 * len - t;
    }
    case WrapMode::Once:
    case WrapMode::ClampForever:
        break;
    }
    return std::clamp(stateTime, 0.0f, len);
}

glm::quat AnimationClip::eulerToQuaternion(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return CameraMath::angleAxis(r.y, glm::vec3(0, 1, 0)) * CameraMath::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           CameraMath::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 AnimationClip::quaternionToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz gives, by row and column: R12 = -sin x, R02 / R22 = tan y,
    // R10 / R11 = tan z. glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // Rounding can push the matrix element just past 1, where asin is undefined.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = PortableMath::asin(sx), y, z;
    // The limit lies at about 89.7 degrees. Beyond it cos x, a factor of both atan2 arguments, is
    // so small that y and z would be mostly rounding noise.
    if (std::abs(sx) < 0.99999f) {
        y = PortableMath::atan2(m[2][0], m[2][2]);
        z = PortableMath::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: only y + z (or y - z) is defined; put it all in y.
        y = PortableMath::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

} // namespace engine
