#pragma once
// GameObject: a named, tagged node of a scene. It owns its Transform, its components and
// its children. Activation follows the hierarchy: an object is active in the hierarchy
// when it and all its ancestors are active self. Destruction is deferred to the end of
// the frame (Runtime::destroy).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;
class Runtime;

class GameObject : public Object {
public:
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    const std::string& tag() const { return _tag; }
    void setTag(std::string tag) { _tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return _tag == tag; }

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Runtime& runtime() const { return _runtime; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void setActive(bool active);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // A class that has no per-frame callback of its own (nor any base but Component) is
        // left out of that callback's walk from the start: a component that never runs (an
        // inactive screen's, a disabled one) would otherwise stay in every walk for good.
        if constexpr (inheritsCallback(&T::fixedUpdate)) ref._skip |= Component::kSkipFixed;
        if constexpr (inheritsCallback(&T::update)) ref._skip |= Component::kSkipUpdate;
        if constexpr (inheritsCallback(&T::lateUpdate)) ref._skip |= Component::kSkipLate;
        attach(std::move(component));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (!c->_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth-first, this object first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& child : _children)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        getComponents<T>(out);
        for (auto& child : _children) child->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    GameObject* parent() const { return _parent; }
    std::size_t childCount() const { return _children.size(); }
    GameObject& child(std::size_t index) const { return *_children[index]; }
    // Direct child by name, or null; findDeep searches the whole subtree depth-first.
    GameObject* findChild(std::string_view name) const;
    GameObject* findDeep(std::string_view name) const;
    void setParent(GameObject* parent, bool worldPositionStays = true);

    bool destroyPending() const { return _destroyPending; }

private:
    friend class Runtime;
    friend class Scene;

    // &T::update names Component's own function when neither T nor a base between declares one.
    template <class F>
    static constexpr bool inheritsCallback(F) { return std::is_same_v<F, void (Component::*)()>; }

    void attach(std::unique_ptr<Component> component);
    void propagateActivation(bool becameActive);
    // Recomputes activeInHierarchy here and below, after this object's activeSelf or parent changed.
    void refreshActiveInHierarchy();
    void setSceneRecursive(Scene* scene);

    Runtime& _runtime;
    std::string _name;
    std::string _tag = "Untagged";
    Transform _transform;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true; // this object and every ancestor active self (read every frame)
    bool _destroyPending = false;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
};

} // namespace engine
