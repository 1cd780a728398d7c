/*
 * Builds and copies the character records and draws a randomised strength from their four
 * abilities.
 */
#include "game/match/Participant.h"

#include "engine/core/Random.h"

namespace game {

// Alias comes before name, and the four floats are speed, acc, risk, force; swapped arguments of
// the same type still compile.
Participant::Participant(std::string a_alias, std::string a_name, float a_speed, float a_acc,
                         float a_risk, float a_force, int a_famousIndex, std::string a_country,
                         std::string a_sexo)
    : name(std::move(a_name)), country(std::move(a_country)), alias(std::move(a_alias)),
      speed(a_speed), acc(a_acc), risk(a_risk), force(a_force), sexo(std::move(a_sexo)),
      famousIndex(a_famousIndex) {}

// isUser and kickedOutInRound are not passed on, so the copy has false and NOT_KICKED.
std::unique_ptr<Participant> Participant::clone() const {
    return std::make_unique<Participant>(alias, name, speed, acc, risk, force, famousIndex,
                                         country, sexo);
}

float Participant::changeToWin() const {
    float sum = speed;
    sum += acc;
    sum += risk;
    sum += force;
    return sum + engine::Random::range(0.0f, 1.0f);
}

} // namespace game
