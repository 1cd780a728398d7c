#pragma once
// Binds a scene object's pointer events to named operations of some component, as the
// scene sets them up (the ball's touch target sends its press, drags and release to the
// user's player). Each operation receives the event's data.

#include "engine/core/Binding.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
public:
    Binding pointerDown;
    Binding drag;
    Binding pointerUp;
    Binding pointerClick;

    void onPointerDown(const PointerEventData& e) override { fire(pointerDown, e); }
    void onDrag(const PointerEventData& e) override { fire(drag, e); }
    void onPointerUp(const PointerEventData& e) override { fire(pointerUp, e); }
    void onPointerClick(const PointerEventData& e) override { fire(pointerClick, e); }

private:
    static void fire(const Binding& b, const PointerEventData& e) {
        if (!b) return;
        OpArgs args;
        args.pointer = e;
        b.call(args);
    }
};

} // namespace engine
