#pragma once
// --simulate tournament: the whole career loop, headless, played through the real screens as
// a person plays it. From the main menu it taps Play (and, when a game is saved, the way to a
// new tournament), turns the venue and character carousels until the asked ones are shown and
// selects them, plays every match with the autoplayer on the user's side, continues after
// each match, selects on the tournament screen and, after the final staging, EXIT. With
// several tournaments it plays them one after another on the same saved progress.
//
// It writes one JSON object a line to standard output: every scene opened, each tournament's
// draw, the match simulation's call and hit lines with a result line per match, and a line
// per tournament with the stars of every venue as saved. The same arguments give the same bytes.

#include "app/CommandLine.h"

#include <cstdio>
#include <filesystem>

namespace engine {
class Runtime;
}

namespace app {

struct TournamentRun {
    int tournaments = 1;
    std::string player = "dedalez";
    int venue = 1;
    float skill = 0.7f;
    int fps = 60;
    // Gives up when the loop makes no progress for this many game seconds.
    double stallSeconds = 900;
};

// Plays `run` in `runtime` (the game registered, the settings store set), writing the log to
// `out`. Returns 0 when every tournament was played to its end, 1 when the loop stalled.
int simulateTournaments(engine::Runtime& runtime, const TournamentRun& run, std::FILE* out);

int runTournamentSimulation(const CommandLine& commandLine);

} // namespace app
