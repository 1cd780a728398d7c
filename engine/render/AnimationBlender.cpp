/*
 * Blends several clips into one pose and delivers their events. Binding turns each curve's path
 * into an index into _targets, which all slots share, so clips that animate the same object add up
 * in the same sums. A pose is made by beginPose(), one sample() per contributing clip and
 * applyPose(), which divides the sums by their weights and writes the result to the objects.
 * Events take a separate path: collectEvents() only notes them while time advances, and
 * fireEvents() calls them once the caller has finished the pose.
 */
#include "engine/render/AnimationBlender.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

// A huge frame step over a tiny looping clip would otherwise fire its events thousands
// of times in one frame; a handful of cycles already tells every listener what happened.
constexpr long kMaxCyclesPerStep = 16;

// The range is open at the start and closed at the end, so an event on the border of two steps
// fires once: with steps 0 to 0.5 and 0.5 to 1, an event at 0.5 belongs to the first. includeStart
// closes the start too, for a state's first step, or an event at time 0 would be lost.
bool passes(double point, double from, double to, bool includeStart) {
    return (point > from || (includeStart && point >= from)) && point <= to;
}

int axisOf(AnimatedProperty p) {
    switch (p) {
    case AnimatedProperty::PositionX: case AnimatedProperty::RotationX: case AnimatedProperty::ScaleX: return 0;
    case AnimatedProperty::PositionY: case AnimatedProperty::RotationY: case AnimatedProperty::ScaleY: return 1;
    case AnimatedProperty::PositionZ: case AnimatedProperty::RotationZ: case AnimatedProperty::ScaleZ: return 2;
    case AnimatedProperty::Float: break;
    }
    return 0;
}

bool isRotation(AnimatedProperty p) {
    return p == AnimatedProperty::RotationX || p == AnimatedProperty::RotationY || p == AnimatedProperty::RotationZ;
}

bool isScale(AnimatedProperty p) {
    return p == AnimatedProperty::ScaleX || p == AnimatedProperty::ScaleY || p == AnimatedProperty::ScaleZ;
}

} // namespace

AnimationBlender::AnimationBlender(Component& owner) : _owner(owner) {
    _slots.reserve(8);
    _targets.reserve(8);
    _pending.reserve(16);
}

int AnimationBlender::add(std::shared_ptr<const AnimationClip> clip) {
    Slot slot;
    slot.clip = std::move(clip);
    const auto& events = slot.clip->events();
    slot.events.resize(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        // An unresolved event is an error only while a scene is being built; later it is accepted,
        // and fire() looks for the operation again. The throw comes before the slot is stored, so
        // a failed add leaves the list unchanged.
        if (resolve(*slot.clip, i, slot.events[i]) || !_owner.runtime().buildingScene()) continue;
        throw SceneBuildError("object \"" + _owner.gameObject().name() + "\": no component has operation \"" +
                              events[i].operation + "\" (event of animation clip \"" + slot.clip->name() + "\")");
    }
    _slots.push_back(std::move(slot));
    return static_cast<int>(_slots.size() - 1);
}

void AnimationBlender::replace(int index, std::shared_ptr<const AnimationClip> clip) {
    // Check the new clip's events first, so that a failed replacement leaves the old clip.
    AnimationBlender check(_owner);
    // The temporary blender has the same owner, so the event links it resolves are valid here and
    // can be taken over below.
    check.add(clip);
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    slot.clip = std::move(clip);
    slot.events = std::move(check._slots.front().events);
    // Channels and targets point into the clips by index; start them afresh.
    rebindAll();
}

int AnimationBlender::find(std::string_view clipName) const {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].clip->name() == clipName) return static_cast<int>(i);
    return -1;
}

// The first component, in the object's order, that has the operation gets the event; later ones
// with the same operation are not considered. With no match the link is left as it was.
bool AnimationBlender::resolve(const AnimationClip& clip, std::size_t event, EventLink& link) const {
    const std::string& op = clip.events()[event].operation;
    for (const auto& c : _owner.gameObject().components()) {
        if (c->operations().find(op) >= 0) {
            link.binding = Binding::to(*c, op);
            return static_cast<bool>(link.binding);
        }
    }
    return false;
}

// --- Binding curves --------------------------------------------------------------------

void AnimationBlender::bindAll() {
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (!_slots[i].bound) bind(static_cast<int>(i));
}

void AnimationBlender::rebindAll() {
    // Targets and channels are shared between slots, so clearing them makes the indices in every
    // bound slot stale, not just those of the replaced clip. Rest angles are read again from the
    // objects' present rotation.
    _targets.clear();
    _channels.clear();
    for (Slot& s : _slots) {
        if (!s.bound) continue;
        s.bound = false;
        s.curves.clear();
        s.rotations.clear();
    }
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (!_slots[i].bound) bind(static_cast<int>(i));
}

// Walks down one name at a time: "arm/hand" looks for "arm", then for "hand" below it. An empty
// path means the owner itself, empty parts such as in "a//b" are skipped, and the first name not
// found ends the walk with null.
GameObject* AnimationBlender::findPath(std::string_view path) const {
    GameObject* o = &_owner.gameObject();
    while (o && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) o = o->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

// Returns the existing entry when any clip already animates this object; separate entries would
// overwrite each other in applyPose() instead of blending.
int AnimationBlender::targetFor(GameObject& object) {
    for (std::size_t i = 0; i < _targets.size(); ++i)
        if (_targets[i].object.id() == object.id()) return static_cast<int>(i);
    Target t;
    t.object = Ref<GameObject>(&object);
    // Taken when the object is first bound. sample() uses these angles for the axes a clip has no
    // rotation curve for.
    t.restEuler = AnimationClip::quaternionToEuler(object.transform().localRotation());
    _targets.push_back(t);
    return static_cast<int>(_targets.size() - 1);
}

// Clips that animate the same named value of the same object share a channel, and the setter of
// the first curve bound serves them all. It is kept as slot and curve indices, which stay valid
// when _slots grows.
int AnimationBlender::channelFor(int target, const std::string& name, int slot, int curve) {
    for (std::size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].target == target && _channels[i].name == name) return static_cast<int>(i);
    _channels.push_back(FloatChannel{target, name, slot, curve, 0, 0});
    return static_cast<int>(_channels.size() - 1);
}

void AnimationBlender::bind(int index) {
    Slot& slot = _slots[static_cast<std::size_t>(index)];
    const auto& curves = slot.clip->curves();
    slot.curves.clear();
    slot.rotations.clear();
    std::vector<std::string_view> missing;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const AnimationClip::Curve& c = curves[i];
        GameObject* o = findPath(c.path);
        if (!o) {
            // A path usually carries several curves, so the warning is given once per path; the
            // curves themselves are skipped and the rest of the clip still plays.
            bool told = false;
            for (std::string_view m : missing) told = told || m == c.path;
            if (!told) {
                missing.push_back(c.path);
                Log::warning("object \"" + _owner.gameObject().name() + "\": animation clip \"" + slot.clip->name() +
                             "\" animates \"" + c.path + "\", which is not below it");
            }
            continue;
        }
        const int target = targetFor(*o);
        const int curve = static_cast<int>(i);
        // Rotation curves are gathered per object, because the three angles must be turned into
        // one quaternion together. An axis left at -1 has no curve in this clip.
        if (isRotation(c.property)) {
            BoundRotation* r = nullptr;
            for (BoundRotation& x : slot.rotations)
                if (x.target == target) r = &x;
            if (!r) {
                slot.rotations.push_back(BoundRotation{target, {-1, -1, -1}});
                r = &slot.rotations.back();
            }
            r->axis[axisOf(c.property)] = curve;
        } else if (c.property == AnimatedProperty::Float) {
            slot.curves.push_back(BoundCurve{target, c.property, curve, channelFor(target, c.propertyName, index, curve)});
        } else {
            slot.curves.push_back(BoundCurve{target, c.property, curve, -1});
        }
    }
    slot.bound = true;
}

// --- Pose ------------------------------------------------------------------------------

void AnimationBlender::beginPose() {
    for (Target& t : _targets) {
        t.position = t.positionWeight = t.scale = t.scaleWeight = glm::vec3(0);
        // All zero, not the identity: this is the start of a sum, and an identity would pull the
        // result towards no rotation.
        t.rotation = glm::quat(0, 0, 0, 0);
        t.rotationWeight = 0;
    }
    for (FloatChannel& c : _channels) c.sum = c.weight = 0;
}

void AnimationBlender::sample(int index, float clipTime, float weight) {
    // Written as a negation so that NaN is skipped along with zero and negative weights. A clip at
    // weight 0 therefore leaves no trace in the sums.
    if (!(weight > 0)) return;
    const Slot& slot = _slots[static_cast<std::size_t>(index)];
    const auto& curves = slot.clip->curves();
    for (const BoundCurve& b : slot.curves) {
        const float v = curves[static_cast<std::size_t>(b.curve)].curve.evaluate(clipTime);
        Target& t = _targets[static_cast<std::size_t>(b.target)];
        if (b.property == AnimatedProperty::Float) {
            FloatChannel& ch = _channels[static_cast<std::size_t>(b.channel)];
            ch.sum += weight * v;
            ch.weight += weight;
        } else if (isScale(b.property)) {
            t.scale[axisOf(b.property)] += weight * v;
            // Weights are counted per axis, since one clip may animate only x while another
            // animates x and y.
            t.scaleWeight[axisOf(b.property)] += weight;
        } else {
            t.position[axisOf(b.property)] += weight * v;
            t.positionWeight[axisOf(b.property)] += weight;
        }
    }
    for (const BoundRotation& r : slot.rotations) {
        Target& t = _targets[static_cast<std::size_t>(r.target)];
        // Starts from the rest angles so that a clip turning only one axis keeps the other two.
        glm::vec3 euler = t.restEuler;
        for (int a = 0; a < 3; ++a)
            if (r.axis[a] >= 0) euler[a] = curves[static_cast<std::size_t>(r.axis[a])].curve.evaluate(clipTime);
        glm::quat q = AnimationClip::eulerToQuaternion(euler);
        // q and -q are the same turn; summing opposite signs would cancel them out.
        if (t.rotationWeight > 0 && glm::dot(t.rotation, q) < 0) q = -q;
        // A weighted sum of quaternions, no longer of unit length; applyPose() normalizes it.
        t.rotation += q * weight;
        t.rotationWeight += weight;
    }
}

void AnimationBlender::applyPose() {
    // Weights need not add up to 1. Two clips at 0.25 each with x at 2 and 4 give (0.5 + 1) / 0.5
    // = 3, and a single clip at any positive weight gives its own value, so a clip fading in alone
    // shows its full pose at once.
    for (const Target& t : _targets) {
        const bool moves = t.positionWeight != glm::vec3(0);
        const bool scales = t.scaleWeight != glm::vec3(0);
        const bool turns = t.rotationWeight > 0;
        // An object no clip contributed to in this step keeps the pose it has, which is how the
        // last frame of a finished clip stays.
        if (!moves && !scales && !turns) continue;
        GameObject* o = t.object.get();
        if (!o) continue;
        Transform& tr = o->transform();
        if (moves) {
            // Starts from the current position, so that axes without a curve in this step stay as
            // they are.
            glm::vec3 p = tr.localPosition();
            for (int a = 0; a < 3; ++a)
                if (t.positionWeight[a] > 0) p[a] = t.position[a] / t.positionWeight[a];
            tr.setLocalPosition(p);
        }
        // Normalizing takes the place of dividing by the weight, as it removes the common factor.
        if (turns) tr.setLocalRotation(glm::normalize(t.rotation));
        if (scales) {
            glm::vec3 s = tr.localScale();
            for (int a = 0; a < 3; ++a)
                if (t.scaleWeight[a] > 0) s[a] = t.scale[a] / t.scaleWeight[a];
            tr.setLocalScale(s);
        }
    }
    for (const FloatChannel& c : _channels) {
        // Without this test an idle channel would divide 0 by 0 and hand NaN to the setter.
        if (!(c.weight > 0)) continue;
        GameObject* o = _targets[static_cast<std::size_t>(c.target)].object.get();
        if (!o) continue;
        const auto& setter = _slots[static_cast<std::size_t>(c.setterSlot)]
                                 .clip->curves()[static_cast<std::size_t>(c.setterCurve)].setter;
        setter(*o, c.sum / c.weight);
    }
}

// --- Events ----------------------------------------------------------------------------

void AnimationBlender::collectEvents(int index, float fromTime, float toTime, WrapMode mode, bool includeStart) {
    const AnimationClip& clip = *_slots[static_cast<std::size_t>(index)].clip;
    const auto& events = clip.events();
    // Backward play has toTime below fromTime and collects nothing. NaN is turned away before it
    // reaches the conversion to whole cycles below.
    if (events.empty() || std::isnan(fromTime) || std::isnan(toTime) || toTime < fromTime) return;
    const int n = static_cast<int>(events.size());
    const double len = clip.length();
    const double from = fromTime, to = toTime;

    // A clip without length is handled here in every mode, because the cycle count below divides
    // by the length.
    if (len <= 0 || mode == WrapMode::Once || mode == WrapMode::ClampForever) {
        // Time past the end is cut to the length, so an event exactly at the end still fires; the
        // next step starts at or beyond that point and does not pass it again.
        const double end = std::min(to, std::max(len, 0.0));
        for (int e = 0; e < n; ++e)
            if (passes(events[static_cast<std::size_t>(e)].time, from, end, includeStart)) _pending.push_back({index, e});
        return;
    }

    // Each cycle the step touches is checked in its own local time. With length 2, a step from 1.5
    // to 4.5 and an event at 1, k runs from 0 to 2: the ranges are 1.5 to 4.5, -0.5 to 2.5 and
    // -2.5 to 0.5, and only the second contains 1. The event fires once, for time 3.
    long k1 = static_cast<long>(std::floor(to / len));
    long k0 = static_cast<long>(std::floor(from / len));
    // The oldest cycles are dropped and the latest kept, so the events nearest the current time
    // still fire.
    if (k1 - k0 > kMaxCyclesPerStep) k0 = k1 - kMaxCyclesPerStep;
    for (long k = k0; k <= k1; ++k) {
        const double a = from - static_cast<double>(k) * len;
        const double b = to - static_cast<double>(k) * len;
        // In ping-pong, odd cycles run backwards.
        const bool forward = mode == WrapMode::Loop || (k % 2 == 0);
        for (int i = 0; i < n; ++i) {
            // Reversing the index order as well lets events listed by time be queued in the order
            // that backward playback meets them.
            const int e = forward ? i : n - 1 - i;
            const double t = events[static_cast<std::size_t>(e)].time;
            // Time since this cycle began: with length 2, an event at 0.5 comes 1.5 into a
            // backward cycle.
            const double phase = forward ? t : len - t;
            // Ping-pong turns on the event at the turning point: it belongs to the cycle
            // that ends there, not also to the one that starts there.
            if (mode == WrapMode::PingPong && k > 0 && phase == 0) continue;
            // Only noted, not called. Entries follow the order in which states are advanced, so
            // events of different clips are not sorted by time against each other.
            if (passes(phase, a, b, includeStart)) _pending.push_back({index, e});
        }
    }
}

// Everything collected in this step is delivered, even if an earlier operation has stopped the
// clip an event came from.
void AnimationBlender::fireEvents() {
    // By index: an event's operation may add clips, but nothing adds to the pending list
    // outside the animation step.
    for (std::size_t i = 0; i < _pending.size(); ++i) fire(_pending[i]);
    _pending.clear();
}

void AnimationBlender::fire(const Pending& p) {
    Slot& slot = _slots[static_cast<std::size_t>(p.slot)];
    const AnimationClip::Event& event = slot.clip->events()[static_cast<std::size_t>(p.event)];
    EventLink& link = slot.events[static_cast<std::size_t>(p.event)];
    OpArgs args;
    args.number = event.number;
    // Returns at once on success, because the operation may have added a clip; that can move the
    // elements of _slots and leave the references above pointing nowhere.
    if (link.binding.call(args)) return;
    // The component may have been added after the clip, or replaced since.
    if (resolve(*slot.clip, static_cast<std::size_t>(p.event), link) && link.binding.call(args)) return;
    // The mark is stored with the event's link, so a looping clip logs a missing operation once
    // per event and not in every cycle. Replacing the clip brings fresh links, and with them a new
    // report.
    if (!link.reported) {
        link.reported = true;
        Log::error("object \"" + _owner.gameObject().name() + "\": no component has operation \"" + event.operation +
                   "\" (event of animation clip \"" + slot.clip->name() + "\"); skipped");
    }
}

} // namespace engine
