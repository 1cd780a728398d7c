/*
 * Holds the player's progress in static fields and moves it to and from one JSON document in the
 * active settings store. A load replaces every field, reading each member separately with a
 * default to fall back on, except that damage to the saved flag, level or player discards the
 * saved game as a whole. If anything was lost, the original text is copied to a backup key and the
 * losses are logged. The setters change memory only; Save is what writes. A tournament is kept as
 * a checked copy, rebuilt through the same JSON form that is stored.
 */
#include "game/career/DataStore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/JsonSalvage.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/RosterTable.h"
#include "game/career/SaveReader.h"
#include "game/career/Tournament.h"
#include "game/career/VenueTable.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kRosterSize = RosterTable::SIZE;
constexpr int kVenues = VenueTable::SIZE;
// The only tournament shape the game creates; anything else was not written by it.
constexpr int kRounds = 7;

bool validVenue(int venue) { return venue >= 1 && venue <= kVenues; }

// Reads an optional whole-number member of a saved tournament; `fallback` when missing.
std::optional<std::int64_t> memberOr(const Json& object, const char* key, std::int64_t fallback) {
    // Missing and unreadable are kept apart: a missing member yields the fallback, while an empty
    // result from wholeNumber is passed on for the caller to refuse.
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    return SaveReader::wholeNumber(*it);
}

} // namespace

// These initial values equal what CreateDefaults sets, so code that runs before Load sees a new
// player's state.
std::vector<bool> DataStore::playersPlayed(kRosterSize, false);
std::array<int, 5> DataStore::tournamentResults{};
bool DataStore::saved = false;
int DataStore::savedLevel = 1;
int DataStore::savedPlayer = 0;
std::shared_ptr<Tournament> DataStore::savedTournament;
bool DataStore::firstTime = true;
bool DataStore::returnHint = true;
bool DataStore::muted = false;
int DataStore::partidosGanados = 0;
int DataStore::torneosGanados = 0;

namespace {
// Stops at the maximum: signed overflow is undefined, and a negative count would fall outside the
// range ParseJSON accepts.
void countOne(int& counter) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
}
} // namespace

void DataStore::countMatchWon() { countOne(partidosGanados); }
void DataStore::countTournamentWon() { countOne(torneosGanados); }

void DataStore::Save() {
    auto& store = engine::SettingsStore::active();
    store.setString(SAVE_KEY, BuildJSON());
    store.flush();
}

void DataStore::Load() {
    auto& store = engine::SettingsStore::active();
    // No stored document means a new player, not damage, so no backup is made.
    if (store.hasKey(SAVE_KEY))
        ParseJSON(store.getString(SAVE_KEY));
    else
        CreateDefaults();
}

// Keys are written in the order they are assigned here, and SaveFuzzer checks that order. A new
// field also has to be read in ParseJSON and reset in CreateDefaults, or a load would leave its
// old value standing.
std::string DataStore::BuildJSON() {
    Json doc;
    doc["playersPlayed"] = playersPlayed;
    doc["tournamentResults"] = tournamentResults;
    doc["saved"] = saved;
    doc["savedLevel"] = savedLevel;
    doc["savedPlayer"] = savedPlayer;
    doc["savedTournament"] = ToTournament(savedTournament.get());
    doc["firstTime"] = firstTime;
    doc["muted"] = muted;
    doc["partidosGanados"] = partidosGanados;
    doc["torneosGanados"] = torneosGanados;
    doc["returnHint"] = returnHint;
    return doc.dump();
}

void DataStore::ParseJSON(std::string_view data) {
    // Every value that can be read is kept: a stray byte, a NaN or a repeated key costs only
    // the member it is in.
    engine::JsonSalvage::Result salvage = engine::JsonSalvage::read(data);
    const Json& doc = salvage.value;
    // An empty object that parsed without error goes on and takes the defaults member by member;
    // an empty one with a syntax error means that nothing could be salvaged.
    if (!doc.is_object() || (doc.empty() && salvage.syntaxError)) {
        CreateDefaults();
        keepBackup(data, {salvage.syntaxError ? "everything (not valid JSON)" : "everything (not a JSON object)"});
        return;
    }

    SaveReader in(doc);
    // Recorded before any member is read, so a loss during salvage leads to a backup even when all
    // that remains is sound.
    for (std::string& what : salvage.dropped) in.drop(std::move(what));
    if (auto v = in.flags("playersPlayed", kRosterSize))
        playersPlayed = std::move(*v);
    else
        playersPlayed.assign(kRosterSize, false);
    // Cleared first, so that stars from an earlier load do not survive when the member yields no
    // list.
    tournamentResults.fill(0);
    if (auto v = in.integers("tournamentResults", tournamentResults.size(), 0, 3, 0))
        std::copy(v->begin(), v->end(), tournamentResults.begin());
    // The saved game is one unit: if any of its keys is damaged it cannot be resumed as it
    // was, so it is dropped as a whole. 0 is a venue number of no saved game (a missing key).
    const std::size_t problemsBefore = in.problems().size();
    saved = in.boolean("saved", false);
    savedLevel = in.integer("savedLevel", 0, kVenues, 1);
    savedPlayer = in.integer("savedPlayer", 0, static_cast<int>(kRosterSize) - 1, 0);
    // Settled before the tournament is read: a bad tournament alone costs only itself, and the
    // saved level and player stay.
    const bool savedGameDamaged = in.problems().size() != problemsBefore;
    savedTournament.reset();
    // FromTournament checks against savedLevel and savedPlayer, so both must have been loaded by
    // now. A null tournament beside a damaged saved game is not reported, as nothing was lost
    // there.
    if (const Json* t = in.required("savedTournament")) {
        std::string problem;
        if (savedGameDamaged && !t->is_null())
            problem = "its saved game is damaged";
        else
            savedTournament = FromTournament(*t, &problem);
        if (!problem.empty()) in.drop("savedTournament (" + problem + ")");
    }
    firstTime = in.boolean("firstTime", true);
    muted = in.boolean("muted", false);
    partidosGanados = in.integer("partidosGanados", 0, std::numeric_limits<int>::max(), 0);
    torneosGanados = in.integer("torneosGanados", 0, std::numeric_limits<int>::max(), 0);
    // Missing in documents from before the hint existed: their players have played already.
    returnHint = in.boolean("returnHint", true);

    if (savedGameDamaged) {
        resetSavedGame();
    } else if (saved && !validVenue(savedLevel)) {
        // Continue would open venue 0, which does not exist.
        resetSavedGame();
        in.drop("saved (no venue in savedLevel to resume)");
    }
    // Done once, at the end, so one copy and one log line cover every loss.
    if (!in.problems().empty()) keepBackup(data, in.problems());
}

// The level is not written: FromTournament takes it from savedLevel.
Json DataStore::ToTournament(const Tournament* t) {
    if (!t) return nullptr;
    Json slots = Json::array();
    for (const Participant* p : t->participants)
        slots.push_back(p ? Global::getParticipantIndex(p->alias) : 0);
    Json out;
    out["currentRound"] = t->currentRound;
    out["rounds"] = t->rounds;
    out["participants"] = std::move(slots);
    return out;
}

// Checks everything before building, so a refusal leaves no half-filled tournament. Null means no
// tournament and sets no problem; each other refusal returns null with a reason. Missing `rounds`
// and `currentRound` count as 7 and 1. With currentRound 3, slots 3 to 7 hold the opponents still
// to meet; with 8, the tournament is over and that loop has nothing to test.
std::shared_ptr<Tournament> DataStore::FromTournament(const Json& value, std::string* problem) {
    auto fail = [problem](std::string why) -> std::shared_ptr<Tournament> {
        if (problem) *problem = std::move(why);
        return nullptr;
    };
    if (value.is_null()) return nullptr;
    if (!value.is_object()) return fail("not an object");
    if (!validVenue(savedLevel)) return fail("no venue in savedLevel");

    const auto rounds = memberOr(value, "rounds", kRounds);
    if (!rounds || *rounds != kRounds) return fail("rounds is not 7");
    const auto currentRound = memberOr(value, "currentRound", 1);
    if (!currentRound || *currentRound < 1 || *currentRound > kRounds + 1)
        return fail("currentRound is not 1..8");

    const auto it = value.find("participants");
    if (it == value.end()) return fail("no participants");
    if (!it->is_array() || it->size() != kRounds + 1) return fail("participants is not an array of 8");
    std::vector<int> indices;
    indices.reserve(it->size());
    for (const auto& element : *it) {
        const auto index = SaveReader::wholeNumber(element);
        // Compared as 64-bit values before the cast to int below, so a huge number cannot wrap
        // into a valid index.
        if (!index || *index < 0 || *index >= static_cast<std::int64_t>(kRosterSize))
            return fail("a roster index is not 0..25");
        if (std::find(indices.begin(), indices.end(), *index) != indices.end())
            return fail("an entrant appears twice");
        indices.push_back(static_cast<int>(*index));
    }
    // The restored tournament marks the saved player as the user whatever slot holds it: a
    // won tournament is stored after the saved game was cleared (savedPlayer 0), and an older
    // document may lack savedPlayer. Only a saved player still to be met as an opponent
    // would make a match against itself.
    for (std::size_t slot = static_cast<std::size_t>(*currentRound); slot < indices.size(); ++slot)
        if (indices[slot] == savedPlayer) return fail("savedPlayer is also an opponent still to meet");

    auto t = std::make_shared<Tournament>(savedLevel);
    t->currentRound = static_cast<int>(*currentRound);
    t->rounds = static_cast<int>(*rounds);
    // Whatever the constructor put in the slots is discarded, so exactly the eight checked
    // entrants remain, in document order.
    t->participants.clear();
    for (int index : indices) t->participants.push_back(Global::getParticipant(index));
    return t;
}

// Resets memory only; the store keeps its document until the next Save.
void DataStore::CreateDefaults() {
    playersPlayed.assign(kRosterSize, false);
    tournamentResults.fill(0);
    partidosGanados = 0;
    torneosGanados = 0;
    resetSavedGame();
    firstTime = true;
    muted = false;
    saved = false;
    returnHint = true;
}

// The index is checked here because setSavedPlayer stores any number; outside the roster the
// result is null.
Participant* DataStore::getSavedPlayer() {
    const auto& roster = Global::participants();
    if (savedPlayer < 0 || savedPlayer >= static_cast<int>(roster.size())) return nullptr;
    return roster[static_cast<std::size_t>(savedPlayer)];
}

// Marks a game as saved as a side effect, as setSavedPlayer does. The level should be a venue
// number from 1 up: with another one setSavedTournament refuses, and the next load drops the saved
// game.
void DataStore::setSavedLevel(int lvl) {
    saved = true;
    savedLevel = lvl;
}

void DataStore::setSavedPlayer(int plyr) {
    saved = true;
    savedPlayer = plyr;
}

// Call after setSavedLevel and setSavedPlayer, since the copy takes its level from the one and is
// checked against the other. Later changes to `trn` do not reach the copy.
void DataStore::setSavedTournament(const Tournament* trn) {
    if (!trn) {
        savedTournament.reset();
        return;
    }
    std::string problem;
    // A refused tournament also clears the one held before; the error log is the only sign of it
    // to the caller.
    savedTournament = FromTournament(ToTournament(trn), &problem);
    if (!problem.empty()) engine::Log::error("Could not store the tournament: " + problem);
}

void DataStore::resetSavedGame() {
    saved = false;
    savedPlayer = 0;
    savedLevel = 1;
    savedTournament.reset();
}

// Indices outside the roster are ignored, and hasPlayedWith answers false for them.
void DataStore::markAsPlayed(int index) {
    if (index >= 0 && index < static_cast<int>(playersPlayed.size()))
        playersPlayed[static_cast<std::size_t>(index)] = true;
}

bool DataStore::hasPlayedWith(int index) {
    return index >= 0 && index < static_cast<int>(playersPlayed.size()) &&
           playersPlayed[static_cast<std::size_t>(index)];
}

// Venues count from 1 and the array from 0: venue 3 is element 2. An unknown venue has no stars.
int DataStore::getLevelStars(int a_tournament) {
    if (!validVenue(a_tournament)) return 0;
    return tournamentResults[static_cast<std::size_t>(a_tournament - 1)];
}

void DataStore::setLevelStars(int a_level, int a_stars) {
    if (!validVenue(a_level)) return;
    int& stored = tournamentResults[static_cast<std::size_t>(a_level - 1)];
    // Stars only rise: with 2 stored, a result of 1 changes nothing and 3 replaces it.
    if (a_stars > stored) stored = a_stars;
}

Json DataStore::dumpState() {
    Json state;
    state["playersPlayed"] = playersPlayed;
    state["tournamentResults"] = tournamentResults;
    state["saved"] = saved;
    state["savedLevel"] = savedLevel;
    state["savedPlayer"] = savedPlayer;
    // Uses the tournament's own dump instead of ToTournament, so this result is not the stored
    // document.
    state["savedTournament"] = savedTournament ? savedTournament->dumpState() : Json(nullptr);
    state["firstTime"] = firstTime;
    state["muted"] = muted;
    state["partidosGanados"] = partidosGanados;
    state["torneosGanados"] = torneosGanados;
    state["returnHint"] = returnHint;
    return state;
}

void DataStore::keepBackup(std::string_view original, const std::vector<std::string>& problems) {
    const std::string key = engine::SettingsStore::active().keepCopy(BACKUP_KEY, original);
    // SaveFuzzer recognises damage by the opening words of this line, so the two must change
    // together.
    std::string line = "Save data damaged; dropped ";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        if (i) line += ", ";
        line += problems[i];
    }
    // Names the key that keepCopy returned, not BACKUP_KEY, so the line points at the copy just
    // made.
    line += "; the stored document is kept under \"" + key + "\"";
    engine::Log::warning(line);
}

} // namespace game
