// The referee on its own: tennis scoring over sets of one game, the serve order and sides,
// faults and lets, the perfect-set and perfect-match achievements, the announcements and
// the match log line of every call.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/career/DataStore.h"
#include "game/career/OrvoScores.h"
#include "tests/game/match/support/LoneRefereeFixture.h"

namespace game {
namespace {

class RefereeTest : public testing::LoneRefereeFixture {
protected:
    std::string board() const { return referee->getScoreAsString(p1) + "-" + referee->getScoreAsString(p2); }
};

TEST_F(RefereeTest, ScoresSetsAndAnnouncements) {
    using S = Score;
    struct Row {
        const char* points; // '1' a point for the user, '2' for the opponent
        Score user, opponent;
        const char* board;
        int userSets, opponentSets;
        const char* said; // the announcement of the last point
    };
    const Row rows[] = {
        {"1", S::Fifteen, S::Zero, "15-0", 0, 0, "15-0"},
        {"112", S::Thirty, S::Fifteen, "30-15", 0, 0, "30-15"},
        {"2221", S::Fifteen, S::Forty, "15-40", 0, 0, "15-40"},
        {"111222", S::Forty, S::Forty, "40-40", 0, 0, "deuce"},
        {"1112221", S::AD, S::Forty, "AD-40", 0, 0, "advantage"},
        {"11122212", S::Forty, S::Forty, "40-40", 0, 0, "deuce"},
        // Four straight points, and two from advantage, win a set; the board starts again.
        {"1111", S::Zero, S::Zero, "0-0", 1, 0, "0-0"},
        {"1112221211", S::Zero, S::Zero, "0-0", 1, 0, "0-0"},
        {"2222", S::Zero, S::Zero, "0-0", 0, 1, "0-0"},
        {"1112", S::Forty, S::Fifteen, "40-15", 0, 0, "40-15"},
        {"11121", S::Zero, S::Zero, "0-0", 1, 0, "0-0"},
        // In the second set the opponent serves: its score is said first.
        {"1111" "1112", S::Forty, S::Fifteen, "40-15", 1, 0, "15-40"},
        {"1111" "2221", S::Fifteen, S::Forty, "15-40", 1, 0, "40-15"},
        // The point that decides the match leaves the final scores standing.
        {"1111" "1111", S::AD, S::Zero, "AD-0", 2, 0, "advantage"},
        {"2222" "2222", S::Zero, S::AD, "0-AD", 0, 2, "advantage"},
        {"1111" "111222" "11", S::Win, S::Forty, "AD-40", 2, 0, "40-"},
        {"1111" "2222" "111222" "11", S::Win, S::Forty, "AD-40", 2, 1, "40"},
        {"1111" "2222" "111222" "22", S::Forty, S::Win, "40-AD", 1, 2, "40-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.points);
        freshReferee();
        for (const char* c = row.points; *c; ++c) referee->addPoint(*c == '1' ? p1 : p2);
        EXPECT_EQ(referee->player1Score, row.user);
        EXPECT_EQ(referee->player2Score, row.opponent);
        EXPECT_EQ(board(), row.board);
        EXPECT_EQ(referee->player1SetPoints, row.userSets);
        EXPECT_EQ(referee->player2SetPoints, row.opponentSets);
        EXPECT_EQ(pendingAnnouncement(), row.said);
    }
}

TEST_F(RefereeTest, AnAnnouncementWithoutAClipIsSilence) {
    referee->puntosDic.erase("15-0");
    voice->stop();
    referee->addPoint(p1);
    EXPECT_EQ(pendingAnnouncement(), "");
    referee->addPoint(p1);
    EXPECT_EQ(pendingAnnouncement(), "30-0");
}

TEST_F(RefereeTest, ServerBySetAndSideByPointPlayed) {
    // Before each call: the call, who must be serving and from which side. Faults and lets
    // replay the point from the same side; a double fault is a point played.
    struct Step { char call; Participant* server; bool right; };
    const std::vector<Step> match = {
        // Set 1, the user serves: 15-0, 30-0, 40-0, 40-15, set.
        {'1', p1, true}, {'f', p1, false}, {'1', p1, false}, {'l', p1, true}, {'1', p1, true}, {'2', p1, false},
        {'1', p1, true},
        // Set 2, the opponent serves, from the right again: 0-15, a double fault, 15-30, 15-40, set.
        {'2', p2, true}, {'f', p2, false}, {'f', p2, false}, {'2', p2, true}, {'2', p2, false}, {'2', p2, true},
        // Set 3, the user serves.
        {'1', p1, true}, {'1', p1, false}, {'l', p1, true}, {'l', p1, true}, {'1', p1, true}, {'1', p1, false},
    };
    EXPECT_TRUE(DataStore::isFirstTime());
    for (std::size_t i = 0; i < match.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_EQ(referee->servePlayer, match[i].server);
        EXPECT_EQ(referee->serveRightSide, match[i].right);
        play(std::string(1, match[i].call));
        // After the first set won, the serve demonstration is no longer due.
        EXPECT_EQ(DataStore::isFirstTime(), i < 6);
    }
    EXPECT_EQ(referee->player1SetPoints, 2);
    EXPECT_EQ(referee->player2SetPoints, 1);
}

TEST_F(RefereeTest, FaultsAndLetsOnOnePoint) {
    struct Row {
        const char* calls; // by the server, the user
        int faults;
        bool canLet;
        bool pointToReceiver;
    };
    const Row rows[] = {
        {"f", 1, false, false},
        {"ff", 0, true, true},
        {"l", 0, false, false},
        {"ll", 1, false, false},
        {"lf", 1, false, false},
        // A let that completes a double fault: the next point starts without its let.
        {"fl", 0, false, true},
        {"lll", 0, false, true},
        // After an ordinary double fault the next point has its let again.
        {"ffl", 0, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.calls);
        freshReferee();
        play(row.calls);
        EXPECT_EQ(referee->serveFaults, row.faults);
        EXPECT_EQ(referee->canLet, row.canLet);
        EXPECT_EQ(referee->player2Score, row.pointToReceiver ? Score::Fifteen : Score::Zero);
        EXPECT_EQ(referee->player1Score, Score::Zero);
        // Only a point changes the side, gets a reaction and is announced.
        EXPECT_EQ(referee->serveRightSide, !row.pointToReceiver);
        EXPECT_EQ(referee->isInvoking("oppenentWinScene"), row.pointToReceiver);
        EXPECT_FALSE(referee->isInvoking("playerWinScene"));
        EXPECT_EQ(pendingAnnouncement(), row.pointToReceiver ? "0-15" : "");
        // Every call brings the next serve.
        EXPECT_TRUE(referee->isInvoking("serve"));
    }
}

TEST_F(RefereeTest, PerfectSetsAndMatchesAreReported) {
    const std::string perfectionist = OrvoScores::LOGRO_THE_PERFECTIONIST;
    const std::string professional = OrvoScores::LOGRO_THE_PROFESSIONAL;
    const std::string noHands = OrvoScores::LOGRO_NO_HANDS_NO_MATCH;
    struct Row {
        const char* match;
        std::vector<std::string> reports;
    };
    const std::vector<Row> rows = {
        {"aaaa" "1111", {perfectionist, perfectionist, professional}},
        // A rally won by a double bounce spoils the set, not the match.
        {"daaa" "1111", {perfectionist, professional}},
        // A point conceded spoils the set and the match.
        {"a2aaa" "1111", {perfectionist}},
        {"2222" "1111" "aaaa", {perfectionist, perfectionist}},
        {"aaaa" "2222" "2222", {perfectionist, noHands}},
        {"2222" "2222", {noHands}},
        // A double fault by the user is a point conceded.
        {"ffaaaa" "1111", {perfectionist}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.match);
        freshReferee();
        services->progressReports.clear();
        play(row.match);
        EXPECT_EQ(services->progressReports, row.reports);
    }
}

TEST_F(RefereeTest, PointReactionsFollowEveryPointButTheLast) {
    struct Row { const char* before; char last; const char* reaction; };
    const Row rows[] = {
        {"", '1', "playerWinScene"},
        {"", '2', "oppenentWinScene"},
        {"1111" "111", '1', nullptr},
        {"2222" "222", '2', nullptr},
        {"1111" "222", '2', "oppenentWinScene"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.before) + row.last);
        freshReferee();
        play(row.before);
        referee->cancelInvoke();
        play(std::string(1, row.last));
        EXPECT_EQ(referee->isInvoking("playerWinScene"), row.reaction && std::string(row.reaction) == "playerWinScene");
        EXPECT_EQ(referee->isInvoking("oppenentWinScene"), row.reaction && std::string(row.reaction) == "oppenentWinScene");
    }
}

TEST_F(RefereeTest, EveryCallWritesOneLogLineWithTheBoard) {
    log.clear();
    play("1f2l");
    std::vector<std::string> lines;
    for (const std::string& l : log.lines())
        if (l.rfind("REFEREE", 0) == 0) lines.push_back(l);
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(calls.size(), 4u);
    const char* boards[] = {"board 15-0", "board 15-0", "board 15-15", "board 15-15"};
    const char* words[] = {"OUT", "FAULT", "OUT", "LET"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(boards[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(words[i]), std::string::npos) << lines[i];
    }
}

} // namespace
} // namespace game
