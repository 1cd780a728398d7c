/*
 * Checks the career state while it is healthy: defaults, saving, restarting, copying the
 * tournament, and the limits on stars and counters. State lives in static members of Global and
 * DataStore, while the settings store holds the written document, so a restart is imitated by
 * resetting the statics and initialising again on the same store. Tests that need the roster or a
 * stored document call Global::ensureInitialised first. Documents are compared as text, which
 * makes key order and spacing part of the contract.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "tests/game/career/support/CareerFixture.h"
#include "tests/game/career/support/SaveDocuments.h"

namespace game {
namespace {

using testing::kDefaultSave;
using testing::kExampleSave;

// Adds a restart and a ready-made career to the common fixture, for the tests that compare a state
// before and after.
class DataStoreTest : public testing::CareerFixture {
protected:
    // A restart: the process's static state is gone, the settings store survives.
    void restart() {
        // Both classes have to forget their state before the initialising call, or it would have
        // nothing to load afresh. The store is not touched, so the last Save is what comes back.
        Global::resetForTests();
        DataStore::resetForTests();
        Global::ensureInitialised();
    }

    // A short career: venue 2, entry 9, three wins and the way back to the menu.
    void playSomeCareer() {
        Global::level = 2;
        DataStore::setSavedLevel(2);
        DataStore::setSavedPlayer(9);
        Global::player1 = Global::getParticipant(9);
        Global::tournament = std::make_shared<Tournament>(2);
        // Stores a copy of the tournament as it is at round 1. Rounds played on Global::tournament
        // later do not show in that copy, which is why it is set again after the loop.
        DataStore::setSavedTournament(Global::tournament.get());
        DataStore::markAsPlayed(9);
        for (int i = 0; i < 3; ++i) {
            Global::tournament->setOpponentForThisRound();
            Global::tournament->playRound(true);
            // The counter is raised by hand here and ends at 3, in step with the three rounds won.
            ++DataStore::partidosGanados;
            DataStore::Save();
        }
        DataStore::setMuted(true);
        DataStore::setFirstTime(false);
        // Takes over the state after three wins; without this call the final Save would write an
        // outdated draw.
        DataStore::setSavedTournament(Global::tournament.get());
        DataStore::Save();
    }
};

// Starting up must not create the "save" entry or flush the store; the first explicit Save does
// both, with exactly one flush. Without a saved game the getters still give usable values: level 1
// and roster entry 0, and null only for the tournament.
TEST_F(DataStoreTest, FirstStartHasTheDefaultsAndWritesNothing) {
    Global::ensureInitialised();
    EXPECT_FALSE(store->hasKey("save"));
    EXPECT_EQ(store->flushCount(), 0);
    EXPECT_FALSE(DataStore::isSaved());
    EXPECT_TRUE(DataStore::isFirstTime());
    EXPECT_TRUE(DataStore::isReturnHintDue());
    EXPECT_FALSE(DataStore::isMuted());
    EXPECT_EQ(DataStore::getSavedLevel(), 1);
    EXPECT_EQ(DataStore::getSavedPlayer(), Global::getParticipant(0));
    EXPECT_EQ(DataStore::getSavedTournament(), nullptr);
    for (int venue = 1; venue <= 5; ++venue) EXPECT_EQ(DataStore::getLevelStars(venue), 0);
    for (int i = 0; i < 26; ++i) EXPECT_FALSE(DataStore::hasPlayedWith(i));

    DataStore::Save();
    EXPECT_EQ(store->getString("save"), kDefaultSave);
    EXPECT_EQ(store->flushCount(), 1);
}

TEST_F(DataStoreTest, TheExampleDocumentRoundTripsByteForByte) {
    store->setString("save", kExampleSave);
    Global::ensureInitialised();
    EXPECT_EQ(DataStore::BuildJSON(), kExampleSave);
    EXPECT_FALSE(log.contains("damaged"));
    EXPECT_FALSE(store->hasKey("save.backup"));

    const auto t = DataStore::getSavedTournament();
    // Ends the test here if there is no tournament, before the pointer is used.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->level, 3);
    EXPECT_EQ(t->currentRound, 3);
    EXPECT_FALSE(t->playerKickedOut);
    EXPECT_EQ(DataStore::getLevelStars(1), 3);
    EXPECT_EQ(DataStore::getLevelStars(2), 1);
    EXPECT_TRUE(DataStore::hasPlayedWith(12));
}

TEST_F(DataStoreTest, ASaveAndALoadGiveBackTheSameStateOnTheRosterItself) {
    Global::ensureInitialised();
    playSomeCareer();
    // Taken before the restart, so that the text rebuilt from the loaded state can be held against
    // the text it was loaded from.
    const std::string written = store->getString("save");
    const auto before = DataStore::dumpState();

    restart();
    EXPECT_EQ(DataStore::dumpState(), before);
    EXPECT_EQ(DataStore::BuildJSON(), written);

    const auto t = DataStore::getSavedTournament();
    ASSERT_NE(t, nullptr);
    // The stored tournament consists of currentRound, rounds and participants. Its level is not
    // among them and has to be filled in from the saved level.
    EXPECT_EQ(t->level, DataStore::getSavedLevel());
    EXPECT_FALSE(t->playerKickedOut);
    for (const Participant* p : t->participants) {
        ASSERT_NE(p, nullptr);
        // Compares addresses, not contents. The user mark is set on roster entries, so a copy in
        // the draw would not follow it.
        EXPECT_EQ(p, Global::getParticipant(p->alias)) << "a copy instead of the roster entry";
    }
    // Only the saved player carries the user mark after the restore.
    for (const Participant* p : Global::participants())
        EXPECT_EQ(p->isUser, p == Global::getParticipant(9)) << p->alias;
    // After three wins entry 9 stands at index 3. The order of the draw is part of the state, and
    // a restore must keep it.
    EXPECT_EQ(t->participants[3], Global::getParticipant(9));
}

TEST_F(DataStoreTest, TheDocumentOfAStateIsTheSameOnEveryRun) {
    std::string runs[2];
    for (std::string& run : runs) {
        // Each run needs an empty store, otherwise the second would load the document of the first
        // and start from a finished career.
        store = std::make_shared<engine::MemorySettingsStore>();
        engine::SettingsStore::setActive(store);
        Global::resetForTests();
        DataStore::resetForTests();
        // The same seed before each start makes the draw repeat; without it the participants could
        // differ between the two documents.
        engine::Random::seed(4242);
        Global::ensureInitialised();
        playSomeCareer();
        run = store->getString("save");
        // Building again from the same state changes nothing either.
        EXPECT_EQ(DataStore::BuildJSON(), run);
    }
    EXPECT_EQ(runs[0], runs[1]);
    // The document is written in compact form, with no blanks or line breaks between its tokens.
    EXPECT_EQ(runs[0].find(' '), std::string::npos);
    EXPECT_EQ(runs[0].find('\n'), std::string::npos);
}

TEST_F(DataStoreTest, SetSavedTournamentStoresACopy) {
    Global::ensureInitialised();
    DataStore::setSavedPlayer(4);
    DataStore::setSavedLevel(1);
    Global::tournament = std::make_shared<Tournament>(1);
    DataStore::setSavedTournament(Global::tournament.get());
    const auto saved = DataStore::getSavedTournament();
    ASSERT_NE(saved, nullptr);
    // The saved object is another one, but its list points to the same roster entries, as the next
    // check shows.
    EXPECT_NE(saved, Global::tournament);
    EXPECT_EQ(saved->participants, Global::tournament->participants);

    Global::tournament->playRound(true);
    // Changes the live tournament in two ways, its draw and its round number. The saved copy must
    // show neither and stays at round 1.
    Global::tournament->currentRound = 5;
    EXPECT_EQ(DataStore::getSavedTournament()->currentRound, 1);
    EXPECT_NE(DataStore::getSavedTournament()->participants, Global::tournament->participants);

    DataStore::setSavedTournament(nullptr);
    EXPECT_EQ(DataStore::getSavedTournament(), nullptr);
}

TEST_F(DataStoreTest, StarsOnlyRise) {
    struct Row { int first; int second; int expected; };
    const Row rows[] = {{3, 2, 3}, {0, 3, 3}, {1, 2, 2}, {2, 0, 2}};
    for (const Row& r : rows) {
        // Clears the stars of the previous row; otherwise a 3 from the first row would hide every
        // lower result after it.
        DataStore::resetForTests();
        DataStore::setLevelStars(1, r.first);
        DataStore::setLevelStars(1, r.second);
        EXPECT_EQ(DataStore::getLevelStars(1), r.expected) << r.second << " after " << r.first;
    }
    // Venue 1 is element 0 of the stored array.
    DataStore::resetForTests();
    DataStore::setLevelStars(1, 2);
    EXPECT_EQ(DataStore::dumpState()["tournamentResults"][0], 2);
    // Venue numbers outside 1..5 neither crash nor touch another venue.
    DataStore::setLevelStars(0, 3);
    DataStore::setLevelStars(6, 3);
    // Reading a venue that does not exist gives 0 stars, and the stored array still holds only the
    // 2 of venue 1.
    EXPECT_EQ(DataStore::getLevelStars(0), 0);
    EXPECT_EQ(DataStore::dumpState()["tournamentResults"], nlohmann::ordered_json({2, 0, 0, 0, 0}));
}

TEST_F(DataStoreTest, SavedGameFlags) {
    Global::ensureInitialised();
    DataStore::setSavedLevel(4);
    // Setting the level is what marks a game as saved; no separate call is needed.
    EXPECT_TRUE(DataStore::isSaved());
    EXPECT_EQ(DataStore::getSavedLevel(), 4);
    DataStore::setSavedPlayer(7);
    EXPECT_EQ(DataStore::getSavedPlayer(), Global::getParticipant(7));
    // The temporary tournament is destroyed at the end of this statement. That is fine because the
    // call keeps a copy and not the pointer.
    DataStore::setSavedTournament(std::make_shared<Tournament>(4).get());

    DataStore::resetSavedGame();
    EXPECT_FALSE(DataStore::isSaved());
    EXPECT_EQ(DataStore::getSavedLevel(), 1);
    EXPECT_EQ(DataStore::getSavedPlayer(), Global::getParticipant(0));
    EXPECT_EQ(DataStore::getSavedTournament(), nullptr);

    DataStore::markAsPlayed(3);
    EXPECT_TRUE(DataStore::hasPlayedWith(3));
    EXPECT_FALSE(DataStore::hasPlayedWith(4));
    // 26 is the first index past the roster of 0..25 and reads as not played.
    EXPECT_FALSE(DataStore::hasPlayedWith(26));
    DataStore::markAsPlayed(-1);
}

// The win counters count up to the most they can hold and stay there.
TEST_F(DataStoreTest, WinCountersSaturate) {
    const struct {
        int& counter;
        void (*count)();
    } counters[] = {{DataStore::partidosGanados, &DataStore::countMatchWon},
                    {DataStore::torneosGanados, &DataStore::countTournamentWon}};
    constexpr int kMax = std::numeric_limits<int>::max();
    for (const auto& c : counters) {
        // Starts one below the limit: the first win reaches it, the second must leave it there.
        // Adding 1 beyond it would be signed overflow, and a negative counter is refused when a
        // save is loaded.
        c.counter = kMax - 1;
        c.count();
        EXPECT_EQ(c.counter, kMax);
        c.count();
        EXPECT_EQ(c.counter, kMax);
    }
}

} // namespace
} // namespace game
