#pragma once
// The game context: what outlives a scene and how the screens and the match pass on the
// user's choices (the user's character, the opponent, the venue, the tournament in
// course), plus the catalogues it owns for the life of the process: the 26 roster
// entries and the five venues. Static only; never instantiated.

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

class Level;
class OrvoScores;
class Participant;
class Tournament;

class Global {
public:
    Global() = delete;

    static Participant* player1;
    static Participant* player2;
    static int level;
    static std::array<std::string, 5> tournamentNames;
    static std::shared_ptr<Tournament> tournament;
    static std::vector<std::shared_ptr<Level>> levels;
    static std::unique_ptr<OrvoScores> mScores;
    // The music source that survives scene loads; empty until the main menu registers one.
    static engine::Ref<engine::AudioSource> musicaLoop;

    // The roster, in table order; empty until initParticipants(). The entries never move
    // or die once built, so pointers to them stay valid for the whole process.
    static const std::vector<Participant*>& participants();

    // Runs the start-up sequence once per process: venue 1, the venue names, the
    // achievements client, the roster, the venue list, then the save data.
    static void ensureInitialised();

    static void initParticipants();
    static void initLevels();
    // Throws std::out_of_range outside 0..25 (callers only pass valid indices).
    static Participant* getParticipant(int a_participantId);
    // Null when no entry has that alias.
    static Participant* getParticipant(std::string_view a_alias);
    // 0 when no entry has that alias, so an unknown entrant is stored as entry 0.
    static int getParticipantIndex(std::string_view a_alias);
    static void resetParticipants();

    template <class List>
    static void Move(List& list, std::size_t index, std::size_t movedIndex) {
        auto item = list[index];
        list.erase(std::find(list.begin(), list.end(), item));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(movedIndex), item);
    }

    template <class List>
    static void Swap(List& list, std::size_t index, std::size_t swapIndex) {
        using std::swap;
        swap(list[index], list[swapIndex]);
    }

    // player1, player2 (aliases or null), level and the tournament, for state dumps.
    static nlohmann::ordered_json dumpState();

    // Test-only: back to the state before the first ensureInitialised(). The roster
    // entries themselves survive (their flags are cleared) so their identity never changes.
    static void resetForTests();

private:
    static bool s_initialised;
};

} // namespace game
