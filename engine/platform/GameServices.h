#pragma once
// The online achievements and leaderboards service as the game sees it: sign-in of the
// local player, the achievement list, progress and score reports, and the service's own
// screens. Every operation completes later, through its callback, when the runtime calls
// pump() once per frame on the main thread; nothing completes inside the call itself.
//
// The game makes its client the active one; the runtime pumps whichever client is active.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// What the game tells the backend about one achievement (the console data of a real service).
struct AchievementDescription {
    std::string id;
    std::string title;
    std::string description;
};

// One achievement as the service reports it.
struct Achievement {
    std::string id;
    std::string title;
    std::string description;
    bool completed = false;
    double progress = 0.0;  // percent, 0..100
};

class GameServices {
public:
    using ResultCallback = std::function<void(bool success)>;
    using AchievementsCallback = std::function<void(const std::vector<Achievement>&)>;

    virtual ~GameServices() = default;

    virtual void authenticate(ResultCallback done) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual void loadAchievements(AchievementsCallback done) = 0;
    virtual void reportProgress(std::string_view achievementId, double percent, ResultCallback done) = 0;
    virtual void reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) = 0;
    virtual void showAchievementsUI() = 0;
    virtual void showLeaderboardUI() = 0;

    // Delivers the completions queued before this call, in the order they were queued.
    virtual void pump() = 0;

    virtual nlohmann::ordered_json dumpState() const = 0;

    // The active client; null until one is made active.
    static GameServices* active();
    static void setActive(std::shared_ptr<GameServices> services);
};

} // namespace engine
