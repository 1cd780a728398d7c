/*
 * Puts damaged, cut-off or incomplete save texts into the settings store and checks what the game
 * makes of them at start-up. The table-driven tests write a text under "save", let
 * Global::ensureInitialised load it, and compare DataStore::BuildJSON with the example document
 * after the row's own edit, so a row states only its difference from the example. They also check
 * the log line and the copy kept under "save.backup". The last test follows the numbering of
 * further backups. The text has to be stored before the initialising call, because that call loads
 * it.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "tests/game/career/support/CareerFixture.h"
#include "tests/game/career/support/SaveDocuments.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using Edit = void (*)(Json&);

using DataStoreDamagedSave = testing::CareerFixture;

// Parses anew on each call, so an edit made for one row cannot reach the next. ordered_json keeps
// the members in document order, which the tests need because they compare dumped text.
Json example() { return Json::parse(testing::kExampleSave); }

// The state when there is no game to resume: the level goes back to 1, not 0, while stars,
// counters and flags stay as they are. Rows use it both as an expected result and to prepare an
// input.
void noSavedGame(Json& d) {
    d["saved"] = false;
    d["savedLevel"] = 1;
    d["savedPlayer"] = 0;
    d["savedTournament"] = nullptr;
}

// Each stored document is loaded at start-up. What is sound is kept, the rest starts from
// the defaults; a damaged document gives one log line naming what was dropped and is kept,
// unchanged, under "save.backup". A missing simple key is no damage: it reads as 0/false.
TEST_F(DataStoreDamagedSave, LoadKeepsWhatIsSoundAndBacksUpTheRest) {
    // A row gives its input either as `raw` or as `damage`, and leaves the other null. Raw text
    // serves for input that is no JSON object at all; an edit is enough where a single member is
    // wrong.
    struct Row {
        const char* name;
        const char* raw;   // the stored text, or null for the example document after `damage`
        Edit damage;
        Edit expected;     // applied to the example document: the state after loading
        const char* dropped;  // fragment of the log line; null when nothing is damaged
    };
    // How much is lost depends on the member. One wrong element costs the whole of playersPlayed,
    // but stars are judged one by one: {3, 4, -1, 2, "3"} loads as {3, 0, 0, 2, 0}, since 4 and -1
    // lie outside 0..3 and "3" is text. A faulty tournament becomes null as a whole. A savedPlayer
    // of 30 clears the saved game, while 8 is a valid index that clashes with the draw, so only
    // the tournament goes.
    const Row rows[] = {
        {"not JSON", R"({"playersPlayed":[tru)", nullptr,
         [](Json& d) { d = Json::parse(testing::kDefaultSave); }, "everything (not valid JSON)"},
        {"empty text", "", nullptr, [](Json& d) { d = Json::parse(testing::kDefaultSave); }, "not valid JSON"},
        {"an array", "[1,2,3]", nullptr, [](Json& d) { d = Json::parse(testing::kDefaultSave); },
         "everything (not a JSON object)"},
        {"no playersPlayed", nullptr, [](Json& d) { d.erase("playersPlayed"); },
         [](Json& d) { d["playersPlayed"] = Json(std::vector<bool>(26, false)); }, "playersPlayed (missing)"},
        {"playersPlayed too short", nullptr, [](Json& d) { d["playersPlayed"].erase(0); },
         [](Json& d) { d["playersPlayed"] = Json(std::vector<bool>(26, false)); }, "playersPlayed (not an array of 26)"},
        {"playersPlayed holds a number", nullptr, [](Json& d) { d["playersPlayed"][3] = 1; },
         [](Json& d) { d["playersPlayed"] = Json(std::vector<bool>(26, false)); }, "playersPlayed (an element"},
        {"no tournamentResults", nullptr, [](Json& d) { d.erase("tournamentResults"); },
         [](Json& d) { d["tournamentResults"] = {0, 0, 0, 0, 0}; }, "tournamentResults (missing)"},
        {"tournamentResults too long", nullptr, [](Json& d) { d["tournamentResults"].push_back(3); },
         [](Json& d) { d["tournamentResults"] = {0, 0, 0, 0, 0}; }, "tournamentResults (not an array of 5)"},
        {"stars out of range", nullptr, [](Json& d) { d["tournamentResults"] = {3, 4, -1, 2, "3"}; },
         [](Json& d) { d["tournamentResults"] = {3, 0, 0, 2, 0}; }, "tournamentResults[1]"},
        {"no savedTournament", nullptr, [](Json& d) { d.erase("savedTournament"); },
         [](Json& d) { d["savedTournament"] = nullptr; }, "savedTournament (missing)"},
        {"savedTournament is a number", nullptr, [](Json& d) { d["savedTournament"] = 5; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "savedTournament (not an object)"},
        {"no participants", nullptr, [](Json& d) { d["savedTournament"].erase("participants"); },
         [](Json& d) { d["savedTournament"] = nullptr; }, "savedTournament (no participants)"},
        {"seven participants", nullptr, [](Json& d) { d["savedTournament"]["participants"].erase(7); },
         [](Json& d) { d["savedTournament"] = nullptr; }, "participants is not an array of 8"},
        {"roster index 26", nullptr, [](Json& d) { d["savedTournament"]["participants"][7] = 26; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "a roster index is not 0..25"},
        {"roster index -1", nullptr, [](Json& d) { d["savedTournament"]["participants"][0] = -1; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "a roster index is not 0..25"},
        {"roster index as text", nullptr, [](Json& d) { d["savedTournament"]["participants"][4] = "14"; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "a roster index is not 0..25"},
        {"an entrant twice", nullptr, [](Json& d) { d["savedTournament"]["participants"][7] = 19; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "an entrant appears twice"},
        {"savedPlayer is an opponent still to meet", nullptr, [](Json& d) { d["savedPlayer"] = 8; },
         [](Json& d) { d["savedPlayer"] = 8; d["savedTournament"] = nullptr; }, "savedPlayer is also an opponent still to meet"},
        {"currentRound past the final", nullptr, [](Json& d) { d["savedTournament"]["currentRound"] = 9; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "currentRound is not 1..8"},
        {"currentRound 0", nullptr, [](Json& d) { d["savedTournament"]["currentRound"] = 0; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "currentRound is not 1..8"},
        {"rounds 6", nullptr, [](Json& d) { d["savedTournament"]["rounds"] = 6; },
         [](Json& d) { d["savedTournament"] = nullptr; }, "rounds is not 7"},
        {"savedLevel 6", nullptr, [](Json& d) { d["savedLevel"] = 6; }, noSavedGame, "savedLevel (6 out of range)"},
        {"savedPlayer 30", nullptr, [](Json& d) { d["savedPlayer"] = 30; }, noSavedGame, "savedPlayer (30 out of range)"},
        {"saved is text", nullptr, [](Json& d) { d["saved"] = "true"; }, noSavedGame, "saved (not true/false)"},
        {"saved game without savedLevel", nullptr, [](Json& d) { d.erase("savedLevel"); }, noSavedGame,
         "saved (no venue in savedLevel to resume)"},
        {"negative counter", nullptr, [](Json& d) { d["partidosGanados"] = -3; },
         [](Json& d) { d["partidosGanados"] = 0; }, "partidosGanados (-3 out of range)"},
        {"counter beyond int", nullptr, [](Json& d) { d["torneosGanados"] = 1e12; },
         [](Json& d) { d["torneosGanados"] = 0; }, "torneosGanados"},
        {"counter as text", nullptr, [](Json& d) { d["torneosGanados"] = "1"; },
         [](Json& d) { d["torneosGanados"] = 0; }, "torneosGanados (not a whole number)"},
        {"firstTime as a number", nullptr, [](Json& d) { d["firstTime"] = 0; },
         [](Json& d) { d["firstTime"] = true; }, "firstTime (not true/false)"},
        {"returnHint as a number", nullptr, [](Json& d) { d["returnHint"] = 1; },
         [](Json& d) { d["returnHint"] = true; }, "returnHint (not true/false)"},
        {"muted is null", nullptr, [](Json& d) { d["muted"] = nullptr; },
         [](Json& d) { d["muted"] = false; }, "muted (not true/false)"},
        // No damage: the zero-value rule, whole numbers written as 14.0, a finished tournament.
        {"simple keys missing", nullptr,
         [](Json& d) {
             // Sets savedTournament to null before the erasing starts. That key has to stay in the
             // document, because a missing savedTournament counts as damage and this row expects
             // none.
             noSavedGame(d);
             for (const char* key : {"saved", "savedLevel", "savedPlayer", "firstTime", "muted",
                                     "partidosGanados", "torneosGanados", "returnHint"})
                 d.erase(key);
         },
         [](Json& d) {
             noSavedGame(d);
             // A missing level reads as 0, which differs from the 1 that a cleared or new game
             // has.
             d["savedLevel"] = 0;
             // Missing gives false here, whereas a firstTime of the wrong type falls back to the
             // default, true. The two cases must not be merged in the loader.
             d["firstTime"] = false;
             d["partidosGanados"] = 0;
             d["torneosGanados"] = 0;
         },
         nullptr},
        {"tournament keys missing keep 1 and 7", nullptr,
         [](Json& d) {
             // Round 1 leaves more opponents ahead than the example's round 3. The saved player is
             // changed along with it, because a saved player found among the opponents still to
             // meet would drop the tournament.
             d["savedPlayer"] = 19;
             d["savedTournament"].erase("currentRound");
             d["savedTournament"].erase("rounds");
         },
         [](Json& d) {
             d["savedPlayer"] = 19;
             // Only the round needs an edit: the example already has 7 rounds, the one value the
             // loader accepts.
             d["savedTournament"]["currentRound"] = 1;
         },
         nullptr},
        {"whole numbers with a fraction part", nullptr, [](Json& d) { d["partidosGanados"] = 14.0; }, [](Json&) {},
         nullptr},
        {"a won tournament stored after the saved game was cleared", nullptr,
         [](Json& d) {
             // The saved player is now 0, who is not in the draw below. That is accepted, so a
             // loader must not demand that the saved player be an entrant.
             noSavedGame(d);
             // Round 8 is one past the 7 rounds and means that the tournament is over. It is the
             // upper end of the accepted range 1..8; the row with round 9 shows the first value
             // refused.
             d["savedTournament"] = {{"currentRound", 8}, {"rounds", 7}, {"participants", {19, 22, 8, 14, 6, 2, 4, 12}}};
         },
         [](Json& d) {
             noSavedGame(d);
             d["savedTournament"] = {{"currentRound", 8}, {"rounds", 7}, {"participants", {19, 22, 8, 14, 6, 2, 4, 12}}};
         },
         nullptr},
        {"a tournament without savedPlayer", nullptr, [](Json& d) { d.erase("savedPlayer"); },
         [](Json& d) { d["savedPlayer"] = 0; }, nullptr},
        {"a won tournament", nullptr,
         [](Json& d) { d["savedTournament"]["currentRound"] = 8; d["savedTournament"]["participants"] = {2, 3, 4, 5, 6, 7, 8, 12}; },
         [](Json& d) { d["savedTournament"]["currentRound"] = 8; d["savedTournament"]["participants"] = {2, 3, 4, 5, 6, 7, 8, 12}; },
         nullptr},
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The framework has already called SetUp once before the body and calls TearDown once
        // after it. With the calls made here, both run twice in a row at the ends of the test, so
        // the fixture has to stand that.
        SetUp();  // every row is a new installation with only this document stored
        Json input = example();
        if (r.damage) r.damage(input);
        // Kept as the exact text, since the backup and the untouched "save" entry are both
        // compared with it further down.
        const std::string stored = r.raw ? std::string(r.raw) : input.dump();
        store->setString("save", stored);
        // Drops lines from the set-up, so the counts below cover the load alone.
        log.clear();

        Global::ensureInitialised();

        // The edits assign to members that exist already, which leaves their order alone. The
        // comparison can therefore be made on text, and it also checks key order and number
        // format: 14.0 must come back as 14.
        Json expected = example();
        r.expected(expected);
        EXPECT_EQ(DataStore::BuildJSON(), expected.dump());
        if (r.dropped) {
            // One line per load, not per fault: the row with three bad stars still expects a count
            // of 1.
            EXPECT_EQ(log.count("Save data damaged"), 1u);
            // The message calls back() only if there is a line, since back() on an empty container
            // is undefined.
            EXPECT_TRUE(log.contains(r.dropped)) << (log.lines().empty() ? "" : log.lines().back());
            EXPECT_EQ(store->getString("save.backup"), stored);
        } else {
            // The message is built only when the check fails, and then the log holds at least the
            // line that was counted, so back() needs no guard here.
            EXPECT_EQ(log.count("damaged"), 0u) << log.lines().back();
            EXPECT_FALSE(store->hasKey("save.backup"));
        }
        // Nothing is overwritten before the next Save, and that Save writes a sound document.
        EXPECT_EQ(store->getString("save"), stored);
        // Null for the rows that lose their tournament, so the check on the user mark runs only
        // where a draw was restored.
        if (const auto t = DataStore::getSavedTournament()) {
            ASSERT_EQ(t->participants.size(), 8u);
            // The restore marks the saved player as the user, wherever it stands in the draw.
            for (const Participant* p : Global::participants()) EXPECT_EQ(p->isUser, p == DataStore::getSavedPlayer()) << p->alias;
        }
        DataStore::Save();
        TearDown();
    }
}

// A fault the strict reader stops at costs only the member it is in: every other value is
// kept, the line names what was dropped, and the original is kept as for any damage.
TEST_F(DataStoreDamagedSave, LoadKeepsEveryValueItCanReadAroundAFault) {
    // Swaps the first occurrence of a fragment in the example text. With "{" that is the opening
    // brace, so the new member lands at the very start, before all the values that must survive
    // it.
    const auto replaced = [](std::string_view from, std::string_view to) {
        std::string text(testing::kExampleSave);
        const auto at = text.find(from);
        // Names the fragment if the example no longer contains it; the replace that follows would
        // throw std::out_of_range for such a position.
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Holds finished text instead of an edit, because a Json value cannot produce these inputs: it
    // has one value per key, writes NaN as null and refuses to dump a string that is not UTF-8.
    struct Row {
        const char* name;
        std::string stored;
        Edit expected;
        const char* dropped;
    };
    // The fault is confined to the smallest part that holds it. 1e999 is too large for a double,
    // so [3,1e999,0,0,0] loses element 1 and keeps the 3 in front of it. With a repeated key the
    // later value wins: false, then true, loads as true.
    const Row rows[] = {
        {"a bad byte in an unrelated key", replaced("{", "{\"n\xFFte\":1,"), [](Json&) {},
         "a member whose key is not UTF-8 text"},
        {"a lone surrogate in an unrelated key", replaced("{", R"({"\ud800":true,)"), [](Json&) {},
         "a member whose key is not UTF-8 text"},
        {"NaN as a counter", replaced("\"partidosGanados\":14", "\"partidosGanados\":NaN"),
         [](Json& d) { d["partidosGanados"] = 0; }, "partidosGanados (not a finite number)"},
        {"1e999 among the stars", replaced("[3,1,0,0,0]", "[3,1e999,0,0,0]"),
         [](Json& d) { d["tournamentResults"] = {3, 0, 0, 0, 0}; }, "tournamentResults[1] (not a finite number)"},
        {"a repeated key", replaced("\"muted\":false", "\"muted\":false,\"muted\":true"),
         [](Json& d) { d["muted"] = true; }, "muted (twice; the last kept)"},
        {"cut off in the tournament", std::string(testing::kExampleSave.substr(0, testing::kExampleSave.find("22,"))),
         [](Json& d) {
             // The text stops inside the list of participants, so the open tournament is given up
             // and both counters start at 0. Everything else must still equal the example.
             d["savedTournament"] = nullptr;
             d["partidosGanados"] = 0;
             d["torneosGanados"] = 0;
         },
         "not valid JSON"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        store->setString("save", r.stored);
        log.clear();

        Global::ensureInitialised();

        Json expected = example();
        r.expected(expected);
        EXPECT_EQ(DataStore::BuildJSON(), expected.dump());
        EXPECT_EQ(log.count("Save data damaged"), 1u);
        EXPECT_TRUE(log.contains(r.dropped)) << (log.lines().empty() ? "" : log.lines().back());
        // The backup is the stored text itself, bad bytes included, and not a new dump of what
        // could be read.
        EXPECT_EQ(store->getString("save.backup"), r.stored);
        TearDown();
    }
}

// A backup takes the first free name: "save.backup", then "save.backup.2", then "save.backup.3".
// An occupied name is left alone, so the oldest text survives.
TEST_F(DataStoreDamagedSave, BackupsNeverReplaceAnEarlierOne) {
    const std::string damagedA = R"({"playersPlayed":7})";
    const std::string damagedB = "not json at all";
    // Must be in place before the first load, so that the plain name is already taken when
    // damagedA needs one.
    store->setString("save.backup", "an older backup");
    store->setString("save", damagedA);
    Global::ensureInitialised();
    EXPECT_EQ(store->getString("save.backup"), "an older backup");
    EXPECT_EQ(store->getString("save.backup.2"), damagedA);
    EXPECT_TRUE(log.contains("kept under \"save.backup.2\""));

    // Loading the same damaged document again (no Save in between) keeps a single copy.
    DataStore::Load();
    EXPECT_FALSE(store->hasKey("save.backup.3"));

    // A different damaged text does get a copy of its own, under the next number, and the copy of
    // damagedA stays as it was.
    store->setString("save", damagedB);
    DataStore::Load();
    EXPECT_EQ(store->getString("save.backup.2"), damagedA);
    EXPECT_EQ(store->getString("save.backup.3"), damagedB);
}

} // namespace
} // namespace game
