#pragma once
// What a player could touch right now: every active, enabled pointer handler (a Button that
// is interactable, a collider that takes swipes) whose screen centre is on the screen, and
// whether a press there would reach it through the event system or something covers it.
// It knows nothing of the game: it reads the scene graph the way a finger meets the screen.

#include <glm/vec2.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace app {
class ScriptRunner;
}

namespace soak {

class ControlProbe {
public:
    struct Control {
        engine::GameObject* object = nullptr;
        glm::vec2 centre{0};
        bool ui = false;      // a UI element (a button), not a 3-D collider
        bool reachable = false;
        engine::GameObject* coveredBy = nullptr; // what a press there reaches instead
    };

    ControlProbe(engine::Runtime& runtime, const app::ScriptRunner& runner);

    // Looks again; the lists below describe the screen as it is now.
    void look();
    const std::vector<Control>& controls() const { return _controls; }
    std::size_t reachableCount() const { return _reachable; }
    // One line: how many controls, and what covers them when none can be reached.
    std::string describe() const;

private:
    void visit(engine::GameObject& object);

    engine::Runtime& _runtime;
    const app::ScriptRunner& _runner;
    std::vector<Control> _controls;
    std::size_t _reachable = 0;
};

} // namespace soak
