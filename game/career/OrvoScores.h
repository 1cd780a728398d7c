#pragma once
// The game's client of the achievements and leaderboards service: signs the user in once
// at start-up, reports achievements and scores while signed in (reports made while signed
// out are dropped, as the service would drop them), and opens the service's screens.
// One instance lives in the game context.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/GameServices.h"
#include "game/career/GPGSIds.h"

namespace game {

class OrvoScores {
public:
    static inline const std::string RANKING_PARTIDOS{GPGSIds::leaderboard_partidos_ganados};
    static inline const std::string RANKING_TORNEOS{GPGSIds::leaderboard_torneos_ganados};
    static inline const std::string LOGRO_THE_PERFECTIONIST{GPGSIds::achievement_the_perfectionist};
    static inline const std::string LOGRO_THE_PROFESSIONAL{GPGSIds::achievement_the_professional};
    static inline const std::string LOGRO_NO_HANDS_NO_MATCH{GPGSIds::achievement_no_hands_no_match};
    static inline const std::string LOGRO_CHAMALEON{GPGSIds::achievement_chameleon};
    static inline const std::string LOGRO_MY_FIRST_TOURNAMENT{GPGSIds::achievement_my_first_tournament};
    static inline const std::string LOGRO_MY_SECOND_TOURNAMENT{GPGSIds::achievement_my_second_tournament};
    static inline const std::string LOGRO_MY_THIRD_TOURNAMENT{GPGSIds::achievement_my_third_tournament};
    static inline const std::string LOGRO_MY_FOURTH_TOURNAMENT{GPGSIds::achievement_my_fourth_tournament};
    static inline const std::string LOGRO_MY_FIFTH_TOURNAMENT{GPGSIds::achievement_my_fifth_tournament};
    static inline const std::string LOGRO_FINGER_MASTER{GPGSIds::achievement_finger_master};

    // The device's own backend, told the game's ten achievements and two leaderboards.
    OrvoScores();
    // Makes `client` the active game services and starts the sign-in.
    explicit OrvoScores(std::shared_ptr<engine::GameServices> client);
    OrvoScores(const OrvoScores&) = delete;
    OrvoScores& operator=(const OrvoScores&) = delete;

    void AuthenticationCallback(bool success);
    void ProcessLoadedAchievements(const std::vector<engine::Achievement>& achievements);
    void reportAchievement(std::string_view logroID);
    void reportScore(std::int64_t scoreToReport, std::string_view rankingId);
    void showRanking();
    void showAchievements();
    void OnTryToAuthenticateRanking(bool logged);
    void OnTryToAuthenticateAchievements(bool logged);

    engine::GameServices& client() const { return *_client; }

    // Titles and descriptions of the ten achievements, as a service console would hold them.
    static std::vector<engine::AchievementDescription> achievementDescriptions();
    static std::vector<std::string> leaderboardIds();

private:
    // Completions may arrive after this client is gone (the test reset replaces it);
    // they reach it only through this token.
    template <class Fn>
    auto guarded(Fn fn);

    std::shared_ptr<engine::GameServices> _client;
    std::shared_ptr<OrvoScores*> _self;
};

} // namespace game
