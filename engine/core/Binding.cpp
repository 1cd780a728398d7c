/*
 * Resolves an operation name to an index in the target's table once, when the binding is made, so
 * later calls go straight to the table entry without searching by name. Target and index are set
 * together, after the lookup succeeds.
 */
#include "engine/core/Binding.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <string>

namespace engine {

Binding Binding::to(Component& target, std::string_view operation) {
    Binding b;
    const int op = target.operations().find(operation);
    if (op < 0) {
        std::string message = "object \"" + target.gameObject().name() + "\": " + std::string(target.typeName()) +
                              " has no operation \"" + std::string(operation) + "\"";
        if (target.runtime().buildingScene()) throw SceneBuildError(message);
        Log::error(message);
        return b;
    }
    b._target = Ref<Component>(&target);
    b._operation = op;
    return b;
}

bool Binding::call(const OpArgs& args) const {
    Component* t = _target.get();
    // Covers both an empty binding and a target that has since gone; neither is an error.
    if (!t || _operation < 0) return false;
    t->operations().at(_operation).thunk(*t, args);
    return true;
}

std::string_view Binding::operationName() const {
    Component* t = _target.get();
    if (!t || _operation < 0) return {};
    return t->operations().at(_operation).name;
}

} // namespace engine
