/*
 * Records each call at once but puts its completion in a queue, which pump runs later. The sign-in
 * flag is set inside such a completion, so isAuthenticated stays false until a pump follows
 * authenticate. The chosen results are also read at that point, so a test can still change them
 * between a call and its pump.
 */
#pragma once
// A game-services client that records what reaches it, with a sign-in result and an
// achievement list chosen by the test. Completions wait for pump(), as with a real one.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/GameServices.h"

namespace game::testing {

class FakeGameServices final : public engine::GameServices {
public:
    bool signInSucceeds = true;
    bool scoreReportsSucceed = true;
    std::vector<engine::Achievement> achievements;

    int authenticateCalls = 0;
    int loadCalls = 0;
    std::vector<std::string> progressReports;
    std::vector<std::pair<std::int64_t, std::string>> scoreReports;
    int achievementScreens = 0;
    int leaderboardScreens = 0;

    void authenticate(ResultCallback done) override {
        ++authenticateCalls;
        _queue.push_back([this, done] {
            _signedIn = signInSucceeds;
            if (done) done(signInSucceeds);
        });
    }
    bool isAuthenticated() const override { return _signedIn; }
    void loadAchievements(AchievementsCallback done) override {
        ++loadCalls;
        _queue.push_back([this, done] { if (done) done(achievements); });
    }
    // Records the id even while signed out and ignores the progress value, so a report missing
    // from the list was held back by the caller.
    void reportProgress(std::string_view id, double, ResultCallback done) override {
        progressReports.emplace_back(id);
        _queue.push_back([done] { if (done) done(true); });
    }
    void reportScore(std::int64_t score, std::string_view id, ResultCallback done) override {
        scoreReports.emplace_back(score, std::string(id));
        _queue.push_back([this, done] { if (done) done(scoreReportsSucceed); });
    }
    void showAchievementsUI() override { ++achievementScreens; }
    void showLeaderboardUI() override { ++leaderboardScreens; }
    void pump() override {
        // The queue is emptied before anything runs: a completion may make a new request, and
        // pushing into the vector being looped over would invalidate the loop. New entries wait
        // for the next pump.
        auto due = std::move(_queue);
        _queue.clear();
        for (auto& fn : due) fn();
    }
    nlohmann::ordered_json dumpState() const override { return {{"backend", "fake"}}; }

    // Delivers everything, including completions queued by completions.
    void settle() {
        // Ten rounds at most, so completions that keep queuing others cannot hang a test.
        for (int i = 0; i < 10 && !_queue.empty(); ++i) pump();
    }

private:
    bool _signedIn = false;
    std::vector<std::function<void()>> _queue;
};

} // namespace game::testing
