// The tournament simulation: the same arguments give the same bytes; every line is one JSON
// object of the known kinds, in the loop's order; bad arguments exit 2 with the usage line.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/headless/GameProcess.h"
#include "tests/engine/platform/ScratchDirectory.h"

namespace game::testing {
namespace {

using Json = nlohmann::ordered_json;

// Returns the keys in the order the line holds them, since ordered_json keeps insertion order
// where plain json would sort them by name. Comparing the result with a list therefore catches a
// moved, extra or missing key.
std::vector<std::string> keys(const Json& j) {
    std::vector<std::string> out;
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
    return out;
}

TEST(TournamentSimulationTest, TheSameArgumentsPlayTheSameTournamentsLineByLine) {
    testsupport::ScratchDirectory dir;
    // A weak hand loses early: two short tournaments on one saved progress.
    const std::vector<std::string> args{"--headless", "--simulate", "tournament", "--seed", "4", "--skill", "0.3",
                                        "--tournaments", "2", "--venue", "3", "--player", "ecce"};
    GameProcess first(args, dir.path(), "first");
    GameProcess second(args, dir.path(), "second");
    ASSERT_EQ(first.wait(), 0) << first.errors();
    ASSERT_EQ(second.wait(), 0) << second.errors();
    const std::string log = first.output();
    // Compared inside EXPECT_TRUE so that a difference prints this short message and not both
    // whole logs.
    EXPECT_TRUE(log == second.output()) << "the two runs' logs differ";

    std::istringstream in(log);
    std::string line;
    std::vector<std::string> scenes;
    int starts = 0, matches = 0, ends = 0, lastRound = 0;
    while (std::getline(in, line)) {
        // With exceptions off, malformed text parses to a discarded value, which is not an object,
        // so the next check fails and prints the line.
        const Json j = Json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        const std::string event = j["event"];
        if (event == "scene") {
            EXPECT_EQ(keys(j), (std::vector<std::string>{"event", "t", "name"}));
            scenes.push_back(j["name"]);
        } else if (event == "tournament_start") {
            EXPECT_EQ(keys(j), (std::vector<std::string>{"event", "venue", "player", "opponents"}));
            EXPECT_EQ(j["venue"], 3);
            EXPECT_EQ(j["player"], "ecce");
            EXPECT_EQ(j["opponents"].size(), 7u);
            ++starts;
            // Rounds count from 1 again in each tournament: after this reset the first match must
            // say round 1, the next round 2.
            lastRound = 0;
        } else if (event == "match") {
            EXPECT_EQ(keys(j), (std::vector<std::string>{"event", "round", "opponent", "winner", "sets", "seconds", "partidosGanados"}));
            EXPECT_EQ(j["round"], lastRound + 1);
            lastRound = j["round"];
            ++matches;
        } else if (event == "tournament") {
            EXPECT_EQ(keys(j), (std::vector<std::string>{"event", "venue", "winner", "rounds_won", "stars", "torneosGanados"}));
            EXPECT_EQ(j["stars"].size(), 5u);
            ++ends;
        } else {
            // These two kinds may appear anywhere and their keys are not checked; any other name
            // fails here.
            EXPECT_TRUE(event == "call" || event == "hit") << line;
        }
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, 2);
    // Even a tournament lost at once has one match, so two tournaments give at least two.
    EXPECT_GE(matches, 2);
    // Must stop the test here: with fewer than four scenes, begin() + 4 below would run past the
    // end.
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
              (std::vector<std::string>{"menu_main", "menu_selectlocation", "menu_selectplayer", "menu_tournament"}));
    EXPECT_EQ(scenes.back(), "menu_main");
}

TEST(TournamentSimulationTest, BadArgumentsExitTwoWithTheUsageLine) {
    testsupport::ScratchDirectory dir;
    // In order: an unknown kind of simulation, a count of zero, a count that is no number, a venue
    // and a skill out of range, an unknown player, and an option with its value left off.
    const std::vector<std::vector<std::string>> bad = {
        {"--simulate", "season"},
        {"--simulate", "tournament", "--tournaments", "0"},
        {"--simulate", "tournament", "--tournaments", "two"},
        {"--simulate", "tournament", "--venue", "6"},
        {"--simulate", "tournament", "--skill", "1.5"},
        {"--simulate", "tournament", "--player", "nobody"},
        {"--simulate", "tournament", "--tournaments"},
    };
    int n = 0;
    for (const auto& args : bad) {
        // The last argument tells the cases apart in a failure, such as "season" or "1.5".
        SCOPED_TRACE(args.back());
        std::vector<std::string> all{"--headless"};
        all.insert(all.end(), args.begin(), args.end());
        // The runs share one directory, so the counter gives each its own name, bad0 to bad6.
        GameProcess p(all, dir.path(), "bad" + std::to_string(n++));
        EXPECT_EQ(p.wait(), 2);
        EXPECT_NE(p.errors().find("usage: quobble-tennis"), std::string::npos) << p.errors();
        // The usage line belongs to the error stream; a reader of the log must get nothing from a
        // refused run.
        EXPECT_EQ(p.output(), "");
    }
}

} // namespace
} // namespace game::testing
