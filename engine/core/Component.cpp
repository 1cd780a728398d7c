/*
 * Gives components their enable state, named operations, delayed calls and sequences. Names are
 * turned into table indices here, and the runtime's scheduler keeps the pending work under the
 * component and that index. Enabling and disabling deliver paired callbacks, tracked by a flag
 * apart from the enabled setting itself.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Sequence.h"

#include <cxxabi.h>
#include <cstdlib>
#include <string>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return _gameObject->transform(); }
Runtime& Component::runtime() const { return _gameObject->runtime(); }

void Component::optOut(unsigned char callback) {
    if (_skip & callback) return; // called again by hand: nothing new
    _skip |= callback;
    // Before the component is attached there is no runtime to tell, but the bit stays set.
    if (_gameObject) runtime().noteCallbacksChanged();
}

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Kept even when the component is not awoken or its object is inactive; in those cases no
    // callback runs from here.
    _enabled = enabled;
    if (!_awoken || _destroyed || !_gameObject->activeInHierarchy()) return;
    if (enabled && !_enabledCalled) {
        // Set before the callback, so that a component disabling itself inside onEnable still gets
        // the matching onDisable.
        _enabledCalled = true;
        if (!_started) runtime().noteStartPending();
        onEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        onDisable();
    }
}

const OperationTable& Component::operations() const {
    static const OperationTable empty;
    return empty;
}

std::string_view Component::typeName() const {
    // Demangled once per type and kept; only used for messages.
    static thread_local std::string last;
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    last = status == 0 && name ? name : typeid(*this).name();
    std::free(name);
    // "engine::Referee" becomes "Referee". The view points into this thread's single string, which
    // the next call overwrites, so a caller that keeps the name must copy it.
    auto pos = last.rfind("::");
    return pos == std::string::npos ? std::string_view(last) : std::string_view(last).substr(pos + 2);
}

namespace {
void unknownOperation(const Component& c, std::string_view operation) {
    Log::error(std::string("unknown operation \"") + std::string(operation) + "\" on " +
               std::string(c.typeName()) + " of object \"" + c.gameObject().name() + "\"");
}
} // namespace

void Component::invoke(std::string_view operation, float delaySeconds) { invoke(operation, delaySeconds, {}); }

void Component::invoke(std::string_view operation, float delaySeconds, const OpArgs& args) {
    const int op = operations().find(operation);
    if (op < 0) { unknownOperation(*this, operation); return; }
    // The due moment is fixed now, in game time: a 2 s delay asked for at 10 s is due at 12 s, and
    // a changed time scale alters the real wait.
    runtime().scheduler().invoke(*this, op, runtime().time().time + delaySeconds, args);
}

void Component::cancelInvoke(std::string_view operation) {
    const int op = operations().find(operation);
    // A negative index must not go on to the scheduler: the overload without a name passes -1 to
    // cancel everything.
    if (op < 0) return;
    runtime().scheduler().cancel(*this, op);
}

void Component::cancelInvoke() { runtime().scheduler().cancel(*this, -1); }

bool Component::isInvoking(std::string_view operation) const {
    const int op = operations().find(operation);
    return op >= 0 && runtime().scheduler().isInvoking(*this, op);
}

bool Component::call(std::string_view operation, const OpArgs& args) {
    const int op = operations().find(operation);
    if (op < 0) { unknownOperation(*this, operation); return false; }
    operations().at(op).thunk(*this, args);
    return true;
}

void Component::startSequence(Sequence&& sequence, std::string_view name) {
    runtime().scheduler().start(*this, std::move(sequence), name);
}

void Component::stopSequence(std::string_view name) {
    // An empty name is what stopAllSequences passes, so letting it through would stop every
    // sequence of the component.
    if (name.empty()) return;
    runtime().scheduler().stop(*this, name);
}

void Component::stopAllSequences() { runtime().scheduler().stop(*this, {}); }

} // namespace engine
