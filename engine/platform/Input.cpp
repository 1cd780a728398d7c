/*
 * Queued events change nothing until apply folds them into the held keys and the pointer; key
 * releases then stay visible until endFrame clears them.
 */
#include "engine/platform/Input.h"

namespace engine {

Input::Input() { _queue.reserve(64); }

void Input::queue(const InputEvent& event) { _queue.push_back(event); }

void Input::apply(const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Type::PointerDown:
        _pointerHeld = true;
        _pointerPosition = e.position;
        break;
    case InputEvent::Type::PointerMove: _pointerPosition = e.position; break;
    case InputEvent::Type::PointerUp:
        _pointerHeld = false;
        _pointerPosition = e.position;
        break;
    case InputEvent::Type::KeyDown: _keyHeld[static_cast<int>(e.key)] = true; break;
    case InputEvent::Type::KeyUp:
        _keyHeld[static_cast<int>(e.key)] = false;
        // Kept apart from the held state, so a press and release within one frame still shows.
        _keyUp[static_cast<int>(e.key)] = true;
        break;
    }
}

void Input::endFrame() { _keyUp.fill(false); }

} // namespace engine
