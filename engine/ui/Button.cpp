/*
 * Keeps a held flag between press and release and derives the image's tint from it. The pointer
 * handlers change the flag and repaint at once; lateUpdate repaints as well, so outside changes
 * show without a notification. A click checks interactability afresh.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

bool Button::isInteractable() const { return interactable && CanvasGroup::stateAt(gameObject()).interactable; }

Image* Button::target() const {
    if (Image* t = targetGraphic.get()) return t;
    return gameObject().getComponent<Image>();
}

void Button::refreshTint() {
    Image* image = target();
    if (!image) return;
    if (!isInteractable()) image->setTint(disabledColor);
    else if (_held) image->setTint(pressedColor);
    else image->setTint(normalColor);
}

void Button::onEnable() { refreshTint(); }

void Button::onDisable() {
    // A button switched off mid-press must not come back looking pressed.
    _held = false;
    if (Image* image = target()) image->setTint(normalColor);
}

void Button::lateUpdate() { refreshTint(); }

void Button::onPointerDown(const PointerEventData&) {
    // A press on a disabled button is not held, so enabling the button before the release does not
    // make it look pressed.
    _held = isInteractable();
    refreshTint();
}

void Button::onPointerUp(const PointerEventData&) {
    _held = false;
    refreshTint();
}

void Button::onPointerClick(const PointerEventData& e) {
    if (!isInteractable() || !onClick) return;
    OpArgs args;
    args.pointer = e;
    onClick.call(args);
}

} // namespace engine
