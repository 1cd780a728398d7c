#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

CanvasGroup::State CanvasGroup::apply(State inherited, const GameObject& object) {
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
        // Only the enabled flag counts: the object itself is known to be active here.
        if (!g || !g->enabled()) continue;
        inherited.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && g->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && g->blocksRaycasts;
    }
    return inherited;
}

CanvasGroup::State CanvasGroup::stateAt(const GameObject& object) {
    State s;
    for (const GameObject* o = &object; o; o = o->parent()) s = apply(s, *o);
    return s;
}

} // namespace engine
