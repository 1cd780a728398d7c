#pragma once
// Implemented by components that take the pointer: the event system sends the press to the
// object under the pointer, and then that pointer's drags and its release to the same
// object, wherever the pointer goes. A click is a release over the object that was pressed.

#include "engine/core/Operations.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
};

} // namespace engine
