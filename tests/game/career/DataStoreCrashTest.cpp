#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/FileSettingsStore.h"
#include "engine/platform/SettingsStore.h"
#include "game/career/DataStore.h"
#include "game/career/Tournament.h"
#include "game/match/Global.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// One process lifetime against the data directory: start up, then play and save until killed.
[[noreturn]] void playAndSaveForever(const fs::path& dir, int readyFd, std::uint64_t seed) {
    engine::Log::setEcho(false);
    engine::SettingsStore::setActive(std::make_shared<engine::FileSettingsStore>(dir));
    Global::resetForTests();
    DataStore::resetForTests();
    engine::Random::seed(seed);
    Global::ensureInitialised();
    bool told = false;
    for (;;) {
        if (!DataStore::getSavedTournament()) {
            DataStore::setSavedLevel(1 + static_cast<int>(seed % 5));
            DataStore::setSavedPlayer(static_cast<int>(seed % 26));
            Global::tournament = std::make_shared<Tournament>(DataStore::getSavedLevel());
        } else {
            Global::tournament = DataStore::getSavedTournament();
        }
        Global::player1 = DataStore::getSavedPlayer();
        while (!Global::tournament->getWinner()) {
            Global::tournament->setOpponentForThisRound();
            Global::tournament->playRound(true);
            ++DataStore::partidosGanados;
            DataStore::Save();
            if (!told) {
                told = true;
                const char byte = 1;
                if (::write(readyFd, &byte, 1) != 1) std::_Exit(3);
            }
        }
        ++DataStore::torneosGanados;
        DataStore::resetSavedGame();
        DataStore::Save();
    }
}

// Kills the game at random moments while it saves through the file store, 200 times. Every
// restart must find a sound save document (never a damaged one set aside, never a torn
// file), the directory free for its next writer, and progress that never goes back by more
// than what the killed process had not yet flushed.
TEST(DataStoreCrash, KillingTheGameWhileItSavesNeverDamagesTheSave) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("quobble-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    constexpr int kKills = 200;
    std::mt19937 rng(15);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    int lastMatches = 0, midFlush = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < kKills; ++attempt) {
        // The restarted game of the last round lets go of the directory before the next one starts.
        engine::SettingsStore::setActive(nullptr);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            playAndSaveForever(dir, ready[1], static_cast<std::uint64_t>(attempt));
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the game died before its first save";
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status;
        for (const auto& entry : fs::directory_iterator(dir))
            midFlush += entry.path().filename().string().starts_with("prefs.json.tmp-");

        engine::LogCapture log;
        auto store = std::make_shared<engine::FileSettingsStore>(dir);
        engine::SettingsStore::setActive(store);
        Global::resetForTests();
        DataStore::resetForTests();
        ASSERT_TRUE(store->hasKey("save"));
        Global::ensureInitialised();
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        EXPECT_FALSE(log.contains("damaged")) << log.lines().back();
        EXPECT_FALSE(log.contains("settings:")) << log.lines().back();
        EXPECT_EQ(DataStore::BuildJSON(), store->getString("save"));
        EXPECT_GT(DataStore::partidosGanados, lastMatches);
        lastMatches = DataStore::partidosGanados;
        // The killed writer's lock went with it: this one can save.
        EXPECT_TRUE(store->flush());
        if (::testing::Test::HasFailure()) break;
    }
    std::printf("[          ] %d kills, %d inside a flush, 0 torn or damaged, %d matches saved, %.1f s\n", kKills, midFlush,
                lastMatches, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();

    Global::resetForTests();
    DataStore::resetForTests();
    engine::SettingsStore::setActive(nullptr);
    fs::remove_all(dir);
}

} // namespace
} // namespace game
