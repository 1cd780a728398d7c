/*
 * Answers from the object's components at the moment of the call, and gives an empty optional when
 * none fits.
 */
#include "engine/ui/ScreenProbe.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

std::optional<glm::vec2> ScreenProbe::uiCentre(GameObject& object) {
    if (auto* r = object.getComponent<RectTransform>()) return r->screenRect().center();
    return std::nullopt;
}

std::optional<std::string> ScreenProbe::text(GameObject& object) {
    // A UI text below the object wins over a 3-D text on the object itself.
    if (auto* t = object.getComponentInChildren<Text>(true)) return t->text;
    if (auto* t = object.getComponentInChildren<TextMesh>(true)) return t->text;
    return std::nullopt;
}

} // namespace engine
