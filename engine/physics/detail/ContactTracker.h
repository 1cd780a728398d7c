#pragma once
// Turns each step's set of touching pairs into begin / stay / end (and trigger enter /
// exit) events by comparing it with the previous step's set. Bullet's own started/ended
// callbacks are not used: with continuous collision they report more ends than starts.
//
// A collision pair reports Begin on the first step it touches, Stay on every later step
// it still touches (not on the Begin step), and End on the first step it no longer does.
// A trigger pair reports Enter and Exit only. Events come out sorted by pair, so their
// order depends only on body indices, never on Bullet's internal manifold order.

#include "engine/physics/PhysicsTypes.h"

#include <cstdint>
#include <vector>

namespace engine::detail {

class ContactTracker {
public:
    void reserve(std::size_t pairs);

    // Records that bodies `a` and `b` touch in the step being collected. `normal` points
    // from b towards a; the pair is stored with the lower index first. A pair reported
    // twice (several manifolds) keeps its deepest point.
    void add(std::uint32_t a, std::uint32_t b, bool trigger, glm::vec3 point, glm::vec3 normal, float distance);

    // Appends the step's events to `out` (ids carry only the indices) and makes the
    // collected set the one the next step is compared with.
    void finishStep(std::vector<ContactEvent>& out);

    // Drops every remembered pair of `slot` without an event: a disabled or destroyed
    // body's contacts are simply forgotten, and begin anew if it comes back touching.
    void forget(std::uint32_t slot);

private:
    struct Touch {
        std::uint64_t key;  // (lower index << 32) | higher index
        bool trigger;
        float distance;
        glm::vec3 point;
        glm::vec3 normal;
    };

    static void emit(std::vector<ContactEvent>& out, ContactKind kind, const Touch& touch);

    std::vector<Touch> _previous;
    std::vector<Touch> _current;
};

} // namespace engine::detail
