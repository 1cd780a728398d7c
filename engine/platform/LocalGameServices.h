#pragma once
// The game-services backend of builds without an online service: the local player signs
// in offline, and achievement progress and leaderboard scores (the best and a dated
// history) are kept on the device in the settings store under "gameservices". The show-UI
// operations log and hand over to a presenter: the service's screens are drawn by the game
// with its own interface (the runtime knows no game's look), which registers one through
// setPresenter and reads what to show from this object. Without a presenter they only log.
//
// A damaged stored document is logged, kept under "gameservices.backup" (".2", ... when
// taken) and replaced by an empty record; nothing earned is silently destroyed.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/GameServices.h"

namespace engine {

class LocalGameServices final : public GameServices {
public:
    static constexpr std::string_view STORE_KEY = "gameservices";
    static constexpr std::string_view BACKUP_KEY = "gameservices.backup";
    // Oldest scores go first, so the stored record stays small over years of play.
    static constexpr std::size_t HISTORY_LIMIT = 100;

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    enum class Screen { Leaderboards, Achievements };
    using Presenter = std::function<void(Screen, const LocalGameServices&)>;

    struct ScoreEntry {
        std::int64_t score;
        std::string date;  // ISO 8601, UTC
    };

    // Reads the stored record from the active settings store. `clock` dates the scores
    // (the system clock when empty).
    LocalGameServices(std::vector<AchievementDescription> achievements,
                      std::vector<std::string> leaderboardIds, Clock clock = {});

    void authenticate(ResultCallback done) override;
    bool isAuthenticated() const override { return _authenticated; }
    void loadAchievements(AchievementsCallback done) override;
    void reportProgress(std::string_view achievementId, double percent, ResultCallback done) override;
    void reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) override;
    void showAchievementsUI() override;
    void showLeaderboardUI() override;
    void pump() override;
    nlohmann::ordered_json dumpState() const override;

    void setPresenter(Presenter presenter) { _presenter = std::move(presenter); }

    const std::vector<AchievementDescription>& achievementList() const { return _achievements; }
    const std::vector<std::string>& leaderboardList() const { return _leaderboardIds; }
    double progress(std::string_view achievementId) const;
    // 0 and an empty history for a leaderboard without scores.
    std::int64_t bestScore(std::string_view leaderboardId) const;
    std::vector<ScoreEntry> history(std::string_view leaderboardId) const;

private:
    struct Board {
        std::optional<std::int64_t> best;
        std::vector<ScoreEntry> history;
    };

    void load();
    bool parse(const nlohmann::ordered_json& doc);
    void keepBackup(const std::string& original, std::string_view why);
    void persist() const;
    std::string now() const;
    void complete(ResultCallback done, bool success);
    bool knownLeaderboard(std::string_view id) const;
    const AchievementDescription* describe(std::string_view id) const;

    std::vector<AchievementDescription> _achievements;
    std::vector<std::string> _leaderboardIds;
    Clock _clock;
    bool _authenticated = false;
    // Kept for every id found in the record, configured or not, so that nothing is lost.
    std::map<std::string, double, std::less<>> _progress;
    std::map<std::string, Board, std::less<>> _boards;
    std::vector<std::function<void()>> _queue;
    Presenter _presenter;
};

} // namespace engine
