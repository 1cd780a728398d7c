/*
 * Starts a sign-in from the constructor and then turns each report or screen request into a call
 * on one shared service client. A successful first sign-in goes on to load the achievements, whose
 * number is only logged. Reports check the sign-in state at the moment of the call, while screen
 * requests made signed out start a fresh sign-in and open the screen once it succeeds. Completions
 * that need the object are wrapped by guarded().
 */
#include "game/career/OrvoScores.h"

#include "engine/core/Log.h"
#include "engine/platform/LocalGameServices.h"
#include "game/screens/ServicesScreen.h"

namespace game {

// The return type is deduced, so this definition has to stay above the first use in the file. The
// generic parameter lets one wrapper serve both bool and achievement list completions.
template <class Fn>
auto OrvoScores::guarded(Fn fn) {
    // Only a weak reference is captured: a pending completion does not keep _self alive, and once
    // the object has released it, lock() fails and the result is dropped.
    return [self = std::weak_ptr<OrvoScores*>(_self), fn](const auto& result) {
        if (auto alive = self.lock()) fn(**alive, result);
    };
}

namespace {
// The device's own service has no screens of its own: the game draws them.
std::shared_ptr<engine::GameServices> localServices() {
    auto local = std::make_shared<engine::LocalGameServices>(OrvoScores::achievementDescriptions(), OrvoScores::leaderboardIds());
    local->setPresenter(&ServicesScreen::present);
    return local;
}
} // namespace

OrvoScores::OrvoScores() : OrvoScores(localServices()) {}

// The client must not be null. The body uses _client because the parameter has been moved from,
// and _self is set before authenticate() so that a completion running inside that call already
// finds it.
OrvoScores::OrvoScores(std::shared_ptr<engine::GameServices> client)
    : _client(std::move(client)), _self(std::make_shared<OrvoScores*>(this)) {
    engine::GameServices::setActive(_client);
    _client->authenticate(guarded([](OrvoScores& s, bool ok) { s.AuthenticationCallback(ok); }));
}

void OrvoScores::AuthenticationCallback(bool success) {
    if (!success) {
        engine::Log::debug("Failed to authenticate.");
        return;
    }
    engine::Log::debug("Authenticated.");
    _client->loadAchievements(guarded([](OrvoScores& s, const std::vector<engine::Achievement>& list) {
        s.ProcessLoadedAchievements(list);
    }));
}

void OrvoScores::ProcessLoadedAchievements(const std::vector<engine::Achievement>& achievements) {
    if (achievements.empty())
        engine::Log::debug("ERROR , no se han encontrado logros!!!!");
    else
        engine::Log::debug("Hemos encontrado " + std::to_string(achievements.size()) + " logros");
}

void OrvoScores::reportAchievement(std::string_view logroID) {
    if (!_client->isAuthenticated()) return;
    _client->reportProgress(logroID, 100.0, {});
}

void OrvoScores::reportScore(std::int64_t scoreToReport, std::string_view rankingId) {
    if (!_client->isAuthenticated()) return;
    // Captures nothing of this object, so it needs no guarded() wrapper.
    _client->reportScore(scoreToReport, rankingId, [](bool ok) {
        engine::Log::debug(ok ? "Scores succesfully reported." : "Failed to report Score");
    });
}

void OrvoScores::showRanking() {
    if (_client->isAuthenticated()) {
        _client->showLeaderboardUI();
        return;
    }
    // This completion only opens the screen; it does not pass through AuthenticationCallback, so
    // no achievements are loaded on this path.
    _client->authenticate(guarded([](OrvoScores& s, bool ok) { s.OnTryToAuthenticateRanking(ok); }));
}

void OrvoScores::showAchievements() {
    if (_client->isAuthenticated()) {
        _client->showAchievementsUI();
        return;
    }
    _client->authenticate(guarded([](OrvoScores& s, bool ok) { s.OnTryToAuthenticateAchievements(ok); }));
}

void OrvoScores::OnTryToAuthenticateRanking(bool logged) {
    if (logged) _client->showLeaderboardUI();
}

void OrvoScores::OnTryToAuthenticateAchievements(bool logged) {
    if (logged) _client->showAchievementsUI();
}

// Each row ties an id to its texts. The ids are the same constants that reportAchievement()
// receives, so a new achievement needs its constant and a row here.
std::vector<engine::AchievementDescription> OrvoScores::achievementDescriptions() {
    return {
        {LOGRO_THE_PERFECTIONIST, "The Perfectionist", "Win a set without conceding a point"},
        {LOGRO_THE_PROFESSIONAL, "The Professional", "Win a match without conceding a point"},
        {LOGRO_NO_HANDS_NO_MATCH, "No Hands, No Match", "Lose a match"},
        {LOGRO_CHAMALEON, "Chameleon", "Start a tournament with every character"},
        {LOGRO_MY_FIRST_TOURNAMENT, "My First Tournament", "Win the tournament of London"},
        {LOGRO_MY_SECOND_TOURNAMENT, "My Second Tournament", "Win the tournament of Madrid"},
        {LOGRO_MY_THIRD_TOURNAMENT, "My Third Tournament", "Win the tournament of Paris"},
        {LOGRO_MY_FOURTH_TOURNAMENT, "My Fourth Tournament", "Win the tournament of Melbourne"},
        {LOGRO_MY_FIFTH_TOURNAMENT, "My Fifth Tournament", "Win the tournament of New York"},
        {LOGRO_FINGER_MASTER, "Finger Master", "Earn three stars at every venue"},
    };
}

std::vector<std::string> OrvoScores::leaderboardIds() { return {RANKING_PARTIDOS, RANKING_TORNEOS}; }

} // namespace game
