#pragma once
// The bracket of one tournament: the user's path of seven matches at one venue against
// opponents drawn from the roster, weakest first. Only the user's matches exist; the
// slots hold the shared roster entries, the user's own moving up one slot per win.

#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class Participant;

class Tournament {
public:
    explicit Tournament(int a_level);

    // The draw: the saved player into slot 0, then one opponent per slot by fame tier.
    void createParticipants();
    void addNewParticipant(int a_index);
    // Entrants are the same person when their display names match.
    bool participantAlreadyAssigned(const Participant* a_participant) const;

    // Records the user's result for the current round: stars, achievements, the saved copy.
    void playRound(bool a_playerWin);
    // Makes the coming opponent the game context's player2 and saves.
    void setOpponentForThisRound();

    Participant* getLastOpponent() const;
    std::vector<Participant*> getOpponentsLeft() const;
    Participant* getWinner() const;

    // currentRound, rounds, level, participants by alias and playerKickedOut.
    nlohmann::ordered_json dumpState() const;

    int currentRound = 1;
    int rounds = 7;
    int level;
    std::vector<Participant*> participants;
    bool playerKickedOut = false;

private:
    Participant* slot(int index) const;
    static int requiredFame(int a_index);
    void reportTournamentAchievement() const;
};

} // namespace game
