/*
 * Runs the game-services client and its static front, SocialUtil, against a fake service that
 * records calls. Creating an OrvoScores starts the sign-in, but the answer arrives only when the
 * fake's settle is called, so tests settle once after construction and again after requests whose
 * outcome they check. The log is the second thing observed: sign-in, score reports and share texts
 * are judged by their lines.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/career/OrvoScores.h"
#include "game/career/SocialUtil.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/presentation/Level.h"
#include "tests/game/career/support/CareerFixture.h"

namespace game {
namespace {

using testing::FakeGameServices;

// Builds a separate fake for each case, so call counts start at zero.
class OrvoScoresTest : public testing::CareerFixture {
protected:
    // Only the number of achievements matters to these tests, so the entries are left
    // default-constructed.
    std::shared_ptr<FakeGameServices> makeFake(bool signInSucceeds, std::size_t achievementCount = 10) {
        auto f = std::make_shared<FakeGameServices>();
        f->signInSucceeds = signInSucceeds;
        f->achievements.resize(achievementCount);
        return f;
    }
};

TEST_F(OrvoScoresTest, SignInLogLines) {
    // `loads` is the number of times the achievements are requested: once after a successful
    // sign-in, even if the list turns out empty, and not at all after a failed one.
    struct Row { bool signIn; std::size_t achievements; const char* line; int loads; };
    const Row rows[] = {
        {false, 10, "Failed to authenticate.", 0},
        {true, 0, "ERROR , no se han encontrado logros!!!!", 1},
        {true, 10, "Hemos encontrado 10 logros", 1},
        {true, 1, "Hemos encontrado 1 logros", 1},
    };
    for (const Row& r : rows) {
        log.clear();
        auto services = makeFake(r.signIn, r.achievements);
        OrvoScores scores(services);
        // Constructing the client also makes its service the active one.
        EXPECT_EQ(engine::GameServices::active(), services.get());
        EXPECT_EQ(services->authenticateCalls, 1);
        // Nothing completes inside the call; the frame's pump delivers.
        EXPECT_TRUE(log.lines().empty());
        // Delivers the sign-in answer and also the achievement list that is requested in response,
        // so one call is enough for both log lines.
        services->settle();
        EXPECT_EQ(services->loadCalls, r.loads);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().back(), r.line);
        // A success writes two lines, "Authenticated." first and the result of the achievement
        // load last. A failure has no such first line.
        if (r.signIn) {
            EXPECT_EQ(log.lines().front(), "Authenticated.");
        }
    }
}

TEST_F(OrvoScoresTest, SignedOutReportsNeverReachTheService) {
    auto services = makeFake(false);
    OrvoScores scores(services);
    services->settle();
    scores.reportAchievement(OrvoScores::LOGRO_CHAMALEON);
    scores.reportScore(3, OrvoScores::RANKING_PARTIDOS);
    // Settling again shows that the reports were dropped and not merely queued for a later
    // delivery.
    services->settle();
    EXPECT_TRUE(services->progressReports.empty());
    EXPECT_TRUE(services->scoreReports.empty());
}

TEST_F(OrvoScoresTest, ScoreReportsLogTheirOutcome) {
    for (bool succeeds : {true, false}) {
        log.clear();
        auto services = makeFake(true);
        services->scoreReportsSucceed = succeeds;
        OrvoScores scores(services);
        // The sign-in has to be finished before the report, since a client that is signed out
        // sends nothing.
        services->settle();
        // Five billion does not fit in 32 bits, so the check on the recorded value fails if the
        // score is narrowed on its way to the service.
        scores.reportScore(5000000000LL, OrvoScores::RANKING_TORNEOS);
        services->settle();
        ASSERT_EQ(services->scoreReports.size(), 1u);
        EXPECT_EQ(services->scoreReports[0].first, 5000000000LL);
        EXPECT_EQ(services->scoreReports[0].second, OrvoScores::RANKING_TORNEOS);
        EXPECT_EQ(log.lines().back(), succeeds ? "Scores succesfully reported." : "Failed to report Score");
    }
}

TEST_F(OrvoScoresTest, ScreensSignInFirstWhenSignedOut) {
    // `screens` counts the requested screen and `signIns` all attempts, including the one made by
    // the constructor.
    struct Row { bool signedIn; bool retrySucceeds; bool ranking; int screens; int signIns; };
    // Signed in, the screen opens after the single first attempt. Signed out, the request tries
    // once more, giving 2 attempts: the screen opens if that one succeeds and stays closed if it
    // fails.
    const Row rows[] = {
        {true, false, true, 1, 1},  {true, false, false, 1, 1},
        {false, true, true, 1, 2},  {false, true, false, 1, 2},
        {false, false, true, 0, 2}, {false, false, false, 0, 2},
    };
    for (const Row& r : rows) {
        auto services = makeFake(r.signedIn);
        OrvoScores scores(services);
        services->settle();
        // Changed only after the first sign-in has been answered, so it decides the second attempt
        // alone.
        services->signInSucceeds = r.retrySucceeds;
        r.ranking ? scores.showRanking() : scores.showAchievements();
        services->settle();
        const int opened = r.ranking ? services->leaderboardScreens : services->achievementScreens;
        const int other = r.ranking ? services->achievementScreens : services->leaderboardScreens;
        EXPECT_EQ(opened, r.screens) << r.signedIn << r.retrySucceeds << r.ranking;
        // The retry must lead to the screen that was asked for, not to the other one.
        EXPECT_EQ(other, 0);
        EXPECT_EQ(services->authenticateCalls, r.signIns);
    }
}

TEST_F(OrvoScoresTest, CompletionsAfterTheClientIsGoneAreIgnored) {
    auto services = makeFake(true);
    // Held by pointer so that it can be destroyed while its sign-in is still pending. The test
    // keeps the service alive through its own shared pointer.
    auto scores = std::make_unique<OrvoScores>(services);
    scores.reset();
    services->settle();
    // A living client would have requested the achievements once at this point. Zero shows that
    // the late answer did not reach the destroyed one.
    EXPECT_EQ(services->loadCalls, 0);
}

TEST_F(OrvoScoresTest, SocialUtilForwardsEachTrigger) {
    FakeGameServices& services = initialiseWithFake();
    using Report = void (*)();
    // The identifier is held by reference to the constant in OrvoScores, so the table has no
    // copies that could drift from it.
    struct Row { Report report; const std::string& id; };
    const Row rows[] = {
        {SocialUtil::reportPerfectionist, OrvoScores::LOGRO_THE_PERFECTIONIST},
        {SocialUtil::reportProfessional, OrvoScores::LOGRO_THE_PROFESSIONAL},
        {SocialUtil::reportNoHands, OrvoScores::LOGRO_NO_HANDS_NO_MATCH},
        {SocialUtil::reportChameleon, OrvoScores::LOGRO_CHAMALEON},
        {SocialUtil::reportFirstTournament, OrvoScores::LOGRO_MY_FIRST_TOURNAMENT},
        {SocialUtil::reportSecondTournament, OrvoScores::LOGRO_MY_SECOND_TOURNAMENT},
        {SocialUtil::reportThirdTournament, OrvoScores::LOGRO_MY_THIRD_TOURNAMENT},
        {SocialUtil::reportFourthTournament, OrvoScores::LOGRO_MY_FOURTH_TOURNAMENT},
        {SocialUtil::reportFifthTournament, OrvoScores::LOGRO_MY_FIFTH_TOURNAMENT},
        {SocialUtil::reportFingerMaster, OrvoScores::LOGRO_FINGER_MASTER},
    };
    for (const Row& r : rows) {
        // Emptied for each row, so the comparison with a list of one proves that a trigger sends
        // its own identifier, once, and nothing else.
        services.progressReports.clear();
        r.report();
        EXPECT_EQ(services.progressReports, std::vector<std::string>{r.id});
    }
    SocialUtil::reportScoreMatches(14);
    SocialUtil::reportScoreTournaments(2);
    // Compares value, ranking and order together, so swapping the two rankings would fail here.
    EXPECT_EQ(services.scoreReports,
              (std::vector<std::pair<std::int64_t, std::string>>{{14, OrvoScores::RANKING_PARTIDOS},
                                                                 {2, OrvoScores::RANKING_TORNEOS}}));
    SocialUtil::showAchievements();
    SocialUtil::showRankings();
    EXPECT_EQ(services.achievementScreens, 1);
    EXPECT_EQ(services.leaderboardScreens, 1);
}

TEST_F(OrvoScoresTest, IdentifiersDefaultToTheirConstantNames) {
    EXPECT_EQ(OrvoScores::RANKING_PARTIDOS, "leaderboard_partidos_ganados");
    EXPECT_EQ(OrvoScores::LOGRO_CHAMALEON, "achievement_chameleon");
    const auto described = OrvoScores::achievementDescriptions();
    // Ten descriptions, as many as there are achievement triggers in SocialUtil; a new achievement
    // needs an entry in both.
    ASSERT_EQ(described.size(), 10u);
    for (const auto& a : described) {
        EXPECT_FALSE(a.title.empty()) << a.id;
        EXPECT_FALSE(a.description.empty()) << a.id;
    }
}

TEST_F(OrvoScoresTest, ShareTexts) {
    Global::ensureInitialised();
    // The opponent is looked up by alias, but the share text shows a display name: "tirita"
    // appears as "Band Aid". It has to be set first, because postMatch receives only the scores.
    Global::player2 = Global::getParticipant("tirita");
    struct Row { int mine; int theirs; const char* line; };
    // The sentence about the opponent says "won" only if the player's own score is strictly
    // higher: 2 to 1 is won, while 1 to 1 reads as lost, just like 0 to 2.
    const Row rows[] = {
        {2, 1, "Share on Facebook: Quobble Tennis | I won a match in Quobble Tennis | I won against Band Aid. Will you join me?"},
        {1, 1, "Share on Facebook: Quobble Tennis | I won a match in Quobble Tennis | I lost against Band Aid. Will you join me?"},
        {0, 2, "Share on Facebook: Quobble Tennis | I won a match in Quobble Tennis | I lost against Band Aid. Will you join me?"},
    };
    for (const Row& r : rows) {
        SocialUtil::postMatch(SocialUtil::Network::Facebook, r.mine, r.theirs);
        EXPECT_EQ(log.lines().back(), r.line);
    }
    SocialUtil::postTournament(SocialUtil::Network::Twitter, *Global::levels[4]);
    EXPECT_EQ(log.lines().back(),
              "Share on Twitter: Quobble Tennis | I won a tournament in Quobble Tennis | "
              "I won a tournament in New York. Will you join me?");
}

// No client is created in this test. The calls have no result to compare, so what is checked is
// that they return normally.
TEST_F(OrvoScoresTest, ReportsBeforeStartUpAreHarmless) {
    SocialUtil::reportFingerMaster();
    SocialUtil::reportScoreMatches(1);
    SocialUtil::showRankings();
    SUCCEED();
}

} // namespace
} // namespace game
