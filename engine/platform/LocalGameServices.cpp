/*
 * Keeps achievement progress and score boards in memory, loads them in the constructor and writes
 * the whole record back after each accepted report. A report changes the state during the call
 * itself, and only its callback waits in the queue that pump drains. Sign-in differs: it takes
 * effect inside pump, so a report made before that pump is refused. A stored record that cannot be
 * read is copied aside at load, before a later report overwrites it.
 */
#include "engine/platform/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// A JSON integer that fits int64 (an unsigned one above it would wrap).
bool isWhole(const Json& v) {
    // is_number_integer is also true for unsigned values, so the range test has to come first:
    // 9223372036854775808 is refused here and would otherwise pass.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
    return v.is_number_integer();
}

} // namespace

LocalGameServices::LocalGameServices(std::vector<AchievementDescription> achievements,
                                     std::vector<std::string> leaderboardIds, Clock clock)
    : _achievements(std::move(achievements)), _leaderboardIds(std::move(leaderboardIds)),
      _clock(std::move(clock)) {
    _queue.reserve(8);
    load();
}

void LocalGameServices::authenticate(ResultCallback done) {
    // The flag is set before done runs, so the callback can already load the list or send reports.
    // A loadAchievements made straight after authenticate, without waiting, still gets an empty
    // list.
    _queue.push_back([this, done = std::move(done)] {
        _authenticated = true;
        if (done) done(true);
    });
}

void LocalGameServices::loadAchievements(AchievementsCallback done) {
    // The list is a snapshot taken at the call, not at delivery: progress reported between the two
    // does not appear in it. Before sign-in it is empty.
    std::vector<Achievement> list;
    if (_authenticated) {
        list.reserve(_achievements.size());
        for (const auto& a : _achievements) {
            const double p = progress(a.id);
            list.push_back({a.id, a.title, a.description, p >= 100.0, p});
        }
    }
    _queue.push_back([done = std::move(done), list = std::move(list)] {
        if (done) done(list);
    });
}

void LocalGameServices::reportProgress(std::string_view achievementId, double percent, ResultCallback done) {
    const AchievementDescription* a = describe(achievementId);
    // NaN is refused up front because its comparisons are all false, so clamp would not bring it
    // into range. Infinities pass and are clamped. A refusal for lack of sign-in is not logged.
    if (!_authenticated || !a || std::isnan(percent)) {
        if (_authenticated)
            Log::warning("Game services: unknown achievement or progress: " + std::string(achievementId));
        complete(std::move(done), false);
        return;
    }
    // The lookup creates the entry at 0 on the first report, so even a report of 0 percent ends up
    // in the stored record.
    double& stored = _progress[a->id];
    const double before = stored;
    // Progress never goes back: a service keeps the best reported value.
    stored = std::max(stored, std::clamp(percent, 0.0, 100.0));
    // Logged only on the crossing: from 40, a report of 150 is stored as 100 and logged, and a
    // further 100 logs nothing.
    if (before < 100.0 && stored >= 100.0) Log::debug("Game services: achievement unlocked: " + a->title);
    persist();
    complete(std::move(done), true);
}

void LocalGameServices::reportScore(std::int64_t score, std::string_view leaderboardId, ResultCallback done) {
    if (!_authenticated || !knownLeaderboard(leaderboardId)) {
        if (_authenticated) Log::warning("Game services: unknown leaderboard: " + std::string(leaderboardId));
        complete(std::move(done), false);
        return;
    }
    auto it = _boards.find(leaderboardId);
    if (it == _boards.end()) it = _boards.emplace(std::string(leaderboardId), Board{}).first;
    Board& board = it->second;
    // An empty best takes the first score as it is, so a negative first score counts instead of
    // losing to an assumed 0.
    board.best = board.best ? std::max(*board.best, score) : score;
    board.history.push_back({score, now()});
    // Normally this removes one entry, the 101st push dropping the oldest. A longer history from
    // the stored record is cut to size by the first new score. The best is held separately and
    // survives the trimming.
    if (board.history.size() > HISTORY_LIMIT)
        board.history.erase(board.history.begin(),
                            board.history.begin() + static_cast<std::ptrdiff_t>(board.history.size() - HISTORY_LIMIT));
    persist();
    complete(std::move(done), true);
}

void LocalGameServices::showAchievementsUI() {
    Log::debug("Game services: opening the achievements screen");
    // The presenter runs inside this call, not from pump, and no sign-in is needed.
    if (_presenter) _presenter(Screen::Achievements, *this);
}

void LocalGameServices::showLeaderboardUI() {
    Log::debug("Game services: opening the leaderboards screen");
    if (_presenter) _presenter(Screen::Leaderboards, *this);
}

void LocalGameServices::pump() {
    if (_queue.empty()) return;
    // Completions queued while delivering (a sign-in that loads the list) wait for the next pump.
    std::vector<std::function<void()>> due;
    // The loop needs its own vector as well: a callback that pushes to _queue could reallocate it
    // and invalidate the iteration.
    due.swap(_queue);
    _queue.reserve(due.capacity());
    for (auto& fn : due) fn();
}

// Refusals take this route too, so a caller never sees its callback run before the report call has
// returned.
void LocalGameServices::complete(ResultCallback done, bool success) {
    _queue.push_back([done = std::move(done), success] {
        if (done) done(success);
    });
}

Json LocalGameServices::dumpState() const {
    Json achievements = Json::array();
    for (const auto& a : _achievements) {
        const double p = progress(a.id);
        achievements.push_back({{"id", a.id}, {"completed", p >= 100.0}, {"progress", p}});
    }
    Json boards = Json::object();
    for (const auto& id : _leaderboardIds) {
        const auto it = _boards.find(id);
        // A best of 0 with nothing submitted means no score yet. The submitted figure is the
        // length of the history, which reportScore trims, so it is not a lifetime total.
        boards[id] = {{"best", bestScore(id)},
                      {"submitted", it == _boards.end() ? std::size_t{0} : it->second.history.size()}};
    }
    return {{"backend", "local"}, {"authenticated", _authenticated}, {"achievements", std::move(achievements)},
            {"leaderboards", std::move(boards)}, {"pending", _queue.size()}};
}

double LocalGameServices::progress(std::string_view achievementId) const {
    const auto it = _progress.find(achievementId);
    return it == _progress.end() ? 0.0 : it->second;
}

std::int64_t LocalGameServices::bestScore(std::string_view leaderboardId) const {
    const auto it = _boards.find(leaderboardId);
    return it == _boards.end() ? 0 : it->second.best.value_or(0);
}

std::vector<LocalGameServices::ScoreEntry> LocalGameServices::history(std::string_view leaderboardId) const {
    const auto it = _boards.find(leaderboardId);
    return it == _boards.end() ? std::vector<ScoreEntry>{} : it->second.history;
}

bool LocalGameServices::knownLeaderboard(std::string_view id) const {
    return std::find(_leaderboardIds.begin(), _leaderboardIds.end(), id) != _leaderboardIds.end();
}

// The pointer refers into _achievements, which is not changed after construction, so it stays
// valid as long as this object.
const AchievementDescription* LocalGameServices::describe(std::string_view id) const {
    for (const auto& a : _achievements)
        if (a.id == id) return &a;
    return nullptr;
}

std::string LocalGameServices::now() const {
    const auto t = std::chrono::system_clock::to_time_t(_clock ? _clock() : std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r converts to UTC, which is what makes the literal Z in the format true.
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void LocalGameServices::load() {
    auto& store = SettingsStore::active();
    if (!store.hasKey(STORE_KEY)) return;
    const std::string original = store.getString(STORE_KEY);
    // The last argument turns exceptions off: a syntax error comes back as a discarded value. Both
    // maps are still empty in that case, so only the later failure has to clear them.
    const Json doc = Json::parse(original, nullptr, false);
    if (doc.is_discarded()) {
        keepBackup(original, "not valid JSON");
        return;
    }
    if (!parse(doc)) {
        // parse fills the maps as it goes, so a fault in a late entry leaves earlier ones behind;
        // clearing makes loading all or nothing.
        _progress.clear();
        _boards.clear();
        keepBackup(original, "unexpected contents");
    }
}

// Either section may be absent, but one wrong type or range anywhere rejects the whole document.
bool LocalGameServices::parse(const Json& doc) {
    if (!doc.is_object()) return false;
    if (const auto a = doc.find("achievements"); a != doc.end()) {
        if (!a->is_object()) return false;
        for (const auto& [id, value] : a->items()) {
            if (!value.is_number()) return false;
            const double p = value.get<double>();
            // Written as a negation so that NaN would fail as well.
            if (!(p >= 0.0 && p <= 100.0)) return false;
            _progress[id] = p;
        }
    }
    if (const auto l = doc.find("leaderboards"); l != doc.end()) {
        if (!l->is_object()) return false;
        for (const auto& [id, value] : l->items()) {
            if (!value.is_object()) return false;
            const auto best = value.find("best");
            const auto hist = value.find("history");
            if (best == value.end() || !isWhole(*best) || hist == value.end() || !hist->is_array()) return false;
            Board board;
            // Taken as stored and not recomputed from the history, because the entry that set it
            // may have been trimmed.
            board.best = best->get<std::int64_t>();
            for (const auto& entry : *hist) {
                if (!entry.is_object()) return false;
                const auto score = entry.find("score");
                const auto date = entry.find("date");
                if (score == entry.end() || !isWhole(*score) || date == entry.end() || !date->is_string())
                    return false;
                board.history.push_back({score->get<std::int64_t>(), date->get<std::string>()});
            }
            _boards[id] = std::move(board);
        }
    }
    return true;
}

void LocalGameServices::keepBackup(const std::string& original, std::string_view why) {
    // STORE_KEY itself is not rewritten here; the next accepted report does that, so the copy has
    // to be made now.
    const std::string key = SettingsStore::active().keepCopy(BACKUP_KEY, original);
    Log::warning("Game services record damaged (" + std::string(why) + "); starting empty, the stored record is kept under \"" + key + "\"");
}

void LocalGameServices::persist() const {
    Json achievements = Json::object();
    for (const auto& [id, p] : _progress) achievements[id] = p;
    Json boards = Json::object();
    for (const auto& [id, board] : _boards) {
        // parse demands a best for each board, so writing one without it would make the next load
        // reject the entire record.
        if (!board.best) continue;
        Json hist = Json::array();
        for (const auto& e : board.history) hist.push_back({{"score", e.score}, {"date", e.date}});
        boards[id] = {{"best", *board.best}, {"history", std::move(hist)}};
    }
    auto& store = SettingsStore::active();
    store.setString(STORE_KEY, Json{{"achievements", std::move(achievements)}, {"leaderboards", std::move(boards)}}.dump());
    store.flush();
}

} // namespace engine
