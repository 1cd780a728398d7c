#pragma once
// Registers everything the game brings to a runtime: its scenes, its object templates and
// the resources it makes in code. The app calls this once, before loading the first scene.

#include <string>

namespace engine {
class Runtime;
}

namespace game {

void registerGame(engine::Runtime& runtime);
// The scene the game opens on.
std::string firstScene();
// Initialises the game context (roster, venues, save data) and sets up a match of `player`
// against `opponent` at venue `venue` (1..5), as the tournament screen would. Returns false
// when an alias is unknown.
bool setUpMatch(const std::string& player, const std::string& opponent, int venue);

} // namespace game
