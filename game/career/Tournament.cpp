/*
 * Runs a knockout as a row of slots: the user starts in slot 0, and the opponent for round r waits
 * in slot r. The constructor fills the row by random draw, setOpponentForThisRound() publishes the
 * next opponent and saves, and playRound() records the result. Each win moves the user one slot
 * up, so before round r the user stands in slot r - 1. The slots point to roster records shared
 * through Global, and stars and the stored copy live in DataStore.
 */
#include "game/career/Tournament.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/career/DataStore.h"
#include "game/career/SocialUtil.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"

namespace game {

Tournament::Tournament(int a_level) : level(a_level) {
    // The draw needs the roster. Building it is idempotent and, unlike the full start-up,
    // never reloads the save data (which itself restores tournaments through here).
    Global::initParticipants();
    createParticipants();
}

void Tournament::createParticipants() {
    // Empty slots come first: addNewParticipant() checks its index against this size, and the
    // duplicate test skips nulls.
    participants.assign(static_cast<std::size_t>(rounds + 1), nullptr);
    // Resetting before the user is marked means the reset cannot undo the mark.
    Global::resetParticipants();
    Participant* user = DataStore::getSavedPlayer();
    // The user is placed before the draw so that the duplicate test keeps them from being drawn as
    // their own opponent.
    participants[0] = user;
    if (user) user->isUser = true;
    for (int i = 1; i <= rounds; ++i) addNewParticipant(i);
}

// Opponents get more famous along the row: slots 1 and 2 need fame 1, slots 3 to 5 fame 2, and
// later slots fame 3.
int Tournament::requiredFame(int a_index) {
    if (a_index < 3) return 1;
    if (a_index < 6) return 2;
    return 3;
}

void Tournament::addNewParticipant(int a_index) {
    if (a_index < 1 || a_index >= static_cast<int>(participants.size())) return;
    const auto& roster = Global::participants();
    const int fame = requiredFame(a_index);
    auto eligible = [&](const Participant* p) {
        return p->fame() == fame && !participantAlreadyAssigned(p) && p != Global::player1;
    };
    // The fixed roster always has candidates left; this only guards against drawing
    // forever from an empty or exhausted roster.
    bool any = false;
    for (const Participant* p : roster) any = any || eligible(p);
    if (!any) {
        engine::Log::error("Tournament: no roster entry left for slot " + std::to_string(a_index));
        return;
    }
    Participant* candidate = nullptr;
    // Draws again until a candidate fits. The check above found at least one, so the loop has
    // something to hit.
    do {
        candidate = roster[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(roster.size())))];
    } while (!eligible(candidate));
    participants[static_cast<std::size_t>(a_index)] = candidate;
}

bool Tournament::participantAlreadyAssigned(const Participant* a_participant) const {
    for (const Participant* p : participants)
        if (p && p->name == a_participant->name) return true;
    return false;
}

void Tournament::playRound(bool a_playerWin) {
    // The copy is taken before anything changes, so it holds the tournament as it stood before
    // this result.
    DataStore::setSavedTournament(this);
    if (!a_playerWin) {
        // After a loss currentRound stays put, which lets getWinner() find the victor in that
        // slot.
        playerKickedOut = true;
        return;
    }
    const int r = currentRound;
    if (r < 1 || r > rounds) {
        engine::Log::error("Tournament: a round was played after the final");
        return;
    }
    // The beaten opponent takes the user's old slot. After round 1 the user is in slot 1, the
    // opponent in slot 0 and currentRound is 2, so getLastOpponent() reads slot 0.
    Global::Swap(participants, static_cast<std::size_t>(r - 1), static_cast<std::size_t>(r));
    currentRound = r + 1;

    // The final gives 3 stars, the round before it 2 and the one before that 1; earlier rounds
    // give 0 or less and store nothing.
    const int stars = r - rounds + 3;
    // Must run before the stars are stored, or the venue would already show 3 and a first victory
    // would go unreported.
    if (r == rounds && DataStore::getLevelStars(level) <= 2) reportTournamentAchievement();
    if (stars >= 1) DataStore::setLevelStars(level, stars);

    const int venues = static_cast<int>(Global::levels.size());
    bool allThreeStars = true;
    for (int venue = 1; venue <= venues; ++venue)
        allThreeStars = allThreeStars && DataStore::getLevelStars(venue) > 2;
    if (allThreeStars) SocialUtil::reportFingerMaster();
}

void Tournament::reportTournamentAchievement() const {
    switch (level) {
    case 1: SocialUtil::reportFirstTournament(); break;
    case 2: SocialUtil::reportSecondTournament(); break;
    case 3: SocialUtil::reportThirdTournament(); break;
    case 4: SocialUtil::reportFourthTournament(); break;
    case 5: SocialUtil::reportFifthTournament(); break;
    default: break;
    }
}

void Tournament::setOpponentForThisRound() {
    Participant* opponent = currentRound <= rounds ? slot(currentRound) : nullptr;
    if (!opponent) {
        engine::Log::error("Tournament: no opponent for round " + std::to_string(currentRound));
        return;
    }
    Global::player2 = opponent;
    // Saving comes last, and only once an opponent was found; playRound() itself does not call
    // Save().
    DataStore::Save();
}

Participant* Tournament::slot(int index) const {
    if (index < 0 || index >= static_cast<int>(participants.size())) return nullptr;
    return participants[static_cast<std::size_t>(index)];
}

Participant* Tournament::getLastOpponent() const { return slot(currentRound - 2); }

// Includes the opponent of the current round. After a won final currentRound equals the number of
// slots, so the list is empty.
std::vector<Participant*> Tournament::getOpponentsLeft() const {
    const int first = std::max(currentRound, 0);
    if (first >= static_cast<int>(participants.size())) return {};
    return {participants.begin() + first, participants.end()};
}

// For a user knocked out this is the opponent who beat them, not the winner of the final.
// Otherwise it stays null until the user has reached the last slot.
Participant* Tournament::getWinner() const {
    if (playerKickedOut) return slot(currentRound);
    Participant* last = participants.empty() ? nullptr : participants.back();
    return last && last->isUser ? last : nullptr;
}

nlohmann::ordered_json Tournament::dumpState() const {
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    // Empty slots are written as null so that the others keep their positions.
    for (const Participant* p : participants)
        slots.push_back(p ? nlohmann::ordered_json(p->alias) : nlohmann::ordered_json(nullptr));
    return {{"currentRound", currentRound}, {"rounds", rounds}, {"level", level},
            {"participants", std::move(slots)}, {"playerKickedOut", playerKickedOut}};
}

} // namespace game
