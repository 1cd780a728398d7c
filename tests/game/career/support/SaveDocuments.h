#pragma once
// Stored save documents used by several tests.

#include <string>
#include <string_view>

namespace game::testing {

// Venue 1 won once, five wins at venue 2, two wins into a tournament at venue 3 with entry 12.
inline constexpr std::string_view kExampleSave =
    R"({"playersPlayed":[false,false,false,false,false,false,false,false,false,false,false,false,true,)"
    R"(false,false,false,false,false,false,false,false,false,false,false,false,false],)"
    R"("tournamentResults":[3,1,0,0,0],"saved":true,"savedLevel":3,"savedPlayer":12,)"
    R"("savedTournament":{"currentRound":3,"rounds":7,"participants":[19,22,12,8,14,6,2,4]},)"
    R"("firstTime":false,"muted":false,"partidosGanados":14,"torneosGanados":1,"returnHint":false})";

// What a new installation writes at its first Save.
inline constexpr std::string_view kDefaultSave =
    R"({"playersPlayed":[false,false,false,false,false,false,false,false,false,false,false,false,false,)"
    R"(false,false,false,false,false,false,false,false,false,false,false,false,false],)"
    R"("tournamentResults":[0,0,0,0,0],"saved":false,"savedLevel":1,"savedPlayer":0,)"
    R"("savedTournament":null,"firstTime":true,"muted":false,"partidosGanados":0,"torneosGanados":0,)"
    R"("returnHint":true})";

} // namespace game::testing
