#pragma once
// One character of the game: the user's own or an opponent. The 26 roster entries are
// created once and shared by pointer for the life of the process, so the match tells the
// two players apart by identity; that is also why copying is only possible through
// clone(), which yields a distinct entrant that is never mistaken for a roster entry.

#include <memory>
#include <string>
#include <string_view>

namespace game {

class Participant {
public:
    static constexpr std::string_view HOMBRE = "hombre";
    static constexpr std::string_view MUJER = "mujer";
    static constexpr int NOT_KICKED = -1;

    Participant(std::string a_alias, std::string a_name, float a_speed, float a_acc, float a_risk,
                float a_force, int a_famousIndex, std::string a_country, std::string a_sexo);

    Participant(const Participant&) = delete;
    Participant& operator=(const Participant&) = delete;

    // A new record from the nine constructor values; the per-tournament flags start afresh.
    std::unique_ptr<Participant> clone() const;

    // speed + acc + risk + force + a uniform draw in 0..1, summed in that order in float.
    float changeToWin() const;

    int fame() const { return famousIndex; }
    std::string skinName() const { return "PlayerSkin/textura_" + alias; }

    std::string name;
    std::string country;
    std::string alias;
    float speed;
    float acc;
    float risk;
    float force;
    bool isUser = false;
    int kickedOutInRound = NOT_KICKED;
    std::string sexo;

private:
    int famousIndex;
};

} // namespace game
