#pragma once
// Ref<T>: a checked reference to a runtime object. It reads as empty once its target has
// been destroyed (the persistent music source and the venue's published instance rely on
// this). Copying is free; resolving is one table lookup.

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    Ref(T& object) : _id(static_cast<const Object&>(object).id()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Object::resolve(_id)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return _id == o._id; }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { _id = {}; }
    ObjectId id() const { return _id; }

private:
    ObjectId _id{};
};

} // namespace engine
