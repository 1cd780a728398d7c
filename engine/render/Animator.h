#pragma once
// Animator: a small state machine of clips driven by named parameters, for the UI screens
// (the match's end screen comes up when the bool "Won" becomes true; the menu's continue
// panel on the trigger "Continue"). Each state plays one clip (or none), looping or
// holding its last frame; transitions leave a state — or any state — for another when
// all their conditions on parameters hold, optionally only once the state has played to
// its exit time, and cross-fade over their duration.
//
// Each frame (in the animation phase): if no transition is under way, the first
// transition whose conditions hold starts — transitions from any state are tried first and
// never lead to the state already playing — and the triggers it tested are consumed. Then
// the states advance, and the pose and the clips' events are applied as Animation does.
// Normal mode counts game time; UnscaledTime counts real time, so an end screen plays at
// normal speed while the match behind it runs at a time scale of 0.04.
//
// Build order: parameters, then states (the first is the default), then transitions, whose
// names are checked when added (an unknown one throws SceneBuildError while a scene is
// built, otherwise it logs and the transition is left out). Disabling the component
// freezes the machine; enabling resumes it.

#include "engine/core/Component.h"
#include "engine/render/AnimationBlender.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode : int { Normal = 0, UnscaledTime = 2 };
enum class AnimatorParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

class Animator : public Component, public Animated {
public:
    static constexpr std::string_view kAnyState = "Any State";

    struct Condition {
        std::string parameter;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        std::string from; // a state's name, or kAnyState
        std::string to;
        std::vector<Condition> conditions;
        float duration = 0;       // seconds of cross-fade
        bool hasExitTime = false; // wait until the state's normalized time reaches exitTime
        float exitTime = 1;
    };

    Animator();

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void addParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    void addState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr, float speed = 1,
                  bool loop = false);
    void addState(std::string name, AnimationClip clip, float speed = 1, bool loop = false) {
        addState(std::move(name), std::make_shared<const AnimationClip>(std::move(clip)), speed, loop);
    }
    void setDefaultState(std::string_view name);
    void addTransition(Transition transition);

    // An unknown name or a parameter of another type logs one line and changes nothing
    // (the getters then give false / 0).
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    // Jumps to the state at once, from its start, cancelling any transition.
    void play(std::string_view stateName);
    // "" before the machine has entered a state.
    const std::string& currentStateName() const;
    float currentNormalizedTime() const;
    bool isInTransition() const { return _inTransition; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void animate(float gameDelta, float realDelta) override;
    std::string_view typeName() const override { return "Animator"; }

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float number = 0; // floats
        int integer = 0;  // ints
        bool flag = false; // bools and triggers
    };
    struct StateDef {
        std::string name;
        int slot = -1; // -1: no clip
        float speed = 1;
        bool loop = false;
    };
    struct Test {
        int parameter = 0;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Link {
        int from = -1; // -1: any state
        int to = 0;
        std::vector<Test> tests;
        float duration = 0;
        bool hasExitTime = false;
        float exitTime = 1;
    };
    struct Playback {
        int state = -1;
        float time = 0;
        bool fresh = false;
    };

    int findParameter(std::string_view name) const;
    Parameter* parameter(std::string_view name, AnimatorParameterType type);
    const Parameter* parameter(std::string_view name, AnimatorParameterType type) const;
    int findState(std::string_view name) const;
    void buildError(const std::string& message) const;
    void enter(int state);
    bool holds(const Link& link) const;
    void startTransition(const Link& link);
    void advance(Playback& p, float dt);
    float normalizedTime(const Playback& p) const;
    void step(float dt);

    AnimationBlender _blender;
    std::vector<Parameter> _parameters;
    std::vector<StateDef> _states;
    std::vector<Link> _links;
    int _default = -1;
    Playback _current;
    Playback _previous;
    float _transitionTime = 0;
    float _transitionLength = 0;
    bool _inTransition = false;
    bool _registered = false;
    bool _awake = false;
};

} // namespace engine
