#pragma once
// Named operations. Delayed calls, tweens' callbacks, animation events and button
// bindings address a component's operations by name ("serve" three seconds later, the
// pending "startTutorial" cancelled). A component declares its operations once, in a
// static table:
//
//   const engine::OperationTable& Referee::operations() const {
//       static const engine::OperationTable table{
//           engine::operation<&Referee::serve>("serve"),
//           engine::operation<&Referee::playerWinScene>("playerWinScene")};
//       return table;
//   }
//
// An operation takes nothing, a float, a vector or an OpArgs bundle. Binding an unknown name
// while a scene is built throws SceneBuildError naming the object and the operation, so a
// misspelt binding never becomes a silent no-op at run time.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;

// A pointer's press, drag or release, in screen pixels (origin bottom-left).
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0};
    glm::vec2 delta{0};          // movement since the previous event of this pointer
    glm::vec2 pressPosition{0};
};

// What an operation receives. Tweens pass their value in `number` (or `vector`); the
// camera flight passes the moving object and the point to look at ("self", "target").
struct OpArgs {
    float number = 0;
    glm::vec3 vector{0};
    GameObject* self = nullptr;
    PointerEventData pointer{};
};

enum class OpParam { None, Number, Vector, Pointer, Args };

using OpThunk = void (*)(Component&, const OpArgs&);

struct Operation {
    std::string_view name;
    OpParam param;
    OpThunk thunk;
};

namespace detail {
template <class M> struct MemberTraits;
template <class C> struct MemberTraits<void (C::*)()> { using Class = C; static constexpr OpParam param = OpParam::None; };
template <class C> struct MemberTraits<void (C::*)(float)> { using Class = C; static constexpr OpParam param = OpParam::Number; };
template <class C> struct MemberTraits<void (C::*)(glm::vec3)> { using Class = C; static constexpr OpParam param = OpParam::Vector; };
template <class C> struct MemberTraits<void (C::*)(const glm::vec3&)> { using Class = C; static constexpr OpParam param = OpParam::Vector; };
template <class C> struct MemberTraits<void (C::*)(const PointerEventData&)> { using Class = C; static constexpr OpParam param = OpParam::Pointer; };
template <class C> struct MemberTraits<void (C::*)(const OpArgs&)> { using Class = C; static constexpr OpParam param = OpParam::Args; };

template <auto M>
void thunk(Component& target, const OpArgs& args) {
    using Traits = MemberTraits<decltype(M)>;
    auto& self = static_cast<typename Traits::Class&>(target);
    if constexpr (Traits::param == OpParam::None) (self.*M)();
    else if constexpr (Traits::param == OpParam::Number) (self.*M)(args.number);
    else if constexpr (Traits::param == OpParam::Vector) (self.*M)(args.vector);
    else if constexpr (Traits::param == OpParam::Pointer) (self.*M)(args.pointer);
    else (self.*M)(args);
}
} // namespace detail

template <auto M>
constexpr Operation operation(std::string_view name) {
    return Operation{name, detail::MemberTraits<decltype(M)>::param, &detail::thunk<M>};
}

class OperationTable {
public:
    OperationTable() = default;
    OperationTable(std::initializer_list<Operation> ops) : _ops(ops) {}
    // Index of the operation, or -1.
    int find(std::string_view name) const {
        for (std::size_t i = 0; i < _ops.size(); ++i)
            if (_ops[i].name == name) return static_cast<int>(i);
        return -1;
    }
    const Operation& at(int index) const { return _ops[static_cast<std::size_t>(index)]; }
    std::size_t size() const { return _ops.size(); }

private:
    std::vector<Operation> _ops;
};

// Thrown while a scene is being built when a binding names something that does not exist.
class SceneBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
