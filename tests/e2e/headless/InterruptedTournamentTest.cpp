// A tournament stopped at any screen (the process killed where it stands, as a phone kills
// an app) continues from the main menu's Continue: the next run opens the tournament screen
// at the round that was coming, against the opponent of that round. Only a stop on the end
// screen of a match, before its Continue, resumes before that match (its result is stored
// when the player moves on).
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace game::testing {
namespace {

using Json = nlohmann::json;

// From the main menu to the first match's staging, a fresh tournament.
const char* kToTournament =
    "wait-scene menu_main\nwait 1\ntap Play\nwait-scene menu_selectlocation\nwait 1\ntap Select\n"
    "wait-scene menu_selectplayer\nwait 1\ntap Select\nwait-scene menu_tournament\nwait 1.5\n";
// Into the coming match and through it to its end screen.
const char* kPlayMatch = "tap Select\nwait-scene game\nwait-active continueWin\nwait 2\n";
const char* kContinue = "tap continueWin\nwait-scene menu_tournament\nwait 1.5\n";

std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(InterruptedTournamentTest, ContinueResumesTheRoundThatWasComing) {
    struct Row {
        const char* name;
        std::string script;   // played up to the stop
        bool beforeLastMatch; // stopped on a match's end screen
    };
    const std::string to = kToTournament;
    const Row rows[] = {
        {"on the tournament screen before the first match", to, false},
        {"in the middle of the first match", to + "tap Select\nwait-scene game\nwait 40\n", false},
        {"on the tournament screen after a won match", to + kPlayMatch + kContinue, false},
        {"in the middle of the second match", to + kPlayMatch + kContinue + "tap Select\nwait-scene game\nwait 40\n", false},
        {"on the end screen of the second match", to + kPlayMatch + kContinue + kPlayMatch, true},
        {"on the venue screen of a new tournament", to + "key escape\nwait-scene menu_main\nwait 1\ntap Play\nwait 1\n"
                                                       "tap NewTournament\nwait-scene menu_selectlocation\nwait 1\n", false},
    };
    testsupport::ScratchDirectory dir;
    struct Run {
        std::filesystem::path data;
        std::unique_ptr<GameProcess> process;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const std::filesystem::path data = dir / ("data" + std::to_string(i));
        std::filesystem::create_directories(data);
        std::ofstream(data / "stop.script") << "autoplay on 1\n" << rows[i].script << "dump stopped.json\nwait 86400\n";
        runs.push_back({data, std::make_unique<GameProcess>(
                                  std::vector<std::string>{"--headless", "--seed", "6", "--data-dir", data.string(), "--script",
                                                           (data / "stop.script").string()},
                                  data, "stop")});
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        Run& run = runs[i];
        // Killed once it has told where it stands.
        Json stopped;
        for (int tries = 0; tries < 6000 && !stopped.is_object(); ++tries) {
            stopped = Json::parse(readWhole(run.data / "stopped.json"), nullptr, false);
            if (!stopped.is_object()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        run.process->kill(SIGKILL);
        ASSERT_EQ(run.process->wait(), 128 + SIGKILL) << run.process->errors();
        ASSERT_TRUE(stopped.is_object()) << "never reached the stop";
        const Json& t = stopped["game"]["tournament"];
        ASSERT_TRUE(t.is_object());
        // The round that was coming, and whom it was against.
        const int round = t["currentRound"].get<int>() - (rows[i].beforeLastMatch && !t["playerKickedOut"].get<bool>() ? 1 : 0);
        const std::string opponent = rows[i].beforeLastMatch ? stopped["game"]["player2"].get<std::string>()
                                                             : t["participants"][round].get<std::string>();

        std::ofstream(run.data / "continue.script") << "wait-scene menu_main\nwait 1\ntap Play\nwait 1\ntap Continue\n"
                                                       "wait-scene menu_tournament\nwait 1\ndump resumed.json\n";
        GameProcess resume({"--headless", "--data-dir", run.data.string(), "--script", (run.data / "continue.script").string()},
                           run.data, "resume");
        ASSERT_EQ(resume.wait(), 0) << resume.errors();
        const Json resumed = Json::parse(readWhole(run.data / "resumed.json"));
        EXPECT_EQ(resumed["game"]["tournament"]["currentRound"], round);
        EXPECT_EQ(resumed["game"]["player2"], opponent);
        EXPECT_EQ(resumed["game"]["player1"], stopped["game"]["player1"]);
    }
}

} // namespace
} // namespace game::testing
