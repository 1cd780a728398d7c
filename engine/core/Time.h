#pragma once
// The runtime's clocks. Game time is real time multiplied by the global time scale (1 is
// normal speed, 0 frozen); delayed calls, tweens by default and animation count game time.
// Real time ignores the scale (pause-menu tweens, the end screen, the audio clock).
// Physics runs in fixed steps of exactly 0.02 s of game time: several of the game's rates
// are per step, so the step must never change.

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame longer than this (a stall, a breakpoint) advances game time by this much only,
    // so physics never has to catch up with a burst of steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    double time = 0;            // game seconds since start; during a physics step, that step's time
    double realtimeSinceStartup = 0;
    double fixedTime = 0;       // game time of the last physics step
    float deltaTime = 0;        // game seconds of this frame (kFixedDeltaTime inside a physics step)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    long frameCount = 0;
    bool inFixedStep = false;
    float fixedDeltaTime() const { return kFixedDeltaTime; }
};

} // namespace engine
