#pragma once
// What automation asks of the screen: where a UI element sits, and what text an object
// shows (a UI text or a 3-D text). Used by the headless runner's tap and expect-text.

#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace engine {

class GameObject;

struct ScreenProbe {
    // The screen centre of a UI element (its rectangle), if the object is one.
    static std::optional<glm::vec2> uiCentre(GameObject& object);
    // The text of the first text component on the object or below it.
    static std::optional<std::string> text(GameObject& object);
};

} // namespace engine
