/*
 * Turns a fade of the loading overlay into a number tween that calls back into the owning screen,
 * whose callback is expected to hand each value to setAlpha.
 */
#include "game/screens/LoaderFade.h"

#include "engine/core/Binding.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void LoaderFade::setAlpha(engine::GameObject* loader, float value) {
    if (!loader) return;
    loader->setActive(value > 0);
    if (auto* g = loader->getComponent<engine::CanvasGroup>()) g->alpha = value;
}

float LoaderFade::alpha(const engine::GameObject* loader) {
    if (!loader) return 0;
    const auto* g = loader->getComponent<engine::CanvasGroup>();
    return g ? g->alpha : 0;
}

int LoaderFade::start(engine::Component& owner, float from, float to, float seconds) {
    engine::Tween t = engine::Tween::value(from, to, seconds);
    // The tween finds its target by this string, so an owner must list changeLoaderAlpha in its
    // operations table.
    t.onUpdate = engine::Binding::to(owner, "changeLoaderAlpha");
    return owner.runtime().tweens().start(owner.gameObject(), std::move(t));
}

} // namespace game
