#pragma once
// The order of one frame. Runtime::frame() runs these phases, in this order, every display
// frame; nothing else runs code of the game.
//
//  1. Clocks       real time += frame time; game time += min(frame time, 1/3 s) * time scale.
//  2. Starts       start() of every component that is active, enabled and not started yet.
//  3. Physics      as many fixed steps of 0.02 s as game time has moved on. Each step:
//                  fixedUpdate() of every component; moved transforms pushed to their bodies;
//                  one Bullet step; bodies' new poses written to their transforms; contact
//                  and trigger callbacks (begin/enter, stay, end/exit) in a stable order;
//                  sequences waiting for the next physics step resumed.
//  4. Input        queued pointer and key events (pointer events routed by the event system
//                  to the topmost UI element or the first collider with a pointer handler);
//                  application pause / resume; completions of the platform's services.
//  5. Update       update() of every active, enabled component, in creation order.
//  6. Timers       due delayed calls (game time) in due order; sequences waiting for game
//                  seconds, real seconds or the next frame.
//  7. Tweens       every running tween advances on its clock; on-update / on-complete calls.
//  8. Animation    legacy clips and animators advance; animation events fire.
//  9. Late update  lateUpdate() of every active, enabled component.
// 10. Render       the render backend draws the frame (the null backend draws nothing);
//                  the audio backend mixes.
// 11. Flush        deferred destruction (onDisable, onDestroy, then the objects are freed),
//                  then pending scene loads (single loads first close every scene but the
//                  objects kept across loads; additive loads add their scene).
//
// Components created during a phase are awoken at once (or when their scene or template
// build ends) and start at the next Starts phase, or right before the update phase of the
// frame they were created in, whichever comes first.

namespace engine {

enum class FramePhase : int {
    Clocks = 1,
    Starts,
    Physics,
    Input,
    Update,
    Timers,
    Tweens,
    Animation,
    LateUpdate,
    Render,
    Flush,
};

} // namespace engine
