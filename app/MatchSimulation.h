#pragma once
// --simulate match: one whole match in the "game" scene, the user's side played by the
// autoplayer through the pointer path, the match log written to standard output as one JSON
// object a line (every call, every shot, and the result). The same seed gives the same log.

#include "app/CommandLine.h"

#include <cstdio>

namespace engine {
class Runtime;
}

namespace app {

struct MatchResult {
    bool decided = false;
    bool userWon = false;
    int sets1 = 0, sets2 = 0;
    double seconds = 0;
    int shots = 0;
    int calls = 0;
};

// Plays the match in `runtime` (the game registered, the match set up); writes the log to
// `out` (null: no log). Stops at the decision or after `maxSeconds` of game time.
MatchResult simulateMatch(engine::Runtime& runtime, float skill, int fps, std::FILE* out, double maxSeconds = 3600);

int runMatchSimulation(const CommandLine& commandLine);

} // namespace app
