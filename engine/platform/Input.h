#pragma once
// Input state for one frame, fed by the platform (the GLFW window, the browser page) or by
// the headless runner's script. Events are queued as they arrive and applied in the input
// phase of the next frame (FrameOrder.h), where the event system also routes the pointer's
// press, drags and release. One pointer acts as the finger: the left mouse button on the
// desktop, the first touch on a phone.

#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace engine {

enum class Key : int { Escape = 0, Space, Enter, F11, P, Count };

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    Type type = Type::PointerMove;
    int pointerId = 0;
    glm::vec2 position{0}; // screen pixels, origin bottom-left
    Key key = Key::Escape;
};

struct Touch {
    int id = 0;
    glm::vec2 position{0};
};

class Input {
public:
    Input();

    void queue(const InputEvent& event);
    void pointerDown(glm::vec2 p, int id = 0) { queue({InputEvent::Type::PointerDown, id, p, Key::Escape}); }
    void pointerMove(glm::vec2 p, int id = 0) { queue({InputEvent::Type::PointerMove, id, p, Key::Escape}); }
    void pointerUp(glm::vec2 p, int id = 0) { queue({InputEvent::Type::PointerUp, id, p, Key::Escape}); }
    void keyUp(Key k) { queue({InputEvent::Type::KeyUp, 0, {}, k}); }

    // This frame's state, for components.
    bool getKeyUp(Key key) const { return _keyUp[static_cast<int>(key)]; }
    bool getKey(Key key) const { return _keyHeld[static_cast<int>(key)]; }
    bool getMouseButton(int button) const { return button == 0 && _pointerHeld && !_touchDevice; }
    glm::vec2 mousePosition() const { return _pointerPosition; }
    int touchCount() const { return _touchDevice && _pointerHeld ? 1 : 0; }
    Touch touch(int) const { return {0, _pointerPosition}; }
    bool pointerHeld() const { return _pointerHeld; }
    glm::vec2 pointerPosition() const { return _pointerPosition; }

    // Whether the pointer reports itself as a touch (a phone) or a mouse (a desktop).
    void setTouchDevice(bool touch) { _touchDevice = touch; }
    bool touchDevice() const { return _touchDevice; }

    // Used by the event system in the input phase.
    std::vector<InputEvent>& queued() { return _queue; }
    void apply(const InputEvent& event);
    void endFrame();

private:
    std::vector<InputEvent> _queue;
    std::array<bool, static_cast<int>(Key::Count)> _keyUp{};
    std::array<bool, static_cast<int>(Key::Count)> _keyHeld{};
    bool _pointerHeld = false;
    bool _touchDevice = false;
    glm::vec2 _pointerPosition{0};
};

} // namespace engine
