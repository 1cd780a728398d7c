#pragma once
// Routes the pointer. In the input phase each queued event updates the input state; a
// press goes to the object that the highest-priority raycaster finds under it (UI first,
// then the main camera's colliders), which then also gets that pointer's drags and its
// release; a release over the pressed object is also a click.

#include "engine/core/Ref.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class Runtime;
class Input;
class GameObject;
class Raycaster;
struct InputEvent;

class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);

    void processInput(Input& input);
    // What a press at `screen` would reach now, or null.
    GameObject* pick(glm::vec2 screen);
    GameObject* pressedObject() const { return _pressed.get(); }

private:
    void route(const InputEvent& e);

    Runtime& _runtime;
    std::vector<Raycaster*> _raycasters; // reused at each press
    Ref<GameObject> _pressed;
    int _pointerId = -1;
    glm::vec2 _pressPosition{0};
    glm::vec2 _lastPosition{0};
};

} // namespace engine
