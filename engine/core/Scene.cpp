/*
 * Hands each new object to its parent or to the root list, and destroys the roots last to first.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name) : _runtime(runtime), _name(std::move(name)) {}

Scene::~Scene() {
    while (!_roots.empty()) _roots.pop_back();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(_runtime, std::move(name));
    // Taken before the move below, which changes the owner but not the object's address.
    GameObject& ref = *obj;
    ref._scene = this;
    if (parent) {
        ref._parent = parent;
        ref._activeInHierarchy = parent->_activeInHierarchy;
        ref._scene = parent->_scene;
        parent->_children.push_back(std::move(obj));
    } else {
        _roots.push_back(std::move(obj));
    }
    return ref;
}

} // namespace engine
