#pragma once
// AnimationBlender: the part that Animation and Animator share. It holds the clips of one
// animated object, binds their curves once to the objects they move, and per frame sums
// the weighted samples of whatever is playing into one pose that it writes to those
// objects. It also collects the events a frame's play passes and fires them after the
// pose is written, so an event's operation sees the frame the event belongs to (the
// camera's "intro" ends with the camera at its last key when startGame runs).
//
// Blending, per animated value: the weighted mean over the clips that key it and have a
// weight above zero (so weights need not add up to one); a value no playing clip keys is
// left as it is. Positions, scales and floats mix linearly, rotations as the normalised
// weighted sum of quaternions turned into one hemisphere.
//
// Steady state allocates nothing: curves are bound to targets by index when the clip is
// bound (at awake, or when added later), and sampling only reads and sums.

#include "engine/core/Binding.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationClip.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;

class AnimationBlender {
public:
    // The owner is the Animation or Animator; its object is the root that paths start from.
    explicit AnimationBlender(Component& owner);

    // Returns the clip's slot. The events' operations are looked up on the root's
    // components now: while a scene is built an unknown one throws SceneBuildError naming
    // the object and the operation (so add clips after the components their events call);
    // otherwise the lookup is retried when the event fires.
    int add(std::shared_ptr<const AnimationClip> clip);
    void replace(int slot, std::shared_ptr<const AnimationClip> clip);
    int find(std::string_view clipName) const;
    std::size_t size() const { return _slots.size(); }
    const AnimationClip& clip(int slot) const { return *_slots[static_cast<std::size_t>(slot)].clip; }

    // Binds curves to the objects their paths name in the hierarchy as it is now. A path
    // that names nothing is reported once and its curves are left out.
    void bindAll();
    void bind(int slot);
    bool bound(int slot) const { return _slots[static_cast<std::size_t>(slot)].bound; }

    void beginPose();
    void sample(int slot, float clipTime, float weight);
    void applyPose();

    // The events passed when a playback goes from `fromTime` to `toTime` (state times, not
    // wrapped). A playback's first step passes includeStart so that events at its start fire.
    // Time running backwards passes no events.
    void collectEvents(int slot, float fromTime, float toTime, WrapMode mode, bool includeStart);
    void fireEvents();

private:
    struct Target {
        Ref<GameObject> object;
        glm::vec3 restEuler{0};
        glm::vec3 position{0}, positionWeight{0};
        glm::vec3 scale{0}, scaleWeight{0};
        glm::quat rotation{0, 0, 0, 0};
        float rotationWeight = 0;
    };
    struct FloatChannel {
        int target = 0;
        std::string name;
        int setterSlot = 0; // the first clip bound to it lends its setter
        int setterCurve = 0;
        float sum = 0, weight = 0;
    };
    struct BoundCurve {
        int target = 0;
        AnimatedProperty property = AnimatedProperty::PositionX;
        int curve = 0;    // index into the clip's curves
        int channel = -1; // Float curves
    };
    struct BoundRotation {
        int target = 0;
        int axis[3] = {-1, -1, -1}; // curve indices of the X, Y, Z angles, -1 for unkeyed
    };
    struct EventLink {
        Binding binding;
        bool reported = false;
    };
    struct Slot {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<BoundCurve> curves;
        std::vector<BoundRotation> rotations;
        std::vector<EventLink> events;
        bool bound = false;
    };
    struct Pending {
        int slot = 0;
        int event = 0;
    };

    bool resolve(const AnimationClip& clip, std::size_t event, EventLink& link) const;
    void fire(const Pending& p);
    GameObject* findPath(std::string_view path) const;
    int targetFor(GameObject& object);
    int channelFor(int target, const std::string& name, int slot, int curve);
    void rebindAll();

    Component& _owner;
    std::vector<Slot> _slots;
    std::vector<Target> _targets;
    std::vector<FloatChannel> _channels;
    std::vector<Pending> _pending;
};

} // namespace engine
