/*
 * Checks how a tournament draws its eight entrants, moves the user up one slot for each round won,
 * and hands stars, achievement reports and a saved copy to the stores around it. A test calls
 * initialiseWithFake first; start then sets the global venue, the saved player and player1 before
 * it constructs the tournament, and win or playRound drives the rounds. Outcomes are read back
 * from the tournament's fields, from DataStore and from the reports the fake recorded. Global and
 * DataStore are static state that the fixture resets only between tests, so a test that loops over
 * rows has to clear what the previous row left behind.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "tests/game/career/support/CareerFixture.h"

namespace game {
namespace {

class TournamentTest : public testing::CareerFixture {
protected:
    // The character selection's steps: saved player first, then the draw.
    std::shared_ptr<Tournament> start(int venue, int user) {
        // The draw takes place inside the Tournament constructor and depends on the saved player
        // and player1, so all of these must be set before it runs.
        Global::level = venue;
        DataStore::setSavedLevel(venue);
        DataStore::setSavedPlayer(user);
        Global::player1 = Global::getParticipant(user);
        // The global and the returned pointer share one object, so what a test does to it is also
        // what code reading Global::tournament sees.
        Global::tournament = std::make_shared<Tournament>(venue);
        return Global::tournament;
    }

    // Plays the rounds without calling setOpponentForThisRound in between; the results checked
    // after win() do not depend on it.
    void win(Tournament& t, int matches) {
        for (int i = 0; i < matches; ++i) t.playRound(true);
    }

    // Stored stars only rise, so this starts from a fresh save.
    void setStars(int venue, int atVenue, int elsewhere) {
        // The reset also wipes the saved level and player, so setStars has to come before start,
        // not after it.
        DataStore::resetForTests();
        // For example setStars(5, 2, 3) stores 3, 3, 3, 3, 2: one full win at venue 5 then
        // completes the set.
        for (int v = 1; v <= 5; ++v) DataStore::setLevelStars(v, v == venue ? atVenue : elsewhere);
    }
};

TEST_F(TournamentTest, DrawFillsEachSlotFromItsTierWithDistinctOpponents) {
    initialiseWithFake();
    // Indexed by slot. Slot 0 holds the user, whose fame is free, so its entry is not compared;
    // the opponents are two of fame 1, three of fame 2 and two of fame 3.
    const int requiredFame[8] = {0, 1, 1, 2, 2, 2, 3, 3};
    // Every character as the user, many seeds each.
    for (int user = 0; user < 26; ++user) {
        for (std::uint64_t seed = 0; seed < 60; ++seed) {
            // User numbers stay below 31, so no two pairs of seed and user give the same value and
            // each pass gets its own seed.
            engine::Random::seed(seed * 31 + static_cast<std::uint64_t>(user));
            // An earlier tournament's user mark must not survive the new draw.
            Global::getParticipant((user + 1) % 26)->isUser = true;
            // The venue cycles through 1 to 5 with the user, for example user 7 plays at venue 3.
            const auto t = start(1 + user % 5, user);
            SCOPED_TRACE("user " + std::to_string(user) + " seed " + std::to_string(seed));
            // A fatal check, because the loop below indexes all eight slots.
            ASSERT_EQ(t->participants.size(), 8u);
            EXPECT_EQ(t->currentRound, 1);
            EXPECT_EQ(t->rounds, 7);
            EXPECT_FALSE(t->playerKickedOut);
            EXPECT_EQ(t->participants[0], Global::getParticipant(user));
            std::set<std::string> names;
            for (std::size_t slot = 0; slot < 8; ++slot) {
                const Participant* p = t->participants[slot];
                ASSERT_NE(p, nullptr);
                // insert reports false for a name already in the set. The user's name goes in
                // first from slot 0, so an opponent equal to the user fails here too.
                EXPECT_TRUE(names.insert(p->name).second) << p->name << " twice";
                if (slot > 0) {
                    EXPECT_EQ(p->fame(), requiredFame[slot]) << "slot " << slot;
                }
            }
            // Looks at the whole roster, not just the eight drawn, so a mark left on a character
            // outside this draw is found as well.
            for (const Participant* p : Global::participants())
                EXPECT_EQ(p->isUser, p == Global::getParticipant(user)) << p->alias;
        }
    }
}

TEST_F(TournamentTest, DrawNeverPicksPlayerOneEvenWhenItIsNotTheSavedPlayer) {
    initialiseWithFake();
    // player1 and the saved player can differ (a stale player1 after Continue was declined);
    // the draw keeps both out of the opponents' slots.
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        // A single draw could miss both characters by chance; 300 seeds make a missing exclusion
        // show up.
        engine::Random::seed(seed);
        DataStore::setSavedPlayer(19);
        Global::player1 = Global::getParticipant(18);
        // Constructed directly, since start() would set player1 and the saved player to the same
        // character.
        const Tournament t(1);
        for (std::size_t slot = 1; slot < 8; ++slot) {
            EXPECT_NE(t.participants[slot], Global::player1);
            EXPECT_NE(t.participants[slot], Global::getParticipant(19));
        }
    }
}

TEST_F(TournamentTest, AdvancingThroughTheRounds) {
    initialiseWithFake();
    const auto t = start(1, 12);
    Participant* user = Global::getParticipant(12);
    // A copy of the draw, needed because each win rearranges the tournament's own slots.
    const std::vector<Participant*> drawn = t->participants;

    EXPECT_EQ(t->getLastOpponent(), nullptr);
    for (int round = 1; round <= 7; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto left = t->getOpponentsLeft();
        // The opponents left shrink from seven in round 1 to one in round 7, and the next one to
        // play stands at the front.
        ASSERT_EQ(left.size(), static_cast<std::size_t>(8 - round));
        EXPECT_EQ(left.front(), drawn[static_cast<std::size_t>(round)]);
        // No winner is reported while the user is still in and rounds remain.
        EXPECT_EQ(t->getWinner(), nullptr);

        t->setOpponentForThisRound();
        EXPECT_EQ(Global::player2, drawn[static_cast<std::size_t>(round)]);
        t->playRound(true);

        EXPECT_EQ(t->currentRound, round + 1);
        // The user and the beaten opponent change places: after round 2 the slots begin drawn[1],
        // drawn[2], user, drawn[3].
        EXPECT_EQ(t->participants[static_cast<std::size_t>(round)], user);
        EXPECT_EQ(t->getLastOpponent(), drawn[static_cast<std::size_t>(round)]);
        // Beaten opponents fill the slots below the user, in the order they were beaten.
        for (int slot = 0; slot < round; ++slot)
            EXPECT_EQ(t->participants[static_cast<std::size_t>(slot)], drawn[static_cast<std::size_t>(slot + 1)]);
    }
    EXPECT_TRUE(t->getOpponentsLeft().empty());
    EXPECT_EQ(t->getWinner(), user);

    // The tournament screen never asks for an opponent after the final; it must not crash if it does.
    Participant* before = Global::player2;
    // Seven wins leave currentRound at 8, one past the last round, so there is no slot to take an
    // opponent from; player2 stays as it was and a log line is written.
    t->setOpponentForThisRound();
    EXPECT_EQ(Global::player2, before);
    EXPECT_TRUE(log.contains("no opponent for round 8"));
    const std::vector<Participant*> final = t->participants;
    // A win after the final is ignored: neither the slots nor the round number move on.
    t->playRound(true);
    EXPECT_EQ(t->participants, final);
    EXPECT_EQ(t->currentRound, 8);
}

TEST_F(TournamentTest, StarsFollowTheBestRunAndNeverFall) {
    initialiseWithFake();
    struct Row { int wins; int storedBefore; int expected; };
    // Four wins or fewer earn no star, five earn one, six two and seven three. The stored count
    // changes only when the run earns more: in {5, 2, 2} five wins are worth one star, so the two
    // already stored remain.
    const Row rows[] = {
        {0, 0, 0}, {4, 0, 0}, {5, 0, 1}, {6, 0, 2}, {7, 0, 3},
        {5, 2, 2}, {6, 1, 2}, {3, 3, 3}, {7, 1, 3},
    };
    for (const Row& r : rows) {
        DataStore::resetForTests();
        DataStore::setLevelStars(4, r.storedBefore);
        // A marker at another venue, to show that a result at venue 4 writes to venue 4 alone.
        DataStore::setLevelStars(2, 1);
        const auto t = start(4, 0);
        win(*t, r.wins);
        // Seven wins finish the tournament, so only shorter runs are ended by a loss.
        if (r.wins < 7) t->playRound(false);
        EXPECT_EQ(DataStore::getLevelStars(4), r.expected) << r.wins << " wins after " << r.storedBefore;
        EXPECT_EQ(DataStore::getLevelStars(2), 1) << "another venue changed";
    }
}

TEST_F(TournamentTest, TournamentAchievementsAndFingerMaster) {
    testing::FakeGameServices& services = initialiseWithFake();
    const std::string& master = OrvoScores::LOGRO_FINGER_MASTER;
    struct Row {
        const char* what;
        int venue;
        int storedAtVenue;
        int storedElsewhere;
        int wins;
        bool lostAfter;
        std::vector<std::string> expected;
    };
    // A venue's own achievement is reported at the seventh win if the venue did not have three
    // stars yet. The master achievement is reported at each win made while all five venues hold
    // three. In the row "last three stars" the seventh win lifts venue 5 from 2 to 3, so both
    // reports come from that one win, the venue's first.
    const Row rows[] = {
        {"first final at venue 1", 1, 0, 0, 7, false, {OrvoScores::LOGRO_MY_FIRST_TOURNAMENT}},
        {"final at venue 2 with 2 stars", 2, 2, 0, 7, false, {OrvoScores::LOGRO_MY_SECOND_TOURNAMENT}},
        {"venue 3 final won again", 3, 3, 0, 7, false, {}},
        {"final at venue 4", 4, 1, 0, 7, false, {OrvoScores::LOGRO_MY_FOURTH_TOURNAMENT}},
        {"last three stars", 5, 2, 3, 7, false, {OrvoScores::LOGRO_MY_FIFTH_TOURNAMENT, master}},
        {"venue 2 with everything won: every win, no tournament report", 2, 3, 3, 7, false,
         std::vector<std::string>(7, master)},
        {"every win once all are won", 1, 3, 3, 2, false, {master, master}},
        {"a loss reports nothing", 1, 3, 3, 0, true, {}},
        {"six wins are not a final", 3, 0, 0, 6, false, {}},
    };
    for (const Row& r : rows) {
        setStars(r.venue, r.storedAtVenue, r.storedElsewhere);
        const auto t = start(r.venue, 5);
        // One fake serves all rows, so the reports of the previous row must go before this row's
        // wins.
        services.progressReports.clear();
        win(*t, r.wins);
        if (r.lostAfter) t->playRound(false);
        // Comparing the vectors checks the order and the repeats as well as the ids.
        EXPECT_EQ(services.progressReports, r.expected) << r.what;
    }
}

TEST_F(TournamentTest, ReportsAreDroppedWhileSignedOut) {
    testing::FakeGameServices& services = initialiseWithFake(/*signedIn=*/false);
    const auto t = start(1, 3);
    win(*t, 7);
    // Stars are kept locally and do not depend on the sign-in; only the reports are dropped.
    EXPECT_EQ(DataStore::getLevelStars(1), 3);
    EXPECT_TRUE(services.progressReports.empty());
}

TEST_F(TournamentTest, ALostRoundChangesOnlyTheKnockOutFlag) {
    initialiseWithFake();
    const auto t = start(2, 20);
    // Leaves the user in slot 5 with round 6 to play against the entrant in slot 6.
    win(*t, 5);
    const std::vector<Participant*> slots = t->participants;
    DataStore::setLevelStars(2, 0);
    const int starsBefore = DataStore::getLevelStars(2);

    t->playRound(false);
    EXPECT_TRUE(t->playerKickedOut);
    EXPECT_EQ(t->currentRound, 6);
    EXPECT_EQ(t->participants, slots);
    EXPECT_EQ(DataStore::getLevelStars(2), starsBefore);
    // With the user knocked out, the winner is the opponent of the lost round, still in slot 6
    // because the slots did not move.
    EXPECT_EQ(t->getWinner(), slots[6]);
}

TEST_F(TournamentTest, EachResultStoresTheTournamentAsItWasBefore) {
    initialiseWithFake();
    const auto t = start(3, 7);
    win(*t, 2);
    // The copy is stored before the win takes effect, so it still shows round 3 with the user in
    // slot 2, while the live tournament is already in round 4.
    t->playRound(true);
    const auto saved = DataStore::getSavedTournament();
    ASSERT_NE(saved, nullptr);
    EXPECT_NE(saved, t);
    EXPECT_EQ(saved->currentRound, 3);
    EXPECT_EQ(t->currentRound, 4);
    EXPECT_EQ(saved->participants[2], Global::getParticipant(7));

    t->playRound(false);
    // The same holds for a loss: the stored copy has the round about to be played and no knock-out
    // flag.
    EXPECT_EQ(DataStore::getSavedTournament()->currentRound, 4);
    EXPECT_FALSE(DataStore::getSavedTournament()->playerKickedOut);
}

TEST_F(TournamentTest, NextOpponentIsSavedToTheStore) {
    initialiseWithFake();
    const auto t = start(1, 0);
    DataStore::setSavedTournament(t.get());
    // Counted after setSavedTournament, so a flush made by that call is not mixed up with the one
    // expected next.
    const int flushes = store->flushCount();
    t->setOpponentForThisRound();
    EXPECT_EQ(store->flushCount(), flushes + 1);
    // The stored text equals a freshly built document, so no change made after the flush is left
    // unsaved.
    EXPECT_EQ(store->getString("save"), DataStore::BuildJSON());
}

} // namespace
} // namespace game
