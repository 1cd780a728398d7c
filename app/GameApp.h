#pragma once
// Sets up the runtime for the game (random seed, data directory and settings store,
// resources, the game's scenes) and runs it in the mode the command line asks for.

#include "app/CommandLine.h"

#include <memory>
#include <string>

namespace engine {
class Resources;
class Runtime;
} // namespace engine

namespace app {

int runGame(const CommandLine& commandLine, const char* argv0);

// The runtime set up for the game, before its first scene (`scene`) is loaded: random seed,
// settings store, resources and their loaders, the game's scenes, the opening match. Null
// when the command line names an unknown character, venue or scene: the message is
// printed and `exitCode` set.
std::unique_ptr<engine::Runtime> createGame(const CommandLine& commandLine, const char* argv0, bool handheld,
                                            std::string& scene, int& exitCode);

// How the game's generated files become resources: pictures as textures and sprites, clips as
// sounds. The game, its benchmarks and its window tests load them the same way.
void installResourceLoaders(engine::Resources& resources);

class ScriptRunner;
// The game's parts of a state dump: the game context, the save data, the game services.
void addGameDumpSections(ScriptRunner& runner);

} // namespace app
