#pragma once
// A binding names one operation of one component: what a button calls when pressed, what a
// tween calls with each value, what an animation event calls. Made while a scene is built,
// an unknown name throws SceneBuildError with the object and the operation in its message;
// made during play it logs that line and stays empty.

#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {

class Binding {
public:
    Binding() = default;
    static Binding to(Component& target, std::string_view operation);

    explicit operator bool() const { return _operation >= 0 && _target; }
    // Calls the operation if the target still exists; returns whether it was called.
    bool call(const OpArgs& args = {}) const;
    bool call(float number) const { OpArgs a; a.number = number; return call(a); }
    Component* target() const { return _target.get(); }
    std::string_view operationName() const;

private:
    Ref<Component> _target;
    int _operation = -1;
};

} // namespace engine
