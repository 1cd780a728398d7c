/*
 * Ties scene and template names to the functions that build them, and selects a match's players
 * and venue through the shared state in Global.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Runtime.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/scenes/GameResources.h"
#include "game/scenes/Scenes.h"

namespace game {

void registerGame(engine::Runtime& runtime) {
    registerGameResources(runtime);
    runtime.registerScene("game", buildGameScene);
    runtime.registerScene("field", buildFieldScene);
    runtime.registerScene("menu_main", buildMenuScene);
    registerDemo(runtime);
    runtime.registerScene("menu_tournament", buildTournamentScene);
    runtime.registerTemplate("Prefabs/TournamentPhoto", buildTournamentPhoto);
    runtime.registerScene("menu_selectlocation", buildSelectLocationScene);
    runtime.registerScene("menu_selectplayer", buildSelectPlayerScene);
}

// Must stay equal to a name registered in registerGame, here the one tied to buildMenuScene.
std::string firstScene() { return "menu_main"; }

bool setUpMatch(const std::string& player, const std::string& opponent, int venue) {
    // Comes first because the lookups and the levels count below need the roster and venues in
    // place.
    Global::ensureInitialised();
    Participant* p1 = Global::getParticipant(std::string_view(player));
    Participant* p2 = Global::getParticipant(std::string_view(opponent));
    // Also refuses one participant on both sides. Venues count from 1: with five levels, 1 and 5
    // pass while 0 and 6 fail. Testing everything before the assignments keeps the earlier
    // selection intact on failure.
    if (!p1 || !p2 || p1 == p2 || venue < 1 || venue > static_cast<int>(Global::levels.size())) return false;
    Global::player1 = p1;
    Global::player2 = p2;
    Global::level = venue;
    return true;
}

} // namespace game
