#pragma once
// The shader warm-up's helper (quobble-tennis --warm-shaders, started by ShaderWarmUp): the
// real renderer in a hidden window of the game window's size and quality tier draws the
// screens a new player meets after the main menu, in that order, a few frames each: the
// venue and character carousels (the game draws the main menu itself meanwhile), the
// tournament screen, the match through its opening flight and a few rally frames, the pause
// menu, the end screen, then back on the main menu the credits, the leaderboards, the
// achievements and the continue panel. Each screen is drawn at the game's tier and at every
// tier below it. Whatever the GL driver compiles on the way lands in its disk cache, where
// the game finds it.
//
// It plays silently on an in-memory settings store, so it never reads or writes the
// player's settings or progress (the game is their one writer), and steps the game at a
// coarse frame time: what is compiled depends on what is drawn, not on how smoothly.

#include "app/CommandLine.h"

namespace engine {
class Runtime;
}

namespace app {

class WarmUpTour {
public:
    // Game frames a second the tour is stepped at.
    static constexpr int kFps = 4;

    // The runtime as createGame set it up for --warm-shaders. The process's exit code: 0 when
    // every screen was drawn, 1 when the tour lost its way, 3 without a window.
    static int run(engine::Runtime& runtime, const CommandLine& commandLine);
};

} // namespace app
