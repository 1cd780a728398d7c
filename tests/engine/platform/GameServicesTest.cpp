/*
 * Tests LocalGameServices, which keeps achievements and scores in the active SettingsStore and
 * hands results to callbacks when pump() is called. The fixture installs a fresh in-memory store
 * before each test and supplies a clock that advances one second per reading, so dates are
 * predictable. Most tests sign in, report something, pump, and then check the callbacks, the
 * client's state or the stored record. The active store and the active client are process-wide, so
 * tests must clear them when done.
 */
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/GameServices.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SettingsStore.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

class LocalGameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<MemorySettingsStore>();
        SettingsStore::setActive(store);
    }
    void TearDown() override {
        GameServices::setActive(nullptr);
        SettingsStore::setActive(nullptr);
    }

    // 2024-03-01T10:20:30Z, one second later at every score.
    std::unique_ptr<LocalGameServices> make() {
        // The clock captures the fixture, so a client must not outlive it. `ticks` is shared by
        // all clients made in one test, and the time does not start again for a second one.
        auto clock = [this] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1709288430 + ticks++));
        };
        return std::make_unique<LocalGameServices>(
            std::vector<AchievementDescription>{{"ach_a", "First", "Do the first thing"},
                                                {"ach_b", "Second", "Do the second thing"}},
            std::vector<std::string>{"board_matches", "board_cups"}, clock);
    }

    // Signs in and delivers the completion.
    std::unique_ptr<LocalGameServices> signedIn() {
        auto s = make();
        s->authenticate({});
        s->pump();
        return s;
    }

    LogCapture log;
    std::shared_ptr<MemorySettingsStore> store;
    int ticks = 0;
};

TEST_F(LocalGameServicesTest, SignInCompletesOnTheNextPump) {
    auto s = make();
    std::vector<bool> results;
    s->authenticate([&](bool ok) { results.push_back(ok); });
    EXPECT_FALSE(s->isAuthenticated());
    EXPECT_TRUE(results.empty());
    s->pump();
    EXPECT_TRUE(s->isAuthenticated());
    EXPECT_EQ(results, std::vector<bool>{true});
    // A further pump must not deliver the same completion twice.
    s->pump();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(LocalGameServicesTest, CompletionsQueuedWhileDeliveringWaitForTheNextPump) {
    auto s = make();
    std::vector<std::string> order;
    // The callback queues another request while pump() is delivering. That pump handles only what
    // was waiting when it began, so the list arrives with the second one.
    s->authenticate([&](bool) {
        order.push_back("signed in");
        s->loadAchievements([&](const std::vector<Achievement>& list) {
            order.push_back("list of " + std::to_string(list.size()));
        });
    });
    s->pump();
    EXPECT_EQ(order, std::vector<std::string>{"signed in"});
    s->pump();
    EXPECT_EQ(order, (std::vector<std::string>{"signed in", "list of 2"}));
}

TEST_F(LocalGameServicesTest, SignedOutEverythingFails) {
    auto s = make();
    std::vector<bool> results;
    // Starts at a value no list here can have, so 0 at the end proves that the callback ran with
    // an empty list.
    std::size_t listed = 99;
    s->reportProgress("ach_a", 100.0, [&](bool ok) { results.push_back(ok); });
    s->reportScore(5, "board_matches", [&](bool ok) { results.push_back(ok); });
    s->loadAchievements([&](const std::vector<Achievement>& list) { listed = list.size(); });
    s->pump();
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_EQ(listed, 0u);
    EXPECT_FALSE(store->hasKey(LocalGameServices::STORE_KEY));
}

TEST_F(LocalGameServicesTest, AchievementProgressOnlyRises) {
    auto s = signedIn();
    struct Row { const char* id; double percent; bool ok; double stored; };
    // The rows run in order on one client, so each `stored` builds on the rows before it: 40 stays
    // 40 after a report of 20, 250 is cut to 100, and -5 is accepted without lowering it. NaN and
    // an unknown id are refused.
    const Row rows[] = {
        {"ach_a", 40.0, true, 40.0},
        {"ach_a", 20.0, true, 40.0},
        {"ach_a", 250.0, true, 100.0},
        {"ach_a", -5.0, true, 100.0},
        {"ach_b", std::nan(""), false, 0.0},
        {"ach_unknown", 100.0, false, 0.0},
    };
    for (const Row& r : rows) {
        // Starts as the opposite of the expected result, so a callback that never runs fails the
        // row.
        bool result = !r.ok;
        s->reportProgress(r.id, r.percent, [&](bool ok) { result = ok; });
        s->pump();
        EXPECT_EQ(result, r.ok) << r.id << " " << r.percent;
        EXPECT_EQ(s->progress(r.id), r.stored) << r.id << " " << r.percent;
    }
    std::vector<Achievement> list;
    s->loadAchievements([&](const std::vector<Achievement>& l) { list = l; });
    s->pump();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, "ach_a");
    EXPECT_EQ(list[0].title, "First");
    EXPECT_EQ(list[0].description, "Do the first thing");
    EXPECT_TRUE(list[0].completed);
    EXPECT_FALSE(list[1].completed);
    EXPECT_TRUE(log.contains("achievement unlocked: First"));
}

TEST_F(LocalGameServicesTest, ScoresKeepTheBestAndADatedHistory) {
    auto s = signedIn();
    // Too large for 32 bits, and reported between two smaller scores so that neither the first nor
    // the last can pass for the best.
    const std::int64_t big = 9000000000LL;
    for (std::int64_t score : {std::int64_t{3}, big, std::int64_t{7}}) s->reportScore(score, "board_matches", {});
    bool unknown = true;
    s->reportScore(1, "board_nobody", [&](bool ok) { unknown = ok; });
    s->pump();
    EXPECT_FALSE(unknown);
    EXPECT_EQ(s->bestScore("board_matches"), big);
    EXPECT_EQ(s->bestScore("board_cups"), 0);
    const auto history = s->history("board_matches");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].score, 3);
    EXPECT_EQ(history[0].date, "2024-03-01T10:20:30Z");
    EXPECT_EQ(history[2].date, "2024-03-01T10:20:32Z");
}

TEST_F(LocalGameServicesTest, TheRecordSurvivesARestart) {
    {
        auto s = signedIn();
        s->reportProgress("ach_b", 100.0, {});
        s->reportScore(12, "board_cups", {});
        s->pump();
    }
    // Each of the two reports must have been flushed, not merely set in the store.
    EXPECT_GE(store->flushCount(), 2);
    // A new client on the same store stands for the restart: progress and scores come back, but
    // being signed in does not.
    auto again = make();
    EXPECT_FALSE(again->isAuthenticated());
    EXPECT_EQ(again->progress("ach_b"), 100.0);
    EXPECT_EQ(again->bestScore("board_cups"), 12);
    ASSERT_EQ(again->history("board_cups").size(), 1u);
    EXPECT_EQ(again->history("board_cups")[0].date, "2024-03-01T10:20:30Z");
    const Json dump = again->dumpState();
    EXPECT_EQ(dump["authenticated"], false);
    EXPECT_EQ(dump["achievements"][1]["completed"], true);
    EXPECT_EQ(dump["leaderboards"]["board_cups"]["best"], 12);
}

TEST_F(LocalGameServicesTest, HistoryIsBounded) {
    auto s = signedIn();
    // The scores run from 0 to the limit plus 4. The five oldest, 0 to 4, drop out, so the history
    // begins at 5.
    for (std::size_t i = 0; i < LocalGameServices::HISTORY_LIMIT + 5; ++i)
        s->reportScore(static_cast<std::int64_t>(i), "board_matches", {});
    const auto history = s->history("board_matches");
    ASSERT_EQ(history.size(), LocalGameServices::HISTORY_LIMIT);
    EXPECT_EQ(history.front().score, 5);
    EXPECT_EQ(s->bestScore("board_matches"), static_cast<std::int64_t>(LocalGameServices::HISTORY_LIMIT + 4));
}

TEST_F(LocalGameServicesTest, ADamagedRecordIsKeptAsideAndStartsEmpty) {
    struct Row { const char* name; const char* stored; };
    // Each row breaks one rule of the stored format. Progress of 101 counts as damage here,
    // although reportProgress() would cut it to 100; 18446744073709551615 is 2^64 - 1, which fits
    // an unsigned 64-bit integer but not a signed one.
    const Row rows[] = {
        {"not JSON", "{\"achievements\":"},
        {"not an object", "[]"},
        {"progress as text", R"({"achievements":{"ach_a":"100"}})"},
        {"progress above 100", R"({"achievements":{"ach_a":101}})"},
        {"board without history", R"({"leaderboards":{"board_cups":{"best":3}}})"},
        {"score as a fraction", R"({"leaderboards":{"board_cups":{"best":3,"history":[{"score":2.5,"date":"x"}]}}})"},
        {"best beyond int64", R"({"leaderboards":{"board_cups":{"best":18446744073709551615,"history":[]}}})"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Called by hand to give each row an empty store, free of the backups written for the row
        // before.
        SetUp();
        // The plain backup key is already taken, so the damaged record must go under the same key
        // with ".2" added and leave "older" alone.
        store->setString(LocalGameServices::BACKUP_KEY, "older");
        store->setString(LocalGameServices::STORE_KEY, r.stored);
        // The log belongs to the fixture and collects across rows; without this the count of 1
        // below would fail from the second row on.
        log.clear();
        auto s = make();
        EXPECT_EQ(s->progress("ach_a"), 0.0);
        EXPECT_EQ(s->bestScore("board_cups"), 0);
        EXPECT_EQ(log.count("Game services record damaged"), 1u);
        EXPECT_EQ(store->getString(LocalGameServices::BACKUP_KEY), "older");
        EXPECT_EQ(store->getString(std::string(LocalGameServices::BACKUP_KEY) + ".2"), r.stored);
    }
}

TEST_F(LocalGameServicesTest, ScreensOnlyLogForNow) {
    auto s = make();
    s->showAchievementsUI();
    s->showLeaderboardUI();
    EXPECT_TRUE(log.contains("achievements screen"));
    EXPECT_TRUE(log.contains("leaderboards screen"));
}

// Uses no fixture, so it installs the store itself before building a client and clears both active
// pointers at the end.
TEST(GameServices, TheActiveClientIsTheOneLastMadeActive) {
    auto store = std::make_shared<MemorySettingsStore>();
    SettingsStore::setActive(store);
    auto first = std::make_shared<LocalGameServices>(std::vector<AchievementDescription>{}, std::vector<std::string>{});
    GameServices::setActive(first);
    EXPECT_EQ(GameServices::active(), first.get());
    GameServices::setActive(nullptr);
    EXPECT_EQ(GameServices::active(), nullptr);
    SettingsStore::setActive(nullptr);
}

} // namespace
} // namespace engine
