/*
 * Checks the game-wide state that matches and the career share: the roster, the venues, the
 * start-up sequence, two list helpers and the state dump. All of it is reached through static
 * members, so what one call sets up is what the next one sees. Start-up has to build the roster
 * before it loads the save, because a saved tournament names its entrants by roster index and is
 * restored to pointers into that roster. Those pointers are compared by identity throughout, which
 * is why the roster records must survive repeated initialisation.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/GameServices.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/presentation/Level.h"
#include "tests/game/career/support/CareerFixture.h"

namespace game {
namespace {

using GlobalTest = testing::CareerFixture;

TEST_F(GlobalTest, RosterLookups) {
    Global::initParticipants();
    ASSERT_EQ(Global::participants().size(), 26u);
    EXPECT_EQ(Global::getParticipant(0)->alias, "dedalez");
    EXPECT_EQ(Global::getParticipant(25)->alias, "roto2");
    EXPECT_EQ(Global::getParticipantIndex("zhitou"), 17);
    EXPECT_EQ(Global::getParticipant("zhitou"), Global::getParticipant(17));
    // Unknown aliases: null by alias, but entry 0 by index; the lookup is case-sensitive.
    for (const char* unknown : {"nobody", "Zhitou", ""}) {
        EXPECT_EQ(Global::getParticipant(std::string(unknown)), nullptr) << unknown;
        // Index 0 is also the real index of "dedalez", so a caller cannot tell a miss from a hit
        // by the index alone; the null from the lookup by alias can.
        EXPECT_EQ(Global::getParticipantIndex(unknown), 0) << unknown;
    }
    // The last valid index is 25, so 26 is the first one past the end.
    EXPECT_THROW(Global::getParticipant(26), std::out_of_range);
}

TEST_F(GlobalTest, RosterTiersAndKeysAreWhatTheDrawNeeds) {
    Global::initParticipants();
    // Indexed by fame, 1 to 3, with slot 0 unused. The two range assertions in the loop leave the
    // test before a bad fame could index outside the array.
    int tiers[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < Global::participants().size(); ++i) {
        const Participant* p = Global::participants()[i];
        ASSERT_GE(p->fame(), 1);
        ASSERT_LE(p->fame(), 3);
        ++tiers[p->fame()];
        EXPECT_TRUE(p->sexo == Participant::HOMBRE || p->sexo == Participant::MUJER) << p->alias;
        EXPECT_FALSE(p->isUser);
        EXPECT_EQ(p->kickedOutInRound, Participant::NOT_KICKED);
        // Tiers are contiguous: 3 for 0..5, 2 for 6..17, 1 for 18..25.
        EXPECT_EQ(p->fame(), i < 6 ? 3 : i < 18 ? 2 : 1) << p->alias;
    }
    EXPECT_EQ(tiers[1], 8);
    EXPECT_EQ(tiers[2], 12);
    EXPECT_EQ(tiers[3], 6);
}

TEST_F(GlobalTest, RosterKeepsItsIdentityAcrossInitsAndResets) {
    Global::initParticipants();
    // Copies the pointers, not the records, so the later comparisons ask whether the roster still
    // consists of the same objects. Global::player1 and restored tournaments point straight at
    // them.
    const std::vector<Participant*> first = Global::participants();
    Global::player1 = Global::getParticipant(12);
    // Gives resetParticipants a flag to clear further down.
    Global::player1->isUser = true;
    Global::initParticipants();
    EXPECT_EQ(Global::participants(), first);
    EXPECT_EQ(Global::player1, Global::getParticipant(12));

    Global::resetParticipants();
    for (const Participant* p : Global::participants()) EXPECT_FALSE(p->isUser) << p->alias;
    // Start-up runs again after this, yet it must find the existing records and not build new
    // ones.
    Global::resetForTests();
    Global::ensureInitialised();
    EXPECT_EQ(Global::participants(), first);
}

TEST_F(GlobalTest, VenuesCountFromOne) {
    Global::initLevels();
    ASSERT_EQ(Global::levels.size(), 5u);
    // venue counts from one as the game does, while levels and tournamentNames are indexed from
    // zero, hence the venue - 1 below.
    struct Row { int venue; const char* name; const char* material; const char* props; const char* skin; };
    const Row rows[] = {
        {1, "London", "PhysicsMaterials/Court Grass", "Prefabs/Referee Chair", "nivel1"},
        {2, "Madrid", "PhysicsMaterials/Court Concrete", "Prefabs/Benches", "nivel2"},
        {3, "Paris", "PhysicsMaterials/Court Clay", "Prefabs/Referee Chair", "nivel3"},
        {4, "Melbourne", "PhysicsMaterials/Court Clay", "Prefabs/Referee Chair", "nivel4"},
        {5, "New York", "PhysicsMaterials/Court Grass", "Prefabs/Referee Chair", "nivel5"},
    };
    for (const Row& r : rows) {
        const Level& level = *Global::levels[static_cast<std::size_t>(r.venue - 1)];
        EXPECT_EQ(level.name, r.name);
        EXPECT_EQ(level.materialPath(), r.material);
        EXPECT_EQ(level.propsPath(), r.props);
        EXPECT_EQ(level.skinPath(), r.skin);
        EXPECT_EQ(level.skinPath(), "nivel" + std::to_string(r.venue));
        EXPECT_EQ(Global::tournamentNames[static_cast<std::size_t>(r.venue - 1)], r.name);
    }
    // A new list replaces the old one; holders of the old records keep valid ones.
    const auto old = Global::levels.front();
    Global::initLevels();
    // old still holds the first record, so the new one cannot have been given the same address and
    // the comparison is reliable.
    EXPECT_NE(Global::levels.front(), old);
    EXPECT_EQ(old->name, "London");
}

TEST_F(GlobalTest, StartUpLoadsTheSaveAfterTheRosterAndStartsTheSignIn) {
    // A saved tournament can only be restored if the roster exists when Load runs.
    store->setString("save",
                     R"({"playersPlayed":[false,false,false,false,false,false,false,false,false,false,false,false,true,)"
                     R"(false,false,false,false,false,false,false,false,false,false,false,false,false],)"
                     R"("tournamentResults":[3,1,0,0,0],"saved":true,"savedLevel":3,"savedPlayer":12,)"
                     R"("savedTournament":{"currentRound":3,"rounds":7,"participants":[19,22,12,8,14,6,2,4]},)"
                     R"("firstTime":false,"muted":false,"partidosGanados":14,"torneosGanados":1})");
    // The state before start-up: the level is already 1 and there is no score service yet.
    EXPECT_EQ(Global::level, 1);
    EXPECT_EQ(Global::mScores, nullptr);
    Global::ensureInitialised();

    // The save names level 3 and player 12, but loading only fills DataStore. The current level,
    // players and tournament keep their starting values.
    EXPECT_EQ(Global::level, 1);
    ASSERT_NE(Global::mScores, nullptr);
    EXPECT_EQ(engine::GameServices::active(), &Global::mScores->client());
    EXPECT_EQ(Global::participants().size(), 26u);
    EXPECT_EQ(Global::levels.size(), 5u);
    EXPECT_EQ(Global::player1, nullptr);
    EXPECT_EQ(Global::player2, nullptr);
    EXPECT_EQ(Global::tournament, nullptr);
    ASSERT_NE(DataStore::getSavedTournament(), nullptr);
    // The third saved entrant is index 12, which must come back as the roster's own record and not
    // as a copy.
    EXPECT_EQ(DataStore::getSavedTournament()->participants[2], Global::getParticipant(12));
    EXPECT_EQ(DataStore::partidosGanados, 14);

    // Once per process: a second call neither reloads nor recreates anything.
    DataStore::partidosGanados = 15;
    OrvoScores* client = Global::mScores.get();
    // The count was just changed from the stored 14 to 15, so a second load would show by putting
    // 14 back.
    Global::ensureInitialised();
    EXPECT_EQ(DataStore::partidosGanados, 15);
    EXPECT_EQ(Global::mScores.get(), client);

    // The device backend signs in offline and finds the ten achievements.
    Global::mScores->client().pump();
    // Both log lines are looked for only after two pumps, so the test does not fix which pump
    // writes which line.
    Global::mScores->client().pump();
    EXPECT_TRUE(log.contains("Authenticated."));
    EXPECT_TRUE(log.contains("Hemos encontrado 10 logros"));
}

// The target index of Move counts in the list after the element has been taken out: moving 0 to 3
// lifts out the 1, leaves 2,3,4,5 and inserts at 3, giving 2,3,4,1,5.
TEST_F(GlobalTest, MoveAndSwap) {
    struct Row { std::size_t from, to; std::vector<int> expected; };
    const Row moves[] = {
        {0, 3, {2, 3, 4, 1, 5}},
        {4, 0, {5, 1, 2, 3, 4}},
        {2, 2, {1, 2, 3, 4, 5}},
    };
    for (const Row& r : moves) {
        std::vector<int> list{1, 2, 3, 4, 5};
        Global::Move(list, r.from, r.to);
        EXPECT_EQ(list, r.expected) << r.from << "->" << r.to;
    }
    // Move takes out the first occurrence of the element, wherever `index` pointed.
    std::vector<int> repeated{7, 1, 7, 2};
    // Index 2 holds a 7, but the 7 at index 0 is the one removed. That leaves 1,7,2, and inserting
    // at 3 gives 1,7,2,7; removing the one at index 2 would have given 7,1,2,7.
    Global::Move(repeated, 2, 3);
    EXPECT_EQ(repeated, (std::vector<int>{1, 7, 2, 7}));

    std::vector<int> list{1, 2, 3};
    Global::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}

TEST_F(GlobalTest, DumpNamesPlayersByAlias) {
    testing::FakeGameServices& services = initialiseWithFake();
    (void)services;
    // Compared as text, so the order of the keys is checked too, and missing players or a missing
    // tournament must appear as null and not be left out.
    EXPECT_EQ(Global::dumpState().dump(),
              R"({"player1":null,"player2":null,"level":1,"tournament":null})");

    DataStore::setSavedLevel(2);
    DataStore::setSavedPlayer(18);
    Global::level = 2;
    Global::player1 = Global::getParticipant(18);
    Global::tournament = std::make_shared<Tournament>(2);
    // Fills Global::player2. In the first round the user is entry 0 and meets entry 1, so the
    // expected alias below is read from the tournament and not written out.
    Global::tournament->setOpponentForThisRound();
    const auto dump = Global::dumpState();
    EXPECT_EQ(dump["player1"], "ecce");
    EXPECT_EQ(dump["player2"], Global::tournament->participants[1]->alias);
    EXPECT_EQ(dump["level"], 2);
    EXPECT_EQ(dump["tournament"]["currentRound"], 1);
    EXPECT_EQ(dump["tournament"]["level"], 2);
    EXPECT_EQ(dump["tournament"]["participants"][0], "ecce");
    EXPECT_EQ(dump["tournament"]["playerKickedOut"], false);
}

} // namespace
} // namespace game
