/*
 * Takes queued input events one by one and turns them into calls on pointer handlers. A press
 * picks a target by asking the raycasters in priority order; route remembers that target with its
 * pointer id, and later moves and releases go there if their id matches. One press is tracked at a
 * time, and a new one replaces it. Picking reuses a member list, so each call to pick overwrites
 * the previous result.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Raycaster.h"


namespace engine {

GameObject* pointerTargetFrom(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return o;
    }
    return nullptr;
}

EventSystem::EventSystem(Runtime& runtime) : _runtime(runtime) { _raycasters.reserve(16); }

GameObject* EventSystem::pick(glm::vec2 screen) {
    _raycasters.clear();
    _runtime.findObjectsOfType<Raycaster>(_raycasters);
    // Highest priority first, ties in scene order; an insertion sort keeps this allocation-free.
    for (std::size_t i = 1; i < _raycasters.size(); ++i) {
        Raycaster* r = _raycasters[i];
        std::size_t j = i;
        // The comparison is strict, so equal priorities never pass each other.
        while (j > 0 && _raycasters[j - 1]->priority() < r->priority()) {
            _raycasters[j] = _raycasters[j - 1];
            --j;
        }
        _raycasters[j] = r;
    }
    for (Raycaster* r : _raycasters)
        if (GameObject* hit = r->pick(screen)) return hit;
    return nullptr;
}

namespace {
template <class F>
void dispatch(GameObject& target, F&& f) {
    // Handlers may destroy or deactivate things; the component list is read by index.
    auto& list = target.components();
    // The size is read again on each pass, because a handler may change the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c)) f(*h);
    }
}
} // namespace

void EventSystem::route(const InputEvent& e) {
    PointerEventData data;
    data.pointerId = e.pointerId;
    data.position = e.position;
    switch (e.type) {
    case InputEvent::Type::PointerDown: {
        _pressed = pick(e.position);
        _pointerId = e.pointerId;
        _pressPosition = _lastPosition = e.position;
        data.pressPosition = e.position;
        if (GameObject* t = _pressed.get()) dispatch(*t, [&](PointerHandler& h) { h.onPointerDown(data); });
        break;
    }
    case InputEvent::Type::PointerMove: {
        if (e.pointerId != _pointerId) break;
        data.delta = e.position - _lastPosition;
        data.pressPosition = _pressPosition;
        _lastPosition = e.position;
        if (GameObject* t = _pressed.get()) dispatch(*t, [&](PointerHandler& h) { h.onDrag(data); });
        break;
    }
    case InputEvent::Type::PointerUp: {
        if (e.pointerId != _pointerId) break;
        data.delta = e.position - _lastPosition;
        data.pressPosition = _pressPosition;
        GameObject* t = _pressed.get();
        // The press is cleared before any handler runs, so pressedObject() is already null inside
        // onPointerUp and onPointerClick.
        _pressed.reset();
        _pointerId = -1;
        if (!t) break;
        // The release handlers may destroy the target, so it is held by reference and tested again
        // before the click. The second pick also sees whatever those handlers moved, hid or
        // disabled.
        Ref<GameObject> keep(t);
        dispatch(*t, [&](PointerHandler& h) { h.onPointerUp(data); });
        if (keep && pick(e.position) == keep.get())
            dispatch(*keep, [&](PointerHandler& h) { h.onPointerClick(data); });
        break;
    }
    default: break;
    }
}

void EventSystem::processInput(Input& input) {
    auto& q = input.queued();
    for (std::size_t i = 0; i < q.size(); ++i) {
        // Copied, since a handler that queues another event could move the storage; the loop then
        // reaches the new event in the same call.
        const InputEvent e = q[i];
        // The input state is updated first, so handlers that read it see this event included.
        input.apply(e);
        route(e);
    }
    q.clear();
}

} // namespace engine
