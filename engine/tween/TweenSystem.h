#pragma once
// Tweens: a number, a position (to, from, or along a path through all its points), a
// rotation or a scale animated over time with an easing curve, after an optional delay,
// on game time (the default) or real time. Each tween belongs to an object, whose tweens
// can all be stopped at once; a tween ends with its object. On each step it calls its
// on-update (the value, or for motions the tween's arguments) and at the end its
// on-complete, by name (a Binding) or by callback.
//
//   Tween t = Tween::value(0, 1, 0.4f);
//   t.onUpdate = Binding::to(gui, "changeLoaderAlpha");
//   runtime.tweens().start(gui.gameObject(), std::move(t));

#include "engine/core/Binding.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

enum class TweenKind { Value, Position, Path, Rotation, Scale };

struct Tween {
    TweenKind kind = TweenKind::Value;
    float from = 0, to = 1;            // Value
    glm::vec3 fromVector{0}, toVector{0}; // Position, Scale (world position; local scale)
    glm::quat fromRotation{1, 0, 0, 0}, toRotation{1, 0, 0, 0};
    bool hasFrom = false;              // motions start where the object is unless set
    std::vector<glm::vec3> path;       // Path: passes through every point, in order
    float duration = 1;
    float delay = 0;
    Ease ease = kDefaultEase;
    bool realTime = false;
    Binding onUpdate;                  // Value: gets the value; motions: gets `args`
    Binding onComplete;
    std::function<void(float)> onUpdateFn;
    std::function<void()> onCompleteFn;
    OpArgs args;                       // what a motion's on-update receives

    static Tween value(float from, float to, float duration) {
        Tween t; t.from = from; t.to = to; t.duration = duration; return t;
    }
    static Tween moveTo(glm::vec3 to, float duration) {
        Tween t; t.kind = TweenKind::Position; t.toVector = to; t.duration = duration; return t;
    }
    static Tween moveFrom(glm::vec3 from, glm::vec3 to, float duration) {
        Tween t = moveTo(to, duration); t.fromVector = from; t.hasFrom = true; return t;
    }
    static Tween movePath(std::vector<glm::vec3> points, float duration) {
        Tween t; t.kind = TweenKind::Path; t.path = std::move(points); t.duration = duration; return t;
    }
    static Tween rotateTo(glm::quat to, float duration) {
        Tween t; t.kind = TweenKind::Rotation; t.toRotation = to; t.duration = duration; return t;
    }
    static Tween scaleTo(glm::vec3 to, float duration) {
        Tween t; t.kind = TweenKind::Scale; t.toVector = to; t.duration = duration; return t;
    }
    static Tween scaleFrom(glm::vec3 from, glm::vec3 to, float duration) {
        Tween t = scaleTo(to, duration); t.fromVector = from; t.hasFrom = true; return t;
    }
};

class TweenSystem {
public:
    explicit TweenSystem(Runtime& runtime);

    // Returns an id for stop(); the first step happens in the next tween phase.
    int start(GameObject& owner, Tween tween);
    void stop(int id);
    void stopAll(const GameObject& owner);
    std::size_t running(const GameObject* owner = nullptr) const;
    void advance(float gameDelta, float realDelta);

    // The point at `u` (0..1) of a path through all its points (Catmull-Rom, ends doubled).
    static glm::vec3 pointOnPath(const std::vector<glm::vec3>& path, float u);

private:
    struct Entry {
        int id;
        Ref<GameObject> owner;
        Tween tween;
        float elapsed = 0;
        bool begun = false;
        bool dead = false;
    };
    void apply(Entry& e, float eased);

    [[maybe_unused]] Runtime& _runtime;
    std::vector<Entry> _entries;
    int _nextId = 1;
};

} // namespace engine
