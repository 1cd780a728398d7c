#pragma once
// Sets up the runtime for the game (random seed, data directory and settings store,
// resources, the game's scenes) and runs it in the mode the command line asks for.

#include "app/CommandLine.h"

namespace app {

int runGame(const CommandLine& commandLine, const char* argv0);

class ScriptRunner;
// The game's parts of a state dump: the game context, the save data, the game services.
void addGameDumpSections(ScriptRunner& runner);

} // namespace app
