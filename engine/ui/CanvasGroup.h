#pragma once
// Controls a whole branch of the layout at once: its alpha multiplies into every element
// below (the loader overlay fades through it, the tournament screen fades a player's frame);
// a group that does not block ray casts lets presses through to whatever lies under its
// elements; a group that is not interactable disables the buttons below it. Groups nest:
// the alphas multiply and any one group switches interaction or blocking off. A disabled
// group has no effect.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1; // clamped to 0..1 where it is used
    bool interactable = true;
    bool blocksRaycasts = true;

    // What the groups from an object upwards add up to.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // `inherited` combined with the enabled groups on `object` itself.
    static State apply(State inherited, const GameObject& object);
    // The combined state of the groups on `object` and all its ancestors.
    static State stateAt(const GameObject& object);
};

} // namespace engine
