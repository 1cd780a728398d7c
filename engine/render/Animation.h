#pragma once
// Animation: the legacy clip player of an object — the camera's "intro" flight, the
// opponent's hits and cheers, the figures of the tournament screen. It holds clips by name
// and plays, cross-fades and queues them; every clip has a state (speed, wrap mode, time,
// weight) that the game may read and adjust.
//
// Playing:
//   play(name)          the clip alone, at full weight; every other clip stops and the queue
//                       is cleared. A clip already playing keeps its time.
//   crossFade(name, f)  the clip fades in over f seconds while all others fade out and stop
//                       when they reach zero; the queue is cleared.
//   crossFadeQueued(name, f, CompleteOthers)
//                       waits until everything playing has completed, then cross-fades from
//                       the last frame of what completed; several such calls play in order
//                       ("pegar jump", "pegar jump", "idle"). With nothing playing, starts now;
//                       behind a looping clip, which never completes, it never starts.
//   crossFadeQueued(name, f, PlayNow)
//                       starts now, cross-fading from whatever plays (even the same clip).
// A queued clip plays as a copy of the clip's state (its speed and wrap mode at the moment
// it starts), so the same clip can follow itself; isPlaying(name) sees the copies too.
//
// Time: game time by default (a time scale of 0.04 slows it, 0 freezes it); real time with
// updateInRealTime. A Once clip stops at its end: its state is removed and the pose stays
// at the last frame. ClampForever holds the last frame and keeps playing. Events fire once
// as the clip's time passes them — also at the exact end and on the frame a clip ends, and
// when one long frame passes several — after that frame's pose is written.
//
// Clips are bound to the hierarchy at awake (and when added later), so the objects their
// paths name must exist by the end of the build; add clips after the components their
// events call (an unknown operation throws SceneBuildError while a scene is built).
// Disabling the component freezes it where it is; enabling resumes (and, with
// playAutomatically, plays the default clip).

#include "engine/core/Component.h"
#include "engine/render/AnimationBlender.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class QueueMode : int { CompleteOthers = 0, PlayNow = 2 };

class Animation : public Component, public Animated {
public:
    // The play state of one clip (or of a queued copy of it).
    class State {
    public:
        float speed = 1;
        WrapMode wrapMode = WrapMode::Once;
        float time = 0;   // seconds of play; grows past the length when looping
        float weight = 0;

        bool enabled() const { return _enabled && !_held; }
        const std::string& name() const;
        float length() const;
        float normalizedTime() const;
        void setNormalizedTime(float t);

    private:
        friend class Animation;
        const AnimationClip* _clip = nullptr;
        int _slot = -1;
        float _targetWeight = 0;
        float _fadeRate = 0;     // weight per second towards _targetWeight; 0 when still
        bool _enabled = false;
        bool _fresh = false;     // not stepped yet: events at its start time fire
        bool _held = false;      // a Once clip past its end, kept on its last frame while faded
        bool _fadingOut = false; // stops when its weight reaches zero
    };

    Animation();

    // Filled in by the scene: the clip enable plays when playAutomatically is set.
    std::string defaultClip;
    bool playAutomatically = true;
    bool updateInRealTime = false;

    // A clip of the same name as one already added replaces it.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addClip(AnimationClip clip) { addClip(std::make_shared<const AnimationClip>(std::move(clip))); }
    std::size_t clipCount() const { return _states.size(); }

    // The clip's own state, or null for an unknown name.
    State* state(std::string_view name);
    const State* state(std::string_view name) const;

    // Each returns false, with one log line, for an unknown clip.
    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    bool crossFadeQueued(std::string_view name, float fadeLength = 0.3f, QueueMode mode = QueueMode::CompleteOthers);
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name) const;
    // Anything playing or waiting in the queue.
    bool isPlaying() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void animate(float gameDelta, float realDelta) override;
    std::string_view typeName() const override { return "Animation"; }

private:
    struct Queued {
        int slot = 0;
        float fadeLength = 0;
    };

    int slotOf(std::string_view name) const;
    State& copyOf(int slot);
    void restart(State& s, float fadeLength);
    void fadeOutAllBut(const State* keep, float fadeLength);
    void remove(State& s);
    bool anyLive() const;
    void step(float dt);
    float advance(State& s, float dt);
    template <class F> void forEachState(F&& f);
    template <class F> void forEachState(F&& f) const;

    AnimationBlender _blender;
    std::vector<std::unique_ptr<State>> _states; // one per clip, by slot; addresses stay put
    std::vector<State> _copies;                   // queued copies; disabled ones are reused
    std::vector<Queued> _queue;
    bool _registered = false;
    bool _awake = false;
};

} // namespace engine
