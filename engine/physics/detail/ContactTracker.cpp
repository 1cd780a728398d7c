/*
 * Collects a step's touches, reduces them to one per pair and merges them with the previous step's
 * to find what began, stayed or ended. The merge needs both lists sorted by key and without
 * duplicates: finishStep() makes _current so before it becomes _previous, and forget() erases
 * without disturbing the order.
 */
#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine::detail {

void ContactTracker::reserve(std::size_t pairs)
{
    _previous.reserve(pairs);
    _current.reserve(pairs);
}

void ContactTracker::add(std::uint32_t a, std::uint32_t b, bool trigger, glm::vec3 point, glm::vec3 normal,
                         float distance)
{
    if (a > b) {
        // The normal must flip along with the indices to keep pointing from b towards a.
        std::swap(a, b);
        normal = -normal;
    }
    // With the lower index in the high half, touches (2, 5) and (5, 2) share the key
    // 0x0000000200000005.
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    _current.push_back(Touch{key, trigger, distance, point, normal});
}

void ContactTracker::emit(std::vector<ContactEvent>& out, ContactKind kind, const Touch& touch)
{
    ContactEvent event;
    event.kind = kind;
    event.a.index = static_cast<std::uint32_t>(touch.key >> 32);
    event.b.index = static_cast<std::uint32_t>(touch.key & 0xffffffffu);
    event.point = touch.point;
    event.normal = touch.normal;
    out.push_back(event);
}

void ContactTracker::finishStep(std::vector<ContactEvent>& out)
{
    // Sort by pair, deepest first within a pair, then keep the first of each pair.
    std::sort(_current.begin(), _current.end(), [](const Touch& l, const Touch& r) {
        return l.key != r.key ? l.key < r.key : l.distance < r.distance;
    });
    _current.erase(std::unique(_current.begin(), _current.end(),
                               [](const Touch& l, const Touch& r) { return l.key == r.key; }),
                   _current.end());

    const auto begin = [&](const Touch& t) {
        emit(out, t.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionBegin, t);
    };
    const auto end = [&](const Touch& t) {
        emit(out, t.trigger ? ContactKind::TriggerExit : ContactKind::CollisionEnd, t);
    };

    std::size_t p = 0;
    std::size_t c = 0;
    // Keys 1 and 2 before against 2 and 3 now give an end for 1, a stay for 2 and a begin for 3.
    // Each branch tests for an exhausted list before reading from it.
    while (p < _previous.size() || c < _current.size()) {
        if (c == _current.size() || (p < _previous.size() && _previous[p].key < _current[c].key)) {
            // An ended pair has no fresh contact, so its event carries the point and normal last
            // recorded.
            end(_previous[p++]);
        } else if (p == _previous.size() || _current[c].key < _previous[p].key) {
            begin(_current[c++]);
        } else {
            ++p;
            const Touch& now = _current[c++];
            if (!now.trigger)
                emit(out, ContactKind::CollisionStay, now);
        }
    }

    // Swapping keeps both buffers' capacity for later steps.
    std::swap(_previous, _current);
    _current.clear();
}

void ContactTracker::forget(std::uint32_t slot)
{
    std::erase_if(_previous, [slot](const Touch& t) {
        return static_cast<std::uint32_t>(t.key >> 32) == slot || static_cast<std::uint32_t>(t.key & 0xffffffffu) == slot;
    });
}

} // namespace engine::detail
