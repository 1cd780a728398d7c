#pragma once
// A control that calls one operation when clicked (the pause menu's continue and exit, the
// carousels' next, previous and select). A click is a press and a release on the button;
// a press that is released elsewhere does nothing, so a player can change their mind by
// sliding off. The button tints its image: the normal colour, the pressed colour while it
// is held, the disabled colour while it or a canvas group above it is not interactable.
// The tint multiplies the image's own colour, which stays the game's to set.

#include "engine/core/Binding.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec4.hpp>

namespace engine {

class Image;

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Binding onClick;
    Ref<Image> targetGraphic; // empty: the image on the button's own object
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.502f};

    // The button's own flag and every canvas group above it.
    bool isInteractable() const;
    bool isPressed() const { return _held; }
    Image* target() const;

    void onEnable() override;
    void onDisable() override;
    // Catches changes of `interactable` and of the groups above, made at any time.
    void lateUpdate() override;

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onPointerClick(const PointerEventData& e) override;

private:
    void refreshTint();

    bool _held = false;
};

} // namespace engine
