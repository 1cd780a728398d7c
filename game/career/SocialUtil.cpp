/*
 * Passes achievement and score reports and screen requests from the game's rules to the shared
 * client in Global::mScores, and builds share texts that end in the debug log. The calls hold no
 * state and do not judge whether an achievement is due; that is up to the caller. Each forwarding
 * path tests the client for null first, so a call made too early is simply lost and not queued.
 */
#include "game/career/SocialUtil.h"

#include "engine/core/Log.h"
#include "game/career/OrvoScores.h"
#include "game/match/Global.h"
#include "game/match/Participant.h"
#include "game/presentation/Level.h"

namespace game {

namespace {
constexpr std::string_view kTitle = "Quobble Tennis";
}

// Before the game context exists there is no client, and nothing to report to.
void SocialUtil::report(const std::string& logroID) {
    if (Global::mScores) Global::mScores->reportAchievement(logroID);
}

// Each wrapper fixes one id, so the callers never handle service ids themselves.
void SocialUtil::reportPerfectionist() { report(OrvoScores::LOGRO_THE_PERFECTIONIST); }
void SocialUtil::reportProfessional() { report(OrvoScores::LOGRO_THE_PROFESSIONAL); }
void SocialUtil::reportNoHands() { report(OrvoScores::LOGRO_NO_HANDS_NO_MATCH); }
void SocialUtil::reportChameleon() { report(OrvoScores::LOGRO_CHAMALEON); }
void SocialUtil::reportFirstTournament() { report(OrvoScores::LOGRO_MY_FIRST_TOURNAMENT); }
void SocialUtil::reportSecondTournament() { report(OrvoScores::LOGRO_MY_SECOND_TOURNAMENT); }
void SocialUtil::reportThirdTournament() { report(OrvoScores::LOGRO_MY_THIRD_TOURNAMENT); }
void SocialUtil::reportFourthTournament() { report(OrvoScores::LOGRO_MY_FOURTH_TOURNAMENT); }
void SocialUtil::reportFifthTournament() { report(OrvoScores::LOGRO_MY_FIFTH_TOURNAMENT); }
void SocialUtil::reportFingerMaster() { report(OrvoScores::LOGRO_FINGER_MASTER); }

// Scores bypass report(), which handles achievements only, and therefore repeat its null test. The
// value is passed on as given, with no adding up or comparing here.
void SocialUtil::reportScoreMatches(std::int64_t score) {
    if (Global::mScores) Global::mScores->reportScore(score, OrvoScores::RANKING_PARTIDOS);
}

void SocialUtil::reportScoreTournaments(std::int64_t score) {
    if (Global::mScores) Global::mScores->reportScore(score, OrvoScores::RANKING_TORNEOS);
}

void SocialUtil::showAchievements() {
    if (Global::mScores) Global::mScores->showAchievements();
}

void SocialUtil::showRankings() {
    if (Global::mScores) Global::mScores->showRanking();
}

void SocialUtil::post(Network net, std::string_view title, std::string_view caption,
                      std::string_view description) {
    // Any value other than Twitter is labelled as Facebook.
    std::string line = net == Network::Twitter ? "Share on Twitter: " : "Share on Facebook: ";
    // Built with append() because a string_view cannot be joined to a string with +. The parts
    // come out as "Share on Twitter: title | caption | description".
    line.append(title).append(" | ").append(caption).append(" | ").append(description);
    engine::Log::debug(line);
}

void SocialUtil::postMatch(Network net, int playerPoints, int opponentPoints) {
    // The opponent is read from Global at the moment of the call, so post before player2 is
    // replaced for the next round. Without an opponent the name is empty.
    const std::string opponent = Global::player2 ? Global::player2->name : std::string();
    // Strictly more points count as a win: 3 to 1 gives "won", while 1 to 3 and equal points give
    // "lost".
    const std::string description = std::string("I ") + (playerPoints > opponentPoints ? "won" : "lost") +
                                    " against " + opponent + ". Will you join me?";
    post(net, kTitle, "I won a match in Quobble Tennis", description);
}

void SocialUtil::postTournament(Network net, const Level& level) {
    // The joined text is a temporary that lives until post() returns, which is enough because
    // post() copies it into the log line.
    post(net, kTitle, "I won a tournament in Quobble Tennis",
         "I won a tournament in " + level.name + ". Will you join me?");
}

void SocialUtil::postAchievement(Network, std::string_view) {}

void SocialUtil::initFacebook() {}

} // namespace game
