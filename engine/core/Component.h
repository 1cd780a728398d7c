#pragma once
// Component: a piece of behaviour attached to a game object. The runtime calls, in its
// fixed frame order (see FrameOrder.h):
//   awake        once, when the object is first active (after the scene or template that
//                created it has been fully built, so scene-set fields are in place)
//   onEnable     each time the component becomes active and enabled
//   start        once, before its first update or fixedUpdate
//   fixedUpdate  every physics step (0.02 s of game time)
//   update       every frame; lateUpdate after the frame's tweens and animation
//   onDisable    each time it stops being active and enabled
//   onDestroy    once, when the object or the component is destroyed (end of frame)
// plus contact, trigger, pointer and application-pause callbacks.
//
// Delayed calls and timed sequences belong to their component: they never outlive it, and
// an object's sequences stop when the object is deactivated.

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider;
class Rigidbody;
class Sequence;

struct Collision {
    GameObject* gameObject = nullptr; // the other object
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other rigid body, if any
    glm::vec3 point{0};
    glm::vec3 normal{0};
    glm::vec3 relativeVelocity{0};
};

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // The component's named operations (empty unless it declares some).
    virtual const OperationTable& operations() const;
    // A readable type name for messages ("Referee"); defaults to the C++ type.
    virtual std::string_view typeName() const;

    // Delayed calls by name, on game time. An unknown name logs one error.
    void invoke(std::string_view operation, float delaySeconds);
    void invoke(std::string_view operation, float delaySeconds, const OpArgs& args);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    // Calls the operation now; returns false (and logs) for an unknown name.
    bool call(std::string_view operation, const OpArgs& args = {});

    // Timed sequences. The sequence runs at once up to its first wait.
    void startSequence(Sequence&& sequence, std::string_view name = {});
    void stopSequence(std::string_view name);
    void stopAllSequences();

    // Callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The base versions only note that a component has none of its own, so that the runtime
    // stops calling them (a derived version that calls the base one opts out the same way).
    virtual void fixedUpdate() { optOut(kSkipFixed); }
    virtual void update() { optOut(kSkipUpdate); }
    virtual void lateUpdate() { optOut(kSkipLate); }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onApplicationPause(bool) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // onEnable delivered and not yet matched by onDisable
    bool _destroyed = false;     // onDestroy delivered / destruction pending
    static constexpr unsigned char kSkipFixed = 1, kSkipUpdate = 2, kSkipLate = 4;
    unsigned char _skip = 0;     // per-frame callbacks this component does not have
    void optOut(unsigned char callback);
};

} // namespace engine
