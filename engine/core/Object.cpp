/*
 * Gives every object a table slot at construction and frees it at destruction, raising the slot's
 * generation so that ids issued before no longer resolve.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1); // slot 0 stays empty
    return s;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> f;
    return f;
}
std::size_t g_live = 0;
} // namespace

Object::Object() {
    auto& s = slots();
    auto& f = freeSlots();
    std::uint32_t index;
    if (!f.empty()) {
        // The slot freed last is reused first, and the table grows only when none is free.
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<std::uint32_t>(s.size());
        s.push_back({});
    }
    s[index].object = this;
    // For example, the first object in slot 5 gets {5, 1} and the next one there {5, 2}; resolving
    // {5, 1} then gives null.
    _id = {index, s[index].generation};
    ++g_live;
}

Object::~Object() {
    auto& s = slots();
    s[_id.index].object = nullptr;
    ++s[_id.index].generation; // every Ref to this slot now reads as empty
    freeSlots().push_back(_id.index);
    --g_live;
}

Object* Object::resolve(ObjectId id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::liveCount() { return g_live; }

} // namespace engine
