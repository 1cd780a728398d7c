#pragma once
// A loaded scene: a name and the root objects it owns. Scenes are built by the builders
// registered with the runtime (Runtime::registerScene) and loaded by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

class Scene {
public:
    Scene(Runtime& runtime, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    Runtime& runtime() const { return _runtime; }
    // A new root object in this scene (or a child of `parent`, which must be in this scene).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

private:
    friend class Runtime;
    friend class GameObject;

    Runtime& _runtime;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

// Builds a scene's objects. Bindings to unknown operations throw SceneBuildError.
using SceneBuilder = std::function<void(Scene&)>;

} // namespace engine
