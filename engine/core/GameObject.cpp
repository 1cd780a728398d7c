/*
 * Keeps the tree of game objects, in which a parent owns its children and a scene owns its roots,
 * together with a cached active state for each object. Changing an object's active flag or parent
 * first refreshes that cache through the subtree and then delivers the enable and disable
 * callbacks. Callbacks can therefore ask any object in the subtree and get the new state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : _runtime(runtime), _name(std::move(name)), _transform(*this) {}

GameObject::~GameObject() {
    // Children first, then components, each destroyed in reverse order of creation.
    while (!_children.empty()) _children.pop_back();
    while (!_components.empty()) _components.pop_back();
}

void GameObject::refreshActiveInHierarchy() {
    // An object whose own flag is on still counts as inactive under an inactive parent. The
    // parent's cached value must be current first, so the refresh runs from the top down.
    const bool active = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (active == _activeInHierarchy) return; // the subtree below already agrees
    _activeInHierarchy = active;
    for (auto& child : _children) child->refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (_activeSelf == active) return;
    const bool before = activeInHierarchy();
    _activeSelf = active;
    refreshActiveInHierarchy();
    const bool after = activeInHierarchy();
    if (before != after) propagateActivation(after);
}

void GameObject::propagateActivation(bool becameActive) {
    // Components first, then children depth-first; children inactive themselves are skipped.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (c._destroyed) continue;
        if (becameActive) _runtime.activate(c);
        else _runtime.deactivate(c);
        // The nested change has already run its own pass over this subtree, so going on would
        // deliver callbacks for a state that no longer holds.
        if (activeInHierarchy() != becameActive) return; // a callback flipped us back
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        GameObject& child = *_children[i];
        if (child._activeSelf) child.propagateActivation(becameActive);
    }
}

void GameObject::attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    // Taken before the move below, which leaves the pointer null.
    Component& c = *component;
    // A class's operation table is a function-local static that allocates when first
    // built: built here, with the object, its first delayed call in play allocates nothing.
    (void)c.operations();
    _components.push_back(std::move(component));
    _runtime.registerComponent(c);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto& c : _children)
        if (c->_name == name) return c.get();
    return nullptr;
}

GameObject* GameObject::findDeep(std::string_view name) const {
    for (auto& c : _children) {
        if (c->_name == name) return c.get();
        // Depth-first: a match beneath the first child wins over a direct child that comes later.
        // The object itself is not tested.
        if (GameObject* g = c->findDeep(name)) return g;
    }
    return nullptr;
}

void GameObject::setSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->setSceneRecursive(scene);
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == this) return; // would make a cycle

    // World values depend on the old parent, so they are read before the object leaves it.
    const glm::vec3 worldPos = _transform.position();
    const glm::quat worldRot = _transform.rotation();
    const glm::vec3 worldScale = _transform.lossyScale();
    const bool wasActive = activeInHierarchy();

    // Take ownership out of the old container.
    std::unique_ptr<GameObject> self;
    auto& from = _parent ? _parent->_children : _scene->_roots;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    // Nothing has been changed yet if the object was not found in its container.
    if (!self) return;

    _parent = newParent;
    refreshActiveInHierarchy();
    _transform.markStale();
    if (newParent) {
        // Each object stores its own scene pointer, so the whole subtree is updated. Moving to no
        // parent keeps the current scene and makes the object a root of it.
        if (newParent->_scene != _scene) setSceneRecursive(newParent->_scene);
        newParent->_children.push_back(std::move(self));
    } else {
        _scene->_roots.push_back(std::move(self));
    }

    if (worldPositionStays) {
        _transform.setPosition(worldPos);
        _transform.setRotation(worldRot);
        const glm::vec3 ps = newParent ? newParent->transform().lossyScale() : glm::vec3(1);
        // World scale 6 under a parent scale of 2 gives local scale 3. A parent scale of 0 cannot
        // be divided by, so the world value is used as it is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _transform.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    const bool nowActive = activeInHierarchy();
    // Left until last so that callbacks see the final parent, scene and pose.
    if (wasActive != nowActive) propagateActivation(nowActive);
}

} // namespace engine
