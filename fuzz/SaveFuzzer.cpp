// libFuzzer target: any bytes as the stored "save" document. Loading must never crash,
// must leave the save data within its ranges, and must give a state whose own document
// loads back unchanged without being reported as damaged.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"

namespace {

using Json = nlohmann::ordered_json;
using game::DataStore;

// Running count of damage reports seen in the log. It is never reset; a load is judged by
// comparing the count before and after it.
int g_damagedLines = 0;

[[noreturn]] void fail(const char* what, const std::string& doc) {
    std::fprintf(stderr, "invariant broken: %s\nstate: %s\n", what, doc.c_str());
    std::abort();
}

void check(bool ok, const char* what, const std::string& doc) {
    if (!ok) fail(what, doc);
}

bool inRange(const Json& v, std::int64_t lo, std::int64_t hi) {
    return v.is_number_integer() && v.get<std::int64_t>() >= lo && v.get<std::int64_t>() <= hi;
}

// Inspects the state through the document built from it, then feeds that document back through
// Load. The DataStore fields are static, so the second load overwrites the state just inspected;
// `built` is what remains to compare with.
void checkState() {
    const std::string built = DataStore::BuildJSON();
    // With exceptions turned off, a syntax error gives a discarded value, which the next check
    // reports together with the text.
    const Json doc = Json::parse(built, nullptr, false);
    check(!doc.is_discarded() && doc.is_object() && doc.size() == 11, "document shape", built);
    const char* keys[] = {"playersPlayed", "tournamentResults", "saved", "savedLevel", "savedPlayer",
                          "savedTournament", "firstTime", "muted", "partidosGanados", "torneosGanados", "returnHint"};
    // ordered_json iterates in insertion order, so this pins the order in which BuildJSON writes.
    // The size check above keeps i within the 11 keys.
    std::size_t i = 0;
    for (const auto& [key, value] : doc.items()) check(key == keys[i++], "key order", built);

    check(doc["playersPlayed"].is_array() && doc["playersPlayed"].size() == 26, "playersPlayed size", built);
    for (const auto& v : doc["playersPlayed"]) check(v.is_boolean(), "playersPlayed element", built);
    check(doc["tournamentResults"].is_array() && doc["tournamentResults"].size() == 5, "stars size", built);
    for (const auto& v : doc["tournamentResults"]) check(inRange(v, 0, 3), "stars range", built);
    const bool saved = doc["saved"].get<bool>();
    // Level 0 is acceptable only while no game is saved; a saved game needs a real venue.
    check(inRange(doc["savedLevel"], saved ? 1 : 0, 5), "savedLevel range", built);
    check(inRange(doc["savedPlayer"], 0, 25), "savedPlayer range", built);
    check(inRange(doc["partidosGanados"], 0, INT32_MAX), "partidosGanados range", built);
    check(inRange(doc["torneosGanados"], 0, INT32_MAX), "torneosGanados range", built);

    const auto t = DataStore::getSavedTournament();
    check(doc["savedTournament"].is_null() == !t, "tournament presence", built);
    if (t) {
        check(t->rounds == 7 && t->participants.size() == 8, "tournament size", built);
        // Round 8 is one past the last of the 7 rounds, the state of a tournament that has been
        // won.
        check(t->currentRound >= 1 && t->currentRound <= 8, "currentRound range", built);
        check(t->level >= 1 && t->level <= 5 && t->level == DataStore::getSavedLevel(), "tournament level", built);
        check(!t->playerKickedOut, "restored as lost", built);
        for (std::size_t a = 0; a < 8; ++a) {
            check(t->participants[a] != nullptr, "empty slot", built);
            // Compares pointers, not contents: a restored entrant must be the very object the
            // roster holds, which also makes the pointer comparison below a test for duplicates.
            check(t->participants[a] == game::Global::getParticipant(t->participants[a]->alias), "not a roster entry", built);
            for (std::size_t b = a + 1; b < 8; ++b) check(t->participants[a] != t->participants[b], "entrant twice", built);
        }
        check(t->participants[static_cast<std::size_t>(t->currentRound - 1)] == DataStore::getSavedPlayer(),
              "user's slot", built);
    }

    // The state's own document is sound: it loads back to the same document, undamaged.
    auto& store = engine::SettingsStore::active();
    store.setString(DataStore::SAVE_KEY, built);
    const int damagedBefore = g_damagedLines;
    DataStore::Load();
    check(g_damagedLines == damagedBefore, "own document reported as damaged", built);
    check(DataStore::BuildJSON() == built, "own document does not round-trip", built);
}

} // namespace

// libFuzzer calls this once, before the first input. Subscribing for every input instead would
// count each damage line several times.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEcho(false);
    engine::Log::subscribe([](engine::LogLevel, std::string_view line) {
        // Tied to the wording of the warning in DataStore::keepBackup. If that text changes, the
        // count stays at zero and both checks built on it pass without testing anything.
        if (line.find("Save data damaged") != std::string_view::npos) ++g_damagedLines;
    });
    game::Global::ensureInitialised();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh store per input, so backups of earlier inputs do not pile up.
    auto store = std::make_shared<engine::MemorySettingsStore>();
    // Must precede Load, which reads whichever store is active.
    engine::SettingsStore::setActive(store);
    // Depends on the input alone, so replaying an input starts from the same seed.
    engine::Random::seed(size);
    // Built from pointer and length, so NUL bytes inside the input are kept.
    const std::string original(reinterpret_cast<const char*>(data), size);
    store->setString(DataStore::SAVE_KEY, original);
    const int damagedBefore = g_damagedLines;

    DataStore::Load();

    // A damaged document is kept, unchanged, under a backup key.
    if (g_damagedLines != damagedBefore) {
        check(store->getString(DataStore::BACKUP_KEY) == original, "backup differs from the original",
              DataStore::BuildJSON());
    }
    // Comes last because it replaces the stored document with the state's own and loads again;
    // whatever concerns the original input has to be checked before.
    checkState();
    return 0;
}
