#pragma once
// Base of every runtime object that can be referred to safely (game objects and
// components). Each live object has a slot in a process-wide table; a Ref<T> names the
// slot and its generation, so a reference to an object that has been destroyed reads as
// empty instead of dangling. The table is touched only on the main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ObjectId {
    std::uint32_t index = 0;      // 0 is never a live slot
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return _id; }
    // The object's address if `id` still names a live object, else null.
    static Object* resolve(ObjectId id);
    static std::size_t liveCount();

protected:
    Object();

private:
    ObjectId _id;
};

} // namespace engine
