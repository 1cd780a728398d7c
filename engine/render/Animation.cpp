/*
 * Keeps one play state per clip plus reusable copies, and turns play requests into times, weights
 * and flags that the next step() carries out. A step advances the states, starts queued clips in
 * the time left over, blends a pose through _blender, drops finished states and only then fires
 * events. _states is indexed by the blender's slot numbers, so the two must grow together. A
 * finished Once state stays _enabled but _held until the step ends or its fade is over, so
 * enabled() and _enabled answer different questions.
 */
#include "engine/render/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <string>

namespace engine {

// --- State -----------------------------------------------------------------------------

const std::string& Animation::State::name() const { return _clip->name(); }

float Animation::State::length() const { return _clip->length(); }

float Animation::State::normalizedTime() const {
    // Looping time is not wrapped, so 5 s into a 2 s clip gives 2.5. A clip of zero length gives 0
    // instead of a division by zero.
    const float len = length();
    return len > 0 ? time / len : 0;
}

// Only moves the time: the next step collects events from here on, so those in the skipped stretch
// do not fire.
void Animation::State::setNormalizedTime(float t) { time = t * length(); }

// --- Animation -------------------------------------------------------------------------

Animation::Animation() : _blender(*this) {
    _states.reserve(8);
    _copies.reserve(8);
    _queue.reserve(16);
}

// Visits the clips' own states, then the copies. The callback must not create a copy: growing
// _copies could move the elements being looped over.
template <class F>
void Animation::forEachState(F&& f) {
    for (auto& s : _states) f(*s);
    for (State& s : _copies) f(s);
}

template <class F>
void Animation::forEachState(F&& f) const {
    for (const auto& s : _states) f(static_cast<const State&>(*s));
    for (const State& s : _copies) f(s);
}

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        Log::warning("object \"" + gameObject().name() + "\": Animation was given no clip");
        return;
    }
    if (const int slot = _blender.find(clip->name()); slot >= 0) {
        _blender.replace(slot, std::move(clip));
        // States hold a raw pointer to their clip, so originals and copies alike are pointed at
        // the new one; time, speed and wrap mode carry over.
        const AnimationClip* now = &_blender.clip(slot);
        forEachState([&](State& s) {
            if (s._slot == slot) s._clip = now;
        });
        return;
    }
    const int slot = _blender.add(clip); // throws before anything changes here
    auto state = std::make_unique<State>();
    state->_clip = &_blender.clip(slot);
    state->_slot = slot;
    state->wrapMode = clip->wrapMode;
    // One state is added per new slot, which keeps the index in _states equal to the slot number.
    _states.push_back(std::move(state));
    // awake() binds the clips added before it; a later one has to be bound here.
    if (_awake) _blender.bind(slot);
}

int Animation::slotOf(std::string_view name) const {
    const int slot = _blender.find(name);
    if (slot < 0) Log::error("object \"" + gameObject().name() + "\": Animation has no clip \"" + std::string(name) + "\"");
    return slot;
}

Animation::State* Animation::state(std::string_view name) {
    const int slot = _blender.find(name);
    return slot < 0 ? nullptr : _states[static_cast<std::size_t>(slot)].get();
}

const Animation::State* Animation::state(std::string_view name) const {
    const int slot = _blender.find(name);
    return slot < 0 ? nullptr : _states[static_cast<std::size_t>(slot)].get();
}

// Reuses a copy only when _enabled is clear, so a held one that is still fading is not taken over.
// Otherwise the list grows, which may move the copies and end earlier references to them. The
// result is idle until restart() is called on it.
Animation::State& Animation::copyOf(int slot) {
    const State& original = *_states[static_cast<std::size_t>(slot)];
    State* copy = nullptr;
    for (State& s : _copies)
        if (!s._enabled) copy = &s;
    if (!copy) copy = &_copies.emplace_back();
    *copy = State{};
    copy->_clip = original._clip;
    copy->_slot = slot;
    copy->speed = original.speed;
    copy->wrapMode = original.wrapMode;
    return *copy;
}

void Animation::restart(State& s, float fadeLength) {
    s._enabled = true;
    s._held = false;
    s._fresh = true;
    s._fadingOut = false;
    // Backward play begins at the end, so that it has the whole clip to run through.
    s.time = s.speed < 0 ? s.length() : 0;
    s._targetWeight = 1;
    if (fadeLength > 0) {
        s.weight = 0;
        // A fade length of 0.25 s gives a rate of 4 per second, so a step of 0.1 s moves the
        // weight by 0.4.
        s._fadeRate = 1 / fadeLength;
    } else {
        s.weight = 1;
        s._fadeRate = 0;
    }
}

void Animation::remove(State& s) {
    s._enabled = s._held = s._fresh = s._fadingOut = false;
    s.time = s.weight = s._targetWeight = s._fadeRate = 0;
}

void Animation::fadeOutAllBut(const State* keep, float fadeLength) {
    forEachState([&](State& s) {
        if (&s == keep || !s._enabled) return;
        if (fadeLength <= 0 || s.weight <= 0) {
            remove(s);
            return;
        }
        s._targetWeight = 0;
        // The rate is that of a fade from full weight, so a state already down to 0.5 is gone
        // after half of fadeLength.
        s._fadeRate = 1 / fadeLength;
        s._fadingOut = true;
    });
}

bool Animation::play(std::string_view name) {
    const int slot = slotOf(name);
    if (slot < 0) return false;
    State& s = *_states[static_cast<std::size_t>(slot)];
    _queue.clear();
    fadeOutAllBut(&s, 0);
    // A held state counts as not enabled and starts over; a running one keeps its time and goes
    // straight to full weight.
    if (!s.enabled()) {
        restart(s, 0);
    } else {
        s.weight = s._targetWeight = 1;
        s._fadeRate = 0;
        s._fadingOut = false;
    }
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    // Written as a negation so that NaN also takes the path without a fade.
    if (!(fadeLength > 0)) return play(name);
    const int slot = slotOf(name);
    if (slot < 0) return false;
    State& s = *_states[static_cast<std::size_t>(slot)];
    _queue.clear();
    if (!s.enabled()) {
        restart(s, fadeLength);
    } else {
        // A state caught while fading out turns round at its present weight, so the pose does not
        // jump.
        s._targetWeight = 1;
        s._fadeRate = 1 / fadeLength;
        s._fadingOut = false;
    }
    fadeOutAllBut(&s, fadeLength);
    return true;
}

bool Animation::crossFadeQueued(std::string_view name, float fadeLength, QueueMode mode) {
    const int slot = slotOf(name);
    if (slot < 0) return false;
    // isPlaying() counts waiting entries too, so a second request lines up behind the first.
    // Starting at once leaves the queue as it is, unlike play() and crossFade().
    if (mode == QueueMode::CompleteOthers && isPlaying()) {
        _queue.push_back(Queued{slot, fadeLength});
        return true;
    }
    State& copy = copyOf(slot);
    restart(copy, fadeLength);
    fadeOutAllBut(&copy, fadeLength);
    return true;
}

void Animation::stop() {
    forEachState([&](State& s) { remove(s); });
    _queue.clear();
}

void Animation::stop(std::string_view name) {
    const int slot = _blender.find(name);
    if (slot < 0) return;
    // Copies carry the slot of their clip, so they stop with it.
    forEachState([&](State& s) {
        if (s._slot == slot) remove(s);
    });
    std::erase_if(_queue, [&](const Queued& q) { return q.slot == slot; });
}

bool Animation::isPlaying(std::string_view name) const {
    const int slot = _blender.find(name);
    bool playing = false;
    forEachState([&](const State& s) { playing = playing || (s._slot == slot && s.enabled()); });
    return slot >= 0 && playing;
}

bool Animation::anyLive() const {
    bool live = false;
    forEachState([&](const State& s) { live = live || s.enabled(); });
    return live;
}

bool Animation::isPlaying() const { return anyLive() || !_queue.empty(); }

// --- Lifecycle -------------------------------------------------------------------------

void Animation::awake() {
    _awake = true;
    _blender.bindAll();
}

void Animation::onEnable() {
    // The flag pairs each add with one remove, even when enabling or disabling is repeated.
    if (!_registered) runtime().animation().add(this);
    _registered = true;
    if (playAutomatically && !defaultClip.empty()) play(defaultClip);
}

void Animation::onDisable() {
    if (_registered) runtime().animation().remove(this);
    _registered = false;
}

void Animation::animate(float gameDelta, float realDelta) { step(updateInRealTime ? realDelta : gameDelta); }

// --- Stepping --------------------------------------------------------------------------

// Returns how long before the end of `dt` the state completed, or -1 if it did not.
float Animation::advance(State& s, float dt) {
    if (!s._enabled) return -1;
    if (s._fadeRate > 0) {
        const float change = s._fadeRate * dt;
        s.weight = s.weight < s._targetWeight ? std::min(s.weight + change, s._targetWeight)
                                              : std::max(s.weight - change, s._targetWeight);
        // The clamping above yields the target itself, so this exact comparison does become true.
        if (s.weight == s._targetWeight) s._fadeRate = 0;
    }
    // Removed before its time moves, so a state whose fade ends in this step collects no more
    // events.
    if (s._fadingOut && s.weight <= 0) {
        remove(s);
        return -1;
    }
    if (s._held) return -1;

    const float from = s.time;
    s.time += dt * s.speed;
    // Gets the time before it is clamped below; the blender limits it to the clip's length itself.
    // Backward play collects no events.
    _blender.collectEvents(s._slot, from, s.time, s.wrapMode, s._fresh);
    s._fresh = false;
    if (s.wrapMode != WrapMode::Once) return -1;

    const float len = s.length();
    if (s.speed >= 0 && s.time >= len) {
        // Clip time past the end, divided by the speed, is frame time: length 2, speed 2 and time
        // 2.1 leave 0.1 / 2 = 0.05 s. At speed 0 there is nothing to convert.
        const float over = s.speed > 0 ? (s.time - len) / s.speed : 0;
        s.time = len;
        s._held = true;
        return over;
    }
    if (s.speed < 0 && s.time <= 0) {
        // Time and speed are both negative past the start: -0.1 / -2 = 0.05 s.
        const float over = s.time / s.speed;
        s.time = 0;
        s._held = true;
        return over;
    }
    return -1;
}

void Animation::step(float dt) {
    // The smallest one belongs to the state that finished last: with 0.05 s and 0.02 s left over,
    // the queue starts 0.02 s before the end of the frame.
    float completed = -1; // the smallest overshoot among the states that completed
    auto advanceAll = [&](float by) {
        completed = -1;
        forEachState([&](State& s) {
            const float over = advance(s, by);
            if (over >= 0) completed = completed < 0 ? over : std::min(completed, over);
        });
    };
    advanceAll(dt);

    // What waits in the queue starts the moment the last playing state completed, and
    // plays on for what is left of this frame; held states fade out from their last frame.
    while (!_queue.empty() && !anyLive()) {
        const Queued next = _queue.front();
        _queue.erase(_queue.begin());
        State& copy = copyOf(next.slot);
        restart(copy, next.fadeLength);
        fadeOutAllBut(&copy, next.fadeLength);
        // A queued clip shorter than the remainder completes here as well and reports its own
        // leftover, so the loop can start the next. Even a step of 0 is needed: it collects the
        // events at the start time.
        advanceAll(completed > 0 ? completed : 0);
    }

    _blender.beginPose();
    forEachState([&](State& s) {
        // Tests _enabled, not enabled(), because held states must still contribute their last
        // frame.
        if (s._enabled) _blender.sample(s._slot, s._clip->localTime(s.time, s.wrapMode), s.weight);
    });
    _blender.applyPose();

    // A finished Once state that nothing fades away from is done; the pose stays.
    forEachState([&](State& s) {
        if (s._held && !s._fadingOut) remove(s);
    });
    // Comes last because an operation may play or stop clips on this component, and by now no loop
    // over the states is running.
    _blender.fireEvents();
}

} // namespace engine
