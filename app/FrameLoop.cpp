/*
 * Turns clock readings into steps; one earlier than the last counts as 0.
 */
#include "app/FrameLoop.h"

#include "engine/core/Runtime.h"

#include <algorithm>

namespace app {

void FrameLoop::frame(double now) {
    const float dt = std::clamp(static_cast<float>(now - _last), 0.0f, kMaxFrameSeconds);
    _last = now;
    _runtime.frame(dt);
}

} // namespace app
