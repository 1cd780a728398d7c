#pragma once
// The saved progress: characters played with, stars per venue, the tournament in course,
// the tutorial, return hint and sound settings and two win counters. Held in static state, loaded once
// at start-up and written as one JSON document under "save" of the settings store when a
// caller asks for Save(). Static only; never instantiated.
//
// A damaged stored document never stops the game: what is sound is kept, the rest starts
// from the defaults, one log line names what was dropped, and the original is kept under
// "save.backup" (or "save.backup.2", ... so that no earlier backup is overwritten).

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class Participant;
class Tournament;

class DataStore {
public:
    DataStore() = delete;

    static constexpr std::string_view SAVE_KEY = "save";
    static constexpr std::string_view BACKUP_KEY = "save.backup";

    static void Save();
    // Never flushes: a backup of a damaged document reaches the disk with the next Save,
    // which is also the first moment the original is overwritten.
    static void Load();
    static std::string BuildJSON();
    static void ParseJSON(std::string_view data);
    static nlohmann::ordered_json ToTournament(const Tournament* t);
    // Null for JSON null and for anything that is not a sound saved tournament for the
    // current savedLevel and savedPlayer (then *problem says why, when given).
    static std::shared_ptr<Tournament> FromTournament(const nlohmann::ordered_json& value,
                                                      std::string* problem = nullptr);
    static void CreateDefaults();

    static bool isFirstTime() { return firstTime; }
    static void setFirstTime(bool ft) { firstTime = ft; }
    // The hint on returning a ball, due until the user's first return.
    static bool isReturnHintDue() { return returnHint; }
    static void setReturnHintDue(bool due) { returnHint = due; }
    static bool isMuted() { return muted; }
    static void setMuted(bool mut) { muted = mut; }
    static bool isSaved() { return saved; }
    static int getSavedLevel() { return savedLevel; }
    static std::shared_ptr<Tournament> getSavedTournament() { return savedTournament; }
    // The roster entry at savedPlayer; null while the roster is not built.
    static Participant* getSavedPlayer();
    static void setSavedLevel(int lvl);
    static void setSavedPlayer(int plyr);
    // Stores a deep copy through the document form (none for none).
    static void setSavedTournament(const Tournament* trn);
    static void resetSavedGame();
    static void markAsPlayed(int index);
    static bool hasPlayedWith(int index);
    // Venue numbers count from 1; an unknown venue has 0 stars and cannot earn any.
    static int getLevelStars(int a_tournament);
    static void setLevelStars(int a_level, int a_stars);

    // The in-memory fields under their own names, for state dumps.
    static nlohmann::ordered_json dumpState();

    // Test-only: the defaults, as on a new installation before Load.
    static void resetForTests() { CreateDefaults(); }

    static int partidosGanados;
    static int torneosGanados;
    // One more won match or tournament. The counters stop at the largest int: a count that
    // wrapped would be saved and reported to the leaderboard as a negative number.
    static void countMatchWon();
    static void countTournamentWon();

private:
    static void keepBackup(std::string_view original, const std::vector<std::string>& problems);

    static std::vector<bool> playersPlayed;
    static std::array<int, 5> tournamentResults;
    static bool saved;
    static int savedLevel;
    static int savedPlayer;
    static std::shared_ptr<Tournament> savedTournament;
    static bool firstTime;
    static bool muted;
    static bool returnHint;
};

} // namespace game
