#pragma once
// AnimationClip: one named, keyed motion of an object and its descendants — the camera's
// "intro" flight, a figure's "pegar jump", an end screen's panels fading in. It is plain
// data, built once (when a scene or template is built) and shared by every Animation or
// Animator that plays it; binding its curves to real objects is their business.
//
// A curve drives one property of the object found by `path` below the animated object
// ("" is the object itself, "dedo_animacion/arm_l" walks child names): a local position
// or scale axis, a local Euler angle, or any float through a setter bound when the clip is
// made (canvas-group alpha, anchored positions, active flags).
//
// Euler angles are in degrees and turn in the usual order of game runtimes: first about Z,
// then about X, then about Y (q = qY * qX * qZ). An axis the clip leaves unkeyed keeps the
// angle the object had when the clip was bound to it.
//
// Events name an operation of one of the animated object's components; they fire once
// each time the clip's time passes them, the clip's exact end included.

#include "engine/tween/AnimationCurve.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// What a clip does once its time passes its length.
enum class WrapMode : int {
    Once = 1,          // stops at the end; the pose stays at the last frame
    Loop = 2,          // starts over
    PingPong = 4,      // plays backwards to the start, then forwards again
    ClampForever = 8,  // keeps playing, holding the last frame
};

enum class AnimatedProperty : int {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ, // Euler degrees
    ScaleX, ScaleY, ScaleZ,
    Float,                           // through the curve's setter
};

class AnimationClip {
public:
    using FloatSetter = std::function<void(GameObject&, float)>;

    struct Curve {
        std::string path;
        AnimatedProperty property = AnimatedProperty::PositionX;
        std::string propertyName; // Float curves: what blends with what across clips
        FloatSetter setter;       // Float curves only
        AnimationCurve curve;
    };

    struct Event {
        float time = 0;
        std::string operation;
        float number = 0; // handed to the operation as OpArgs::number
    };

    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Once);

    const std::string& name() const { return _name; }
    WrapMode wrapMode = WrapMode::Once;

    // The length is the last key's or event's time unless set explicitly.
    float length() const { return _length >= 0 ? _length : _keyedLength; }
    void setLength(float seconds);

    // A second curve for the same path and property replaces the first.
    void setCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
    void setFloatCurve(std::string path, std::string propertyName, FloatSetter setter, AnimationCurve curve);
    // The object at `path` is active while the curve is above 0.5.
    void setActiveCurve(std::string path, AnimationCurve curve);
    // Kept sorted by time; a time that is negative or not finite is dropped with a warning.
    void addEvent(float time, std::string operation, float number = 0);

    const std::vector<Curve>& curves() const { return _curves; }
    const std::vector<Event>& events() const { return _events; }

    // The clip time shown at `stateTime` seconds of play under `mode`.
    float localTime(float stateTime, WrapMode mode) const;

    // Degrees about X, Y, Z applied Z first, then X, then Y; and back (x in -90 … 90).
    static glm::quat eulerToQuaternion(const glm::vec3& degrees);
    static glm::vec3 quaternionToEuler(const glm::quat& rotation);

private:
    void extendTo(float time);

    std::string _name;
    float _length = -1;
    float _keyedLength = 0;
    std::vector<Curve> _curves;
    std::vector<Event> _events;
};

} // namespace engine
