#pragma once
// One display frame of the game, for whichever platform calls it: the desktop window's
// loop and the browser page's animation callback. The runtime is stepped with the real
// time since the last frame, clamped, so that a stall (a hidden page, a slow first frame,
// a debugger) does not fast-forward the game.

namespace engine {
class Runtime;
}

namespace app {

class FrameLoop {
public:
    // The longest frame time the game is stepped with.
    static constexpr float kMaxFrameSeconds = 0.1f;

    FrameLoop(engine::Runtime& runtime, double nowSeconds) : _runtime(runtime), _last(nowSeconds) {}

    // Steps, draws and presents one frame.
    void frame(double nowSeconds);
    // Skips a frame without stepping the game (the clock still moves on).
    void hold(double nowSeconds) { _last = nowSeconds; }

    engine::Runtime& runtime() { return _runtime; }

private:
    engine::Runtime& _runtime;
    double _last;
};

} // namespace app
