#pragma once
// One call per achievement and leaderboard for the game's rules to make at their
// triggers, forwarded to the game context's client; and the share texts of a result,
// which are written to the log (this build posts to no social network).

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class Level;

class SocialUtil {
public:
    SocialUtil() = delete;

    enum class Network : std::int32_t { Facebook = 0, Twitter = 1 };

    static void reportPerfectionist();
    static void reportProfessional();
    static void reportNoHands();
    static void reportChameleon();
    static void reportFirstTournament();
    static void reportSecondTournament();
    static void reportThirdTournament();
    static void reportFourthTournament();
    static void reportFifthTournament();
    static void reportFingerMaster();
    static void reportScoreMatches(std::int64_t score);
    static void reportScoreTournaments(std::int64_t score);
    static void showAchievements();
    static void showRankings();

    static void post(Network net, std::string_view title, std::string_view caption, std::string_view description);
    static void postMatch(Network net, int playerPoints, int opponentPoints);
    static void postTournament(Network net, const Level& level);
    static void postAchievement(Network net, std::string_view achievementTitle);
    static void initFacebook();

private:
    static void report(const std::string& logroID);
};

} // namespace game
