/*
 * Runs a state machine whose states play their clips through one blender. Building turns names
 * into indices, so states and parameters must exist before a transition that names them. The
 * parameter setters only store values, which the next step reads. Each frame animate picks a delta
 * for step, which may start one transition, advances the current and the outgoing playback,
 * samples them into one pose, writes it and only then fires the events collected on the way.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <string>
#include <utility>

namespace engine {

namespace {

const char* parameterTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Checked once, when a transition is added, so holds can read the field a mode needs without
// checking the type again.
bool modeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    return false;
}

// currentStateName returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

} // namespace

Animator::Animator() : _blender(*this) {
    _parameters.reserve(8);
    _states.reserve(8);
    _links.reserve(8);
}

// Throws while a scene is being built, but otherwise logs and comes back, so callers must return
// straight after it.
void Animator::buildError(const std::string& message) const {
    const std::string line = "object \"" + gameObject().name() + "\": Animator " + message;
    if (runtime().buildingScene()) throw SceneBuildError(line);
    Log::error(line);
}

// --- Building --------------------------------------------------------------------------

void Animator::addParameter(std::string name, AnimatorParameterType type, float defaultValue) {
    if (findParameter(name) >= 0) {
        buildError("already has a parameter \"" + name + "\"");
        return;
    }
    Parameter p;
    p.name = std::move(name);
    p.type = type;
    // The default is stored in all three forms and the type decides which one counts: 2.5 gives
    // number 2.5, integer 2 and a set flag. A trigger with a non-zero default therefore starts out
    // set.
    p.number = defaultValue;
    p.integer = static_cast<int>(defaultValue);
    p.flag = defaultValue != 0;
    _parameters.push_back(std::move(p));
}

void Animator::addState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed, bool loop) {
    // The any-state name is reserved, because addTransition could not tell such a state from the
    // wildcard.
    if (findState(name) >= 0 || name == kAnyState) {
        buildError("cannot add a second state \"" + name + "\"");
        return;
    }
    int slot = -1;
    if (clip) {
        // States that play the same clip object share one slot. Clips are compared by address, so
        // an equal copy gets its own.
        for (const StateDef& s : _states)
            if (s.slot >= 0 && &_blender.clip(s.slot) == clip.get()) slot = s.slot;
        if (slot < 0) {
            slot = _blender.add(std::move(clip));
            // Before awake this can wait, as bindAll binds every slot then. A clip added later has
            // to be bound here.
            if (_awake) _blender.bind(slot);
        }
    }
    _states.push_back(StateDef{std::move(name), slot, speed, loop});
    if (_default < 0) _default = static_cast<int>(_states.size() - 1);
}

// Matters only until the machine enters its first state, since step reads the default only while
// there is no current one.
void Animator::setDefaultState(std::string_view name) {
    const int s = findState(name);
    if (s < 0) {
        buildError("has no state \"" + std::string(name) + "\"");
        return;
    }
    _default = s;
}

// The link is stored only after every name and mode has passed, so a failed check leaves nothing
// half built. Its indices stay valid because states and parameters are only ever appended. The
// order of adding is also the priority: step takes the first link that holds.
void Animator::addTransition(Transition t) {
    Link link;
    if (t.from != kAnyState) {
        link.from = findState(t.from);
        if (link.from < 0) return buildError("has no state \"" + t.from + "\" (transition to \"" + t.to + "\")");
    }
    link.to = findState(t.to);
    if (link.to < 0) return buildError("has no state \"" + t.to + "\" (transition from \"" + t.from + "\")");
    for (const Condition& c : t.conditions) {
        const int p = findParameter(c.parameter);
        if (p < 0) return buildError("has no parameter \"" + c.parameter + "\" (transition to \"" + t.to + "\")");
        const AnimatorParameterType type = _parameters[static_cast<std::size_t>(p)].type;
        if (!modeFits(c.mode, type))
            return buildError("cannot test the " + std::string(parameterTypeName(type)) + " parameter \"" + c.parameter +
                              "\" that way (transition to \"" + t.to + "\")");
        link.tests.push_back(Test{p, c.mode, c.threshold});
    }
    // A negative duration becomes 0, which startTransition treats as a cut without a fade.
    link.duration = std::max(0.0f, t.duration);
    link.hasExitTime = t.hasExitTime;
    link.exitTime = t.exitTime;
    _links.push_back(std::move(link));
}

// --- Parameters ------------------------------------------------------------------------

int Animator::findParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Common lookup behind the typed setters and getters, with one log line per failure. The pointer
// goes into the vector, so it must not be kept across addParameter.
const Animator::Parameter* Animator::parameter(std::string_view name, AnimatorParameterType type) const {
    const int i = findParameter(name);
    if (i < 0) {
        Log::error("object \"" + gameObject().name() + "\": Animator has no parameter \"" + std::string(name) + "\"");
        return nullptr;
    }
    const Parameter& p = _parameters[static_cast<std::size_t>(i)];
    if (p.type != type) {
        Log::error("object \"" + gameObject().name() + "\": Animator parameter \"" + p.name + "\" is a " +
                   parameterTypeName(p.type) + ", not a " + parameterTypeName(type));
        return nullptr;
    }
    return &p;
}

Animator::Parameter* Animator::parameter(std::string_view name, AnimatorParameterType type) {
    // The cast only takes off the const added on this same line to reach the shared lookup.
    return const_cast<Parameter*>(static_cast<const Animator&>(*this).parameter(name, type));
}

bool Animator::hasParameter(std::string_view name) const { return findParameter(name) >= 0; }

void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Bool)) p->flag = value;
}

bool Animator::getBool(std::string_view name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Bool);
    return p && p->flag;
}

void Animator::setTrigger(std::string_view name) {
    // The flag stays set until a transition that tests it starts or resetTrigger clears it.
    // Setting it twice before then still gives one transition.
    if (Parameter* p = parameter(name, AnimatorParameterType::Trigger)) p->flag = true;
}

void Animator::resetTrigger(std::string_view name) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Trigger)) p->flag = false;
}

void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Float)) p->number = value;
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Float);
    return p ? p->number : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    if (Parameter* p = parameter(name, AnimatorParameterType::Int)) p->integer = value;
}

int Animator::getInteger(std::string_view name) const {
    const Parameter* p = parameter(name, AnimatorParameterType::Int);
    return p ? p->integer : 0;
}

// --- States ----------------------------------------------------------------------------

int Animator::findState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::enter(int state) {
    // The playback is marked fresh so that its first advance also collects events at time 0.
    _current = Playback{state, 0, true};
    _previous = Playback{};
    _inTransition = false;
}

void Animator::play(std::string_view stateName) {
    const int s = findState(stateName);
    if (s < 0) {
        Log::error("object \"" + gameObject().name() + "\": Animator has no state \"" + std::string(stateName) + "\"");
        return;
    }
    // Entering the state that is already playing restarts it. Parameters and pending triggers are
    // left alone.
    enter(s);
}

const std::string& Animator::currentStateName() const {
    return _current.state < 0 ? kNoState : _states[static_cast<std::size_t>(_current.state)].name;
}

// Not wrapped: a looping 2 s clip gives 2.5 after 5 s, so an exit time of 1 holds from the end of
// the first round onwards. A state with no clip, or one of zero length, stays at 0 and never
// reaches an exit time above that.
float Animator::normalizedTime(const Playback& p) const {
    if (p.state < 0) return 0;
    const StateDef& s = _states[static_cast<std::size_t>(p.state)];
    if (s.slot < 0) return 0;
    const float len = _blender.clip(s.slot).length();
    return len > 0 ? p.time / len : 0;
}

float Animator::currentNormalizedTime() const { return normalizedTime(_current); }

// --- Lifecycle -------------------------------------------------------------------------

void Animator::awake() {
    // From here on addState binds new clips itself; bindAll covers those added so far.
    _awake = true;
    _blender.bindAll();
}

void Animator::onEnable() {
    // The system does not look for duplicates, so a second entry would step this machine twice per
    // frame.
    if (!_registered) runtime().animation().add(this);
    _registered = true;
}

void Animator::onDisable() {
    // remove only nulls the entry until the system's loop is done, so an event's operation may
    // disable this component in mid-frame. The playbacks are kept, which lets enabling resume
    // them.
    if (_registered) runtime().animation().remove(this);
    _registered = false;
}

void Animator::animate(float gameDelta, float realDelta) {
    step(updateMode == AnimatorUpdateMode::UnscaledTime ? realDelta : gameDelta);
}

// --- Stepping --------------------------------------------------------------------------

bool Animator::holds(const Link& link) const {
    // Measured on the state playing now, also for a link from any state. A link with neither tests
    // nor exit time holds at once.
    if (link.hasExitTime && normalizedTime(_current) < link.exitTime) return false;
    for (const Test& t : link.tests) {
        const Parameter& p = _parameters[static_cast<std::size_t>(t.parameter)];
        const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.integer) : p.number;
        bool ok = false;
        switch (t.mode) {
        case AnimatorConditionMode::If: ok = p.flag; break;
        case AnimatorConditionMode::IfNot: ok = !p.flag; break;
        case AnimatorConditionMode::Greater: ok = value > t.threshold; break;
        case AnimatorConditionMode::Less: ok = value < t.threshold; break;
        // The threshold is cut to a whole number, so 2.9 compares as 2.
        case AnimatorConditionMode::Equals: ok = p.integer == static_cast<int>(t.threshold); break;
        case AnimatorConditionMode::NotEqual: ok = p.integer != static_cast<int>(t.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::startTransition(const Link& link) {
    // Only the chosen link's triggers are used up; others stay set for later frames.
    for (const Test& t : link.tests) {
        Parameter& p = _parameters[static_cast<std::size_t>(t.parameter)];
        if (p.type == AnimatorParameterType::Trigger) p.flag = false;
    }
    // Copied first, because enter overwrites the current playback and clears the previous one.
    const Playback from = _current;
    enter(link.to);
    if (link.duration > 0) {
        _previous = from;
        _inTransition = true;
        _transitionTime = 0;
        _transitionLength = link.duration;
    }
}

void Animator::advance(Playback& p, float dt) {
    const StateDef& s = _states[static_cast<std::size_t>(p.state)];
    const float from = p.time;
    // Time runs on past the clip's length and is wrapped or clamped only when sampled, which lets
    // collectEvents see the whole span crossed, such as 1.9 to 2.1 in a 2 s loop.
    p.time += dt * s.speed;
    if (s.slot >= 0)
        _blender.collectEvents(s.slot, from, p.time, s.loop ? WrapMode::Loop : WrapMode::ClampForever, p.fresh);
    p.fresh = false;
}

void Animator::step(float dt) {
    if (_current.state < 0) {
        // A machine without states leaves its objects untouched.
        if (_default < 0) return;
        enter(_default);
    }
    // During a fade no link is tested, so a trigger set meanwhile waits until the fade is over.
    if (!_inTransition) {
        const Link* chosen = nullptr;
        // Without the check on the current state, a link from any state whose condition stays true
        // would restart its target again and again.
        for (const Link& l : _links)
            if (!chosen && l.from < 0 && l.to != _current.state && holds(l)) chosen = &l;
        // Unlike the loop above, this one lets a state lead back to itself.
        for (const Link& l : _links)
            if (!chosen && l.from == _current.state && holds(l)) chosen = &l;
        if (chosen) startTransition(*chosen);
    }

    // A state entered just above already moves by the whole delta in this frame.
    advance(_current, dt);
    float weight = 1;
    if (_inTransition) {
        // The outgoing state keeps playing while it fades, so its events are still collected.
        advance(_previous, dt);
        _transitionTime += dt;
        // Reaching the length ends the fade in this same frame: the old state is dropped and the
        // new one keeps weight 1.
        if (_transitionTime >= _transitionLength) {
            _inTransition = false;
            _previous = Playback{};
        } else {
            // A 0.5 s fade stepped by 0.1 s starts at weight 0.2, with 0.8 left for the outgoing
            // state. The length is above zero whenever a transition is under way.
            weight = _transitionTime / _transitionLength;
        }
    }

    _blender.beginPose();
    auto sample = [&](const Playback& p, float w) {
        if (p.state < 0) return;
        const StateDef& s = _states[static_cast<std::size_t>(p.state)];
        // A state with no clip adds nothing. As the blender divides by the summed weights, a clip
        // fading against such a state shows in full from its first weight above zero.
        if (s.slot < 0) return;
        const AnimationClip& clip = _blender.clip(s.slot);
        _blender.sample(s.slot, clip.localTime(p.time, s.loop ? WrapMode::Loop : WrapMode::ClampForever), w);
    };
    if (_inTransition) sample(_previous, 1 - weight);
    sample(_current, weight);
    _blender.applyPose();
    // Must stay last: an operation may call play on this machine and replace the playbacks that
    // the sampling above reads.
    _blender.fireEvents();
}

} // namespace engine
